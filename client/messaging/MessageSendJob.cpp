/*
 * Turns a composed draft and its recipients into a gateway SendJob, and turns the gateway's
 * SendResult back into a SendOutcome, writing log lines through the LogSink along the way. prepare
 * copies the settings, builds the SMS text or the fax parts, lists the program files and drops
 * repeated number-and-text pairs. evaluate counts sent and failed recipients, and marks the whole
 * job in error only when every request made failed in the same transfer way. refusal and
 * missingCredentialsText are static. The KonfigIni is held by reference and must outlive the
 * object.
 */
#include "messaging/MessageSendJob.h"

#include "base/PhoneNumber.h"
#include "messaging/MessageLength.h"
#include "messaging/PdfAttachment.h"
#include "messaging/Placeholders.h"

#include <QLocale>
#include <QSet>

MessageSendJob::MessageSendJob(const KonfigIni& konfig, QString appVersion, LogSink log,
                               ProgramFileProvider programFiles)
    : m_konfig(konfig)
    , m_appVersion(std::move(appVersion))
    , m_log(std::move(log))
    , m_programFiles(std::move(programFiles))
{
}

void MessageSendJob::log(const QString& line) const
{
    // Without a log sink, lines are dropped.
    if (m_log)
        m_log(line);
}

void MessageSendJob::debug(const QString& line) const
{
    // Debug lines are written only while the configured debug level is above zero.
    if (m_konfig.debugLevel > 0)
        log(line);
}

QString MessageSendJob::missingCredentialsText()
{
    return QStringLiteral("FEHLER 11: Kundennummer/Passwort\n\r"
                          "\n\r"
                          "Sie haben keine Kundennummer und/oder Passwort\n\r"
                          "im Bereich Optionen eingetragen.\n\r");
}

QString MessageSendJob::refusal(const MessageDraft& draft, const SendSettings& settings)
{
    // The German locale groups thousands with '.' and uses ',' as decimal separator, e.g. 1000
    // becomes "1.000".
    const QLocale german(QLocale::German, QLocale::Germany);
    if (draft.mode == ComposeMode::Sms) {
        const int length = MessageLength::of(draft.smsText);
        // A text exactly at the maximum may still go out.
        if (length <= settings.maximumSmsLength)
            return {};
        return QStringLiteral("Der Text ist zu lang: %1 Zeichen, höchstens %2 Zeichen können gesendet werden.")
            .arg(german.toString(length), german.toString(settings.maximumSmsLength));
    }
    // Only the decoded attachment sizes are summed; the cover sheet built later is not counted.
    qint64 bytes = 0;
    for (const FaxPart& part : draft.attachments)
        bytes += PdfAttachment::decodedSize(part);
    if (bytes <= PdfAttachment::kMaximumTotalBytes)
        return {};
    // For example, 13,107,200 bytes shows as "12,5". The limit is printed in whole megabytes by
    // integer division.
    return QStringLiteral("Die PDF-Anlagen sind zusammen %1 MB groß; ein Fax kann höchstens %2 MB mitnehmen.\n"
                          "Bitte verkleinern Sie die Anlagen oder versenden Sie sie auf mehrere Faxe verteilt.")
        .arg(german.toString(double(bytes) / (1024 * 1024), 'f', 1))
        .arg(PdfAttachment::kMaximumTotalBytes / (1024 * 1024));
}

QString MessageSendJob::maskedKey(const QString& key)
{
    // For example, "abcdefgh" becomes "****efgh"; a key of four characters or fewer is shown
    // unmasked.
    const qsizetype hidden = std::max<qsizetype>(0, key.size() - 4);
    return QString(hidden, QLatin1Char('*')) + key.mid(hidden);
}

SendJob MessageSendJob::prepare(const MessageDraft& draft, bool flash, const QList<MessageRecipient>& recipients,
                                const SendSettings& settings, const std::function<void(int n)>& preparing) const
{
    SendJob job;
    debug(QStringLiteral("TVersenden.Create"));

    job.deliveryNotice = settings.deliveryNotice;
    // A confirmation address is sent only when a delivery notice is requested.
    job.confirmEmail = settings.deliveryNotice ? settings.confirmEmailAddress : QString();

    // A stored API key takes precedence; without one the job carries no key, and only the user
    // name goes into the debug line.
    if (!settings.apiKey.isEmpty()) {
        job.apiKey = settings.apiKey;
        debug(QStringLiteral("nutze API-Key [%1]").arg(maskedKey(settings.apiKey)));
    } else {
        debug(QStringLiteral("nutze KDNR/PW-Key [%1]").arg(settings.user));
    }
    job.sender = settings.senderNr;

    const bool fax = draft.mode == ComposeMode::Fax;
    bool personalised = false;
    if (fax) {
        job.request = RequestType::Fax;
        // A cover sheet is added only when the subject or body holds more than whitespace. The
        // attachments follow it in list order, so a fax made of attachments alone has no cover
        // sheet.
        if (!draft.faxSubject.trimmed().isEmpty() || !draft.faxBody.trimmed().isEmpty())
            job.faxParts.append(FaxPart::coverSheet(draft.faxSubject, draft.faxBody));
        job.faxParts.append(draft.attachments);
    } else {
        // Per-recipient texts are made only when the SMS contains placeholders; otherwise each
        // recipient's text stays empty and job.text serves them all.
        personalised = hasPlaceholders(draft.smsText);
        job.text = draft.smsText;
        job.request = RequestType::Sms;
    }

    job.sendDate = draft.sendDate;
    job.appVersion = m_appVersion;
    job.transport = settings.secure ? Transport::Https : Transport::Http;
    // The flash flag is ignored for a fax.
    job.messageType = fax ? MessageType::Fax : (flash ? MessageType::Flash : MessageType::Text);

    debug(QStringLiteral("Dateien lesen"));
    if (m_programFiles) {
        for (const ProgramFile& file : m_programFiles())
            job.programFiles.append(ProgramFile::installed(file.name, file.version));
    }

    job.testMode = m_konfig.doNotSend;
    // These settings are logged whatever the debug level.
    if (m_konfig.testTimeout > 0)
        log(QStringLiteral("Timeout: %1").arg(m_konfig.testTimeout));
    if (m_konfig.noUpdate)
        log(QStringLiteral("Update deaktiviert"));

    debug(QStringLiteral("Empfänger lesen"));
    job.recipients.reserve(recipients.size());
    // A number receives each final text once, however often the list holds
    // it (a loaded list and a folder with the same people); two people who
    // share a phone and are greeted by name each get their own text.
    QSet<QString> taken;
    int n = 0;
    for (const MessageRecipient& recipient : recipients) {
        ++n;
        if (preparing)
            preparing(n);
        // An unpersonalised message gives an empty text, so the duplicate key comes down to the
        // number alone.
        const QString text = personalised ? fillPlaceholders(draft.smsText, recipient) : QString();
        // A recipient whose comparable number is empty is never checked for duplicates.
        if (const QString comparable = PhoneNumber::comparable(recipient.number); !comparable.isEmpty()) {
            // With "Hallo Anna" and "Hallo Ben" going to one shared number, the keys differ and
            // both texts are sent; the same number with the same text a second time is skipped.
            const QString key = comparable + QLatin1Char('\n') + text;
            if (taken.contains(key)) {
                log(QStringLiteral("Empfänger %1 [%2] übergangen: dieselbe Nachricht geht bereits an diese Nummer")
                        .arg(recipient.name, recipient.number));
                continue;
            }
            taken.insert(key);
        }
        // n is counted before any skip, so ids keep list positions: if the second of three repeats
        // the first, the job holds ids 1 and 3.
        job.recipients.append({n, recipient.name, recipient.number, text});
    }
    return job;
}

SendOutcome MessageSendJob::evaluate(ComposeMode mode, int total, const SendResult& result) const
{
    SendOutcome outcome;
    outcome.mode = mode;
    outcome.total = total;
    outcome.stopped = result.stopped;
    // Recipients without a result are counted as not sent; for example a total of 5 with 3 results
    // gives 2. The count is held at zero if there are more results than the total.
    outcome.notSent = std::max(0, total - int(result.recipients.size()));

    debug(QStringLiteral("Rückgabewerte parsen start"));
    int connectionFailures = 0;
    int timeouts = 0;
    for (const RecipientResult& r : result.recipients) {
        // What became of each number, so that a refused one shows in the
        // log; the text stays out of it.
        log(QStringLiteral("Empfänger [%1] Rückgabewert %2").arg(r.recipient.number).arg(r.code));
        if (!r.sent()) {
            outcome.failures.append(FailureRecord::of(r.recipient.name, r.recipient.number, r.code));
            // The comparison adds 1 for a failure of the matching kind and 0 otherwise.
            connectionFailures += r.failure == TransferFailure::Connection;
            timeouts += r.failure == TransferFailure::Timeout;
            continue;
        }
        ++outcome.sent;
        if (mode == ComposeMode::Sms)
            outcome.sentSms.append({r.recipient.name, r.recipient.number});
    }
    debug(QStringLiteral("Rückgabewerte parsen fertig"));

    // Only when no request reached the gateway at all is the job itself in
    // error; a single unreachable recipient stays a line of the report.
    const int made = int(result.recipients.size());
    // Three requests that all fail to connect give a Connection error, while two connection
    // failures and one timeout give none. With no request made, there is no job error.
    if (made > 0 && connectionFailures == made)
        outcome.jobError = SendOutcome::JobError::Connection;
    else if (made > 0 && timeouts == made)
        outcome.jobError = SendOutcome::JobError::Timeout;

    outcome.balance = result.balance;
    // Update offers are passed on only while updates are not disabled in the configuration.
    if (!m_konfig.noUpdate)
        outcome.updateOffers = result.updateOffers();
    return outcome;
}
