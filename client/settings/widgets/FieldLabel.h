#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

// A label for a field: its buddy, so that its access key reaches the field,
// and the field's accessible name, so that a screen reader names the field.
inline QLabel* fieldLabel(const QString& text, QWidget* field)
{
    auto* label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    field->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    return label;
}
