#pragma once

#include <QStringList>

struct CliContext;
struct DatabaseCopyResult;
class QTextStream;

// "db info": which database is in use (the file, or server, database and
// user), and each table's version and number of rows. "db copy --to-server":
// the file's contacts, folders, text blocks and lists into the server
// konfig.ini names, for an office that moves to one.
class DbCommand
{
public:
    DbCommand(CliContext& context, QTextStream& out, QTextStream& err);

    // `arguments` starts after the word "db".
    int run(const QStringList& arguments);

    static QString usageText();

private:
    int info();
    int copyToServer();
    void printCopy(const DatabaseCopyResult& result);

    CliContext& m_context;
    QTextStream& m_out;
    QTextStream& m_err;
};
