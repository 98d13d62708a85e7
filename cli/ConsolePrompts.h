#pragma once

#include "base/UserPrompts.h"

#include <QTextStream>

// The database asks nothing of a script: questions are answered no, messages
// go to standard error.
class ConsolePrompts final : public UserPrompts
{
public:
    explicit ConsolePrompts(QTextStream& err)
        : m_err(err)
    {
    }
    void showError(const QString& text) override { m_err << text << Qt::endl; }
    void showInformation(const QString& text) override { m_err << text << Qt::endl; }
    bool confirm(const QString&) override { return false; }
    bool confirmWarning(const QString&) override { return false; }

private:
    QTextStream& m_err;
};
