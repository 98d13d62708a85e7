#pragma once

#include <QStringList>

struct CliContext;
class QTextStream;
class StandardInput;

// "settings list", "settings get NAME" and "settings set NAME VALUE": the values of the
// settings store by their stored names, typed as the store keeps them.
class SettingsCommand
{
public:
    SettingsCommand(CliContext& context, QTextStream& out, QTextStream& err, StandardInput& in);

    // `arguments` starts after the word "settings".
    int run(const QStringList& arguments);

private:
    int list();
    int get(const QString& name);
    int set(const QString& name, QString value);
    int usage();

    CliContext& m_context;
    QTextStream& m_out;
    QTextStream& m_err;
    StandardInput& m_in;
};
