#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct CliContext;
class QTextStream;

// What "send" was asked to do.
struct SendOptions
{
    QStringList recipients;
    QString text;
    bool flash = false;
    QString sendDate; // "yyyy-mm-dd hh:nn:ss", empty: at once

    // Reads the words after "send"; nullopt with `error` set on a usage error.
    static std::optional<SendOptions> parse(const QStringList& arguments, QString& error);
};

// "send": one SMS through the gateway client with the stored key, sender and
// switches; one output line per recipient (number, tab, result code), then
// the balance.
class SendCommand
{
public:
    SendCommand(CliContext& context, QTextStream& out, QTextStream& err);

    int run(const QStringList& arguments);

private:
    int usage(const QString& error);

    CliContext& m_context;
    QTextStream& m_out;
    QTextStream& m_err;
};
