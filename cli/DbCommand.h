#pragma once

#include <QStringList>

struct CliContext;
class QTextStream;

// "db info": which database is in use (the file, or server, database and
// user), and each table's version and number of rows.
class DbCommand
{
public:
    DbCommand(CliContext& context, QTextStream& out, QTextStream& err);

    // `arguments` starts after the word "db".
    int run(const QStringList& arguments);

    static QString usageText();

private:
    CliContext& m_context;
    QTextStream& m_out;
    QTextStream& m_err;
};
