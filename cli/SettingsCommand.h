#pragma once

#include <QStringList>

struct CliContext;
class QTextStream;

// "settings get NAME" and "settings set NAME VALUE": the values of the
// settings store by their stored names, typed as the store keeps them.
class SettingsCommand
{
public:
    SettingsCommand(CliContext& context, QTextStream& out, QTextStream& err, QTextStream& in);

    // `arguments` starts after the word "settings".
    int run(const QStringList& arguments);

private:
    int get(const QString& name);
    int set(const QString& name, QString value);
    int usage();

    CliContext& m_context;
    QTextStream& m_out;
    QTextStream& m_err;
    QTextStream& m_in;
};
