#pragma once

#include "contacts/ComposeMode.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;
class OwnContactDirectory;
class QTextStream;
struct CliContext;
struct MessageDraft;
struct MessageRecipient;
struct SendJob;
struct SendOutcome;
struct SendResult;
struct SendSettings;

// What "send" was asked to do.
struct SendOptions
{
    QStringList numbers;  // --to, typed numbers
    QStringList contacts; // --contact, own contacts by their display name
    QStringList folders;  // --folder, every own contact of the folder
    QStringList lists;    // --list, every member of a saved distribution list
    QString text;         // the SMS text, or the fax cover text
    QString subject;      // fax cover subject
    QStringList pdfFiles; // fax attachments in order
    bool fax = false;
    bool flash = false;
    bool test = false;
    // Personalised text also to recipients whose name placeholders are empty.
    bool allowEmptyPlaceholders = false;
    QString sendDate; // "yyyy-mm-dd hh:nn:ss", empty: at once

    // Reads the words after "send"; nullopt with `error` set on a usage error.
    static std::optional<SendOptions> parse(const QStringList& arguments, QString& error);
};

// "send": one SMS or fax through the same send job as the window, with the
// stored key, sender and switches; one output line per recipient (number,
// tab, result code), then the balance. On a terminal a progress line on
// standard error shows how far a longer job is. It refuses a send time that
// has passed and, unless told otherwise, a personalised text that would
// leave a recipient's name placeholders empty; a number that would receive
// the same text twice receives it once. It never asks: a script that
// repeats a job means it.
class SendCommand
{
public:
    SendCommand(CliContext& context, QTextStream& out, QTextStream& err);

    int run(const QStringList& arguments);

    static QString usageText();

private:
    int usage(const QString& error);
    int refuse(const QString& error);

    // The steps of run(), in order. Each returns the exit code when the run
    // ends there (its message printed), nullopt to go on.
    std::optional<int> readOptions(const QStringList& arguments, SendOptions& options);
    // The message; refused when it may not go out or no credentials are stored.
    std::optional<int> buildDraft(const SendOptions& options, const SendSettings& settings, MessageDraft& draft);
    // Typed numbers, saved lists, own contacts and folders, in that order.
    std::optional<int> collectRecipients(const SendOptions& options, ComposeMode mode,
                                         QList<MessageRecipient>& recipients);
    std::optional<int> addListMembers(Database& database, const QStringList& names, ComposeMode mode,
                                      QList<MessageRecipient>& recipients);
    std::optional<int> addNamedContacts(const OwnContactDirectory& directory, const QStringList& names,
                                        ComposeMode mode, QList<MessageRecipient>& recipients);
    std::optional<int> addFolderContacts(const OwnContactDirectory& directory, const QStringList& names,
                                         ComposeMode mode, QList<MessageRecipient>& recipients);
    std::optional<int> checkPlaceholders(const SendOptions& options, const MessageDraft& draft,
                                         const QList<MessageRecipient>& recipients);
    int sendAndPrint(const SendOptions& options, const SendSettings& settings, const MessageDraft& draft,
                     const QList<MessageRecipient>& recipients);
    void printSkippedRepeats(const SendJob& job, const QList<MessageRecipient>& recipients);
    void printResults(const SendResult& result, const SendOutcome& outcome);

    CliContext& m_context;
    QTextStream& m_out;
    QTextStream& m_err;
};
