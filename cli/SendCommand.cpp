/*
 * Implements the "send" command for SMS and fax. SendOptions::parse turns the words into options
 * and rejects forbidden combinations. run() then passes fixed stages: readOptions, buildDraft,
 * collectRecipients, checkPlaceholders, sendAndPrint. Each stage returns an exit code to stop or
 * nullopt to go on. Recipients collect in one list, in this order: typed numbers, list members,
 * named contacts, folder contacts. The database is opened only when a recipient needs it. refuse()
 * tells the user nothing was sent and returns CliUsage; the actual sending goes through
 * GatewayClient with a job that MessageSendJob prepares.
 */
#include "cli/SendCommand.h"

#include "base/FileVersion.h"
#include "base/NumberRules.h"
#include "cli/CliContext.h"
#include "cli/ConsolePrompts.h"
#include "cli/ListsCommand.h"
#include "contacts/ContactEntry.h"
#include "contacts/OwnContactDirectory.h"
#include "database/Database.h"
#include "gateway/GatewayClient.h"
#include "gateway/GatewayOptions.h"
#include "lists/DistributionLists.h"
#include "messaging/MessageSendJob.h"
#include "messaging/PdfAttachment.h"
#include "messaging/SendSafety.h"
#include "messaging/SendTime.h"
#include "settings/SettingsKeys.h"
#include "update/ProgramFileInventory.h"

#include <QDateTime>
#include <QLocale>

#include <unistd.h>

#include <cstdio>

namespace {

// Jobs of at least this many recipients show a progress line on a terminal.
constexpr int kProgressFrom = 2;

// The number a contact needs for the mode, as the refusals name it.
QString numberKind(ComposeMode mode)
{
    // Fax mode needs a fax number and every other mode a mobile number; the word is used in
    // refusals such as "hat keine Faxnummer".
    return mode == ComposeMode::Fax ? QStringLiteral("Faxnummer") : QStringLiteral("Mobilnummer");
}

} // namespace

std::optional<SendOptions> SendOptions::parse(const QStringList& arguments, QString& error)
{
    SendOptions options;
    // A flag that takes a value consumes the next word only if one exists, so a trailing "--text"
    // counts as incomplete. Recipient flags and --pdf accumulate; a repeated --text, --subject or
    // --at keeps the last value.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (word == u"--to" && hasValue) {
            options.numbers << arguments[++i];
        } else if (word == u"--contact" && hasValue) {
            options.contacts << arguments[++i];
        } else if (word == u"--folder" && hasValue) {
            options.folders << arguments[++i];
        } else if (word == u"--list" && hasValue) {
            options.lists << arguments[++i];
        } else if (word == u"--text" && hasValue) {
            options.text = arguments[++i];
        } else if (word == u"--subject" && hasValue) {
            options.subject = arguments[++i];
        } else if (word == u"--pdf" && hasValue) {
            options.pdfFiles << arguments[++i];
        } else if (word == u"--at" && hasValue) {
            options.sendDate = arguments[++i].trimmed();
        } else if (word == u"--flash") {
            options.flash = true;
        } else if (word == u"--fax") {
            options.fax = true;
        } else if (word == u"--test") {
            options.test = true;
        } else if (word == u"--allow-empty-placeholders") {
            options.allowEmptyPlaceholders = true;
        } else {
            error = QStringLiteral("Unbekannte oder unvollständige Angabe: ") + word;
            return std::nullopt;
        }
    }
    // Only the presence of a recipient source is checked here; contact, folder and list names are
    // resolved later against the database.
    if (options.numbers.isEmpty() && options.contacts.isEmpty() && options.folders.isEmpty()
        && options.lists.isEmpty()) {
        error = QStringLiteral("Mindestens ein Empfänger (--to, --contact, --folder oder --list) fehlt.");
        return std::nullopt;
    }
    // Only typed numbers can be validated without the database.
    for (const QString& number : std::as_const(options.numbers)) {
        if (!isPhoneNumber(number)) {
            error = QStringLiteral("Ungültige Rufnummer: ") + number;
            return std::nullopt;
        }
    }
    // A fax may not be flash or go to a list, and needs text or a PDF. An SMS may have neither
    // subject nor PDF, and needs text.
    if (options.fax) {
        if (options.flash) {
            error = QStringLiteral("Ein Fax kann nicht als Flash-SMS (--flash) gesendet werden.");
            return std::nullopt;
        }
        if (!options.lists.isEmpty()) {
            error = QStringLiteral("Verteilerlisten enthalten Mobilnummern; ein Fax (--fax) kann nicht an eine "
                                   "Verteilerliste (--list) gesendet werden.");
            return std::nullopt;
        }
        if (options.text.isEmpty() && options.pdfFiles.isEmpty()) {
            error = QStringLiteral("Ein Fax braucht einen Text (--text) oder mindestens eine PDF-Anlage (--pdf).");
            return std::nullopt;
        }
    } else {
        if (!options.subject.isEmpty() || !options.pdfFiles.isEmpty()) {
            error = QStringLiteral("Betreff (--subject) und PDF-Anlagen (--pdf) gibt es nur für ein Fax (--fax).");
            return std::nullopt;
        }
        if (options.text.isEmpty()) {
            error = QStringLiteral("Der Nachrichtentext (--text) fehlt.");
            return std::nullopt;
        }
    }
    if (!options.sendDate.isEmpty()) {
        // The time is parsed and written back with SendTime::format, so later stages see one
        // normalised form. An invalid time is reported together with the expected format.
        const QDateTime at = SendTime::parse(options.sendDate);
        if (!at.isValid()) {
            error =
                QStringLiteral("Ungültiger Versandzeitpunkt: %1 (Format: jjjj-mm-tt hh:mm:ss)").arg(options.sendDate);
            return std::nullopt;
        }
        options.sendDate = SendTime::format(at);
    }
    return options;
}

SendCommand::SendCommand(CliContext& context, QTextStream& out, QTextStream& err)
    : m_context(context)
    , m_out(out)
    , m_err(err)
{
}

QString SendCommand::usageText()
{
    return QStringLiteral(
        "Aufruf: tavrinsms-cli send EMPFÄNGER... --text TEXT [--flash] [--at \"jjjj-mm-tt hh:mm:ss\"] [--test]"
        " [--allow-empty-placeholders]\n"
        "        tavrinsms-cli send --fax EMPFÄNGER... [--subject BETREFF] [--text TEXT] [--pdf DATEI]... [--at ...]"
        " [--test]\n"
        "        EMPFÄNGER: --to NUMMER | --contact \"Nachname, Vorname\" | --folder ORDNER (eigene Kontakte)"
        " | --list VERTEILERLISTE (nur SMS)");
}

int SendCommand::usage(const QString& error)
{
    m_err << error << Qt::endl << usageText() << Qt::endl;
    return CliUsage;
}

int SendCommand::refuse(const QString& error)
{
    m_err << error << Qt::endl << "Es wurde nichts gesendet." << Qt::endl;
    return CliUsage;
}

int SendCommand::run(const QStringList& arguments)
{
    SendOptions options;
    // Each stage returns an exit code to stop; run() passes it on unchanged.
    if (const std::optional<int> stop = readOptions(arguments, options))
        return *stop;
    // Settings are read once and shared by the draft checks and the send.
    const SendSettings settings = SendSettings::read(m_context.settings);
    MessageDraft draft;
    if (const std::optional<int> stop = buildDraft(options, settings, draft))
        return *stop;
    QList<MessageRecipient> recipients;
    if (const std::optional<int> stop = collectRecipients(options, draft.mode, recipients))
        return *stop;
    if (const std::optional<int> stop = checkPlaceholders(options, draft, recipients))
        return *stop;
    return sendAndPrint(options, settings, draft, recipients);
}

std::optional<int> SendCommand::readOptions(const QStringList& arguments, SendOptions& options)
{
    QString error;
    std::optional<SendOptions> parsed = SendOptions::parse(arguments, error);
    if (!parsed)
        return usage(error);
    // A time in the past, judged by the context's clock, is refused with the "nothing sent" line
    // rather than the usage text.
    if (SendTime::hasPassed(parsed->sendDate, m_context.clock.now()))
        return refuse(SendTime::pastRefusal());
    // `options` is filled only after every check has passed.
    options = std::move(*parsed);
    return std::nullopt;
}

std::optional<int> SendCommand::buildDraft(const SendOptions& options, const SendSettings& settings,
                                           MessageDraft& draft)
{
    draft.mode = options.fax ? ComposeMode::Fax : ComposeMode::Sms;
    draft.sendDate = options.sendDate;
    if (options.fax) {
        draft.faxSubject = options.subject;
        draft.faxBody = options.text;
        // The window's reader: the size is checked before a byte is read.
        qint64 attached = 0;
        for (const QString& path : options.pdfFiles) {
            const PdfAttachment::Result pdf = PdfAttachment::read(path, attached);
            // A refusal ends with its own text. A non-empty logLine means a read error, reported
            // with pdf.error. Only when both are empty is the part attached.
            if (!pdf.refusal.isEmpty())
                return refuse(pdf.refusal);
            if (!pdf.logLine.isEmpty())
                return refuse(QStringLiteral("Die PDF-Datei %1 kann nicht gelesen werden: %2").arg(path, pdf.error));
            attached += PdfAttachment::decodedSize(*pdf.part);
            draft.attachments.append(*pdf.part);
        }
    } else {
        draft.smsText = options.text;
    }
    // The draft is judged against the settings before any recipient is looked up, so an unsendable
    // message never opens the database.
    if (const QString refusal = MessageSendJob::refusal(draft, settings); !refusal.isEmpty())
        return refuse(refusal);

    // Missing credentials end with CliFailed, not CliUsage. The text carries no endl, so it is
    // flushed explicitly, with its carriage returns removed.
    if (!settings.hasCredentials()) {
        m_err << MessageSendJob::missingCredentialsText().remove(QLatin1Char('\r'));
        m_err.flush();
        return CliFailed;
    }
    return std::nullopt;
}

std::optional<int> SendCommand::collectRecipients(const SendOptions& options, ComposeMode mode,
                                                  QList<MessageRecipient>& recipients)
{
    // Typed numbers carry no names; own contacts bring theirs.
    for (const QString& number : options.numbers) {
        ContactEntry typed;
        // The name keeps the number as typed, while the stored number is trimmed; in fax mode it
        // goes into the business fax field.
        typed.setFileAs(number);
        typed.setText(options.fax ? ContactEntry::Text::BusinessFax : ContactEntry::Text::Mobile, number.trimmed());
        recipients.append(MessageRecipient::of(typed, mode));
    }
    // With only typed numbers, no database is opened.
    if (options.contacts.isEmpty() && options.folders.isEmpty() && options.lists.isEmpty())
        return std::nullopt;

    ConsolePrompts prompts(m_err);
    Database database(m_context.paths, m_context.log.sink(), prompts);
    if (!m_context.initializeDatabase(database))
        return refuse(QStringLiteral("Die Datenbank kann nicht verwendet werden: ") + database.lastError());
    // List members are added before named contacts and folders; any failure stops the whole
    // command.
    if (const std::optional<int> stop = addListMembers(database, options.lists, mode, recipients))
        return stop;
    // When only lists were named, the own contacts are never read.
    if (options.contacts.isEmpty() && options.folders.isEmpty())
        return std::nullopt;

    OwnContactDirectory directory(database);
    if (!directory.read())
        return refuse(QStringLiteral("Die eigenen Kontakte können nicht gelesen werden: ") + directory.lastError());
    if (const std::optional<int> stop = addNamedContacts(directory, options.contacts, mode, recipients))
        return stop;
    return addFolderContacts(directory, options.folders, mode, recipients);
}

std::optional<int> SendCommand::addListMembers(Database& database, const QStringList& names, ComposeMode mode,
                                               QList<MessageRecipient>& recipients)
{
    // parse() refuses --list together with --fax, so list members are only ever taken for SMS.
    if (names.isEmpty())
        return std::nullopt;
    // Saved lists give name and mobile number of each member, as the
    // window loads them.
    DistributionLists lists(database, m_context.log.sink());
    for (const QString& name : names) {
        QString why;
        const std::optional<QList<ContactEntryPtr>> members = ListsCommand::membersByName(lists, name, why);
        if (!members)
            return refuse(why);
        // An empty list is refused instead of silently adding nobody.
        if (members->isEmpty())
            return refuse(QStringLiteral("Die Verteilerliste \"%1\" hat keine Empfänger.").arg(name));
        for (const ContactEntryPtr& member : *members)
            recipients.append(MessageRecipient::of(*member, mode));
    }
    return std::nullopt;
}

std::optional<int> SendCommand::addNamedContacts(const OwnContactDirectory& directory, const QStringList& names,
                                                 ComposeMode mode, QList<MessageRecipient>& recipients)
{
    for (const QString& name : names) {
        const QList<ContactEntryPtr> found = directory.contactsNamed(name);
        // A name must match exactly one own contact: no match and several matches are both
        // refused, the latter with a hint to use --to.
        if (found.isEmpty())
            return refuse(QStringLiteral("Kein eigener Kontakt heißt \"%1\".").arg(name));
        if (found.size() > 1)
            return refuse(
                QStringLiteral("Mehrere eigene Kontakte heißen \"%1\"; bitte die Nummer mit --to angeben.").arg(name));
        const ContactEntryPtr& entry = found.first();
        // A named contact without the mode's number is refused, whereas folder contacts without
        // one are only skipped.
        if (entry->number(mode).trimmed().isEmpty())
            return refuse(QStringLiteral("Der Kontakt \"%1\" hat keine %2.").arg(name, numberKind(mode)));
        recipients.append(MessageRecipient::of(*entry, mode));
    }
    return std::nullopt;
}

std::optional<int> SendCommand::addFolderContacts(const OwnContactDirectory& directory, const QStringList& names,
                                                  ComposeMode mode, QList<MessageRecipient>& recipients)
{
    for (const QString& name : names) {
        const OwnContactDirectory::Folder* folder = directory.folderNamed(name);
        if (!folder)
            return refuse(QStringLiteral("Es gibt keinen Ordner \"%1\" in den eigenen Kontakten.").arg(name));
        // `taken` counts contacts that have the number. Each skipped contact is named on err, and
        // a folder where none qualifies is refused as a whole.
        int taken = 0;
        for (const ContactEntryPtr& entry : folder->contacts) {
            if (entry->number(mode).trimmed().isEmpty()) {
                m_err << QStringLiteral("Übergangen (keine %1): %2").arg(numberKind(mode), entry->fileAs()) << Qt::endl;
                continue;
            }
            recipients.append(MessageRecipient::of(*entry, mode));
            ++taken;
        }
        if (taken == 0)
            return refuse(QStringLiteral("Im Ordner \"%1\" hat kein Kontakt eine %2.").arg(name, numberKind(mode)));
    }
    return std::nullopt;
}

std::optional<int> SendCommand::checkPlaceholders(const SendOptions& options, const MessageDraft& draft,
                                                  const QList<MessageRecipient>& recipients)
{
    // Recipients whose placeholders come out empty are listed and the send is refused, unless
    // --allow-empty-placeholders was given; with 2 of 5 affected the header reads "Für 2 von 5
    // Empfängern".
    const QList<SendSafety::BlankRecipient> blanks = SendSafety::blankRecipients(draft, recipients);
    if (blanks.isEmpty() || options.allowEmptyPlaceholders)
        return std::nullopt;
    m_err << QStringLiteral("Für %1 von %2 Empfängern sind Platzhalter leer:").arg(blanks.size()).arg(recipients.size())
          << Qt::endl;
    for (const QString& line : SendSafety::blankRecipientLines(blanks))
        m_err << "  " << line << Qt::endl;
    return refuse(QStringLiteral("Mit --allow-empty-placeholders wird trotzdem gesendet."));
}

int SendCommand::sendAndPrint(const SendOptions& options, const SendSettings& settings, const MessageDraft& draft,
                              const QList<MessageRecipient>& recipients)
{
    const KonfigIni& konfig = m_context.konfig;
    const GatewayOptions gatewayOptions = GatewayOptions::fromKonfig(konfig, m_context.paths);
    // Unusable endpoints are logged and printed before any client is built, so no request is made.
    if (!gatewayOptions.endpoints.usable()) {
        m_context.log.write(gatewayOptions.endpoints.problem + QStringLiteral(" – es wird nichts gesendet"));
        m_err << gatewayOptions.endpoints.problem << Qt::endl << "Es wurde nichts gesendet." << Qt::endl;
        return CliFailed;
    }
    GatewayClient client(gatewayOptions, m_context.log.sink());

    // Every request reports the program's own files, as the window's do.
    const QString programDir = m_context.paths.programDir;
    // The lambda captures a copy of the program directory and collects the file list only when it
    // is called.
    const MessageSendJob sendJob(konfig, ownFileVersion(), m_context.log.sink(),
                                 [programDir] { return collectProgramFiles(programDir); });
    SendJob job = sendJob.prepare(draft, options.flash, recipients, settings);
    // The OR lets --test only switch test mode on; it cannot switch off a test mode the prepared
    // job already has.
    job.testMode = job.testMode || options.test;
    // The gathered list and the prepared job are compared here, so each repeat dropped from the
    // job is reported.
    printSkippedRepeats(job, recipients);

    // `total` counts the prepared recipients, after repeats were dropped.
    const int total = int(job.recipients.size());
    // Progress shows only for two or more recipients when stderr is a terminal. Each "\r"
    // overwrites the line, and the newline after the send ends it.
    const bool progress = total >= kProgressFrom && isatty(fileno(stderr));
    GatewayClient::Observer observer;
    if (progress) {
        observer.recipientDone = [this, total](int done, const RecipientResult&) {
            m_err << QStringLiteral("\rgesendet an %1 von %2 Empfängern").arg(done).arg(total);
            m_err.flush();
        };
    }
    const SendResult result = client.send(job, observer);
    if (progress)
        m_err << '\n';
    const SendOutcome outcome = sendJob.evaluate(draft.mode, total, result);
    printResults(result, outcome);
    // Success needs both no failures and every prepared recipient sent.
    return outcome.failures.isEmpty() && outcome.sent == total ? CliOk : CliFailed;
}

void SendCommand::printSkippedRepeats(const SendJob& job, const QList<MessageRecipient>& recipients)
{
    // The job keeps each recipient's position; a missing one repeated an
    // earlier recipient's number and text.
    for (qsizetype i = 0, next = 0; i < recipients.size(); ++i) {
        // Job ids are 1-based positions in `recipients`, in order. For three recipients and job
        // ids 1 and 3, i=1 finds id 3 instead of 2, so recipient 2 is printed as a repeat, and i=2
        // then matches id 3.
        if (next < job.recipients.size() && job.recipients.at(next).id == i + 1) {
            ++next;
            continue;
        }
        const MessageRecipient& repeated = recipients.at(i);
        m_err << QStringLiteral("Übergangen (Nummer bereits in der Liste): %1 [%2]").arg(repeated.name, repeated.number)
              << Qt::endl;
    }
}

void SendCommand::printResults(const SendResult& result, const SendOutcome& outcome)
{
    // One tab-separated line per recipient on stdout: number, then the gateway's code.
    for (const RecipientResult& r : result.recipients)
        m_out << r.recipient.number << '\t' << r.code << Qt::endl;
    if (result.balance) {
        // German locale with two decimals, so 12.5 prints as "12,50 Euro".
        m_out << "Guthaben: " << QLocale(QLocale::German, QLocale::Germany).toString(*result.balance, 'f', 2) << " Euro"
              << Qt::endl;
    } else {
        // No answer said it: printing 0,00 would claim an empty account.
        m_out << "Guthaben: unbekannt" << Qt::endl;
    }
    // A job-level error goes to err after the per-recipient lines.
    if (outcome.jobError != SendOutcome::JobError::None)
        m_err << outcome.jobErrorText() << Qt::endl;
}
