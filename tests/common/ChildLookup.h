#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

// A control of a window or dialog by its object name; a missing control
// fails the test that asked for it.
template <typename Widget>
Widget* child(const QObject& parent, const QString& name)
{
    Widget* widget = parent.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << "no " << name.toStdString();
    return widget;
}
