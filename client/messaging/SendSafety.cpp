/*
 * Builds the data and German questions of the safety checks: the SMS recipients with blank name
 * placeholders and their listed lines, and the message count and question of a large job. Numbers
 * in the questions use German digit grouping whatever the system locale is.
 */
#include "messaging/SendSafety.h"

#include "gateway/SendJob.h"
#include "messaging/MessageLength.h"
#include "messaging/Placeholders.h"

#include <QLocale>

namespace SendSafety {

namespace {

QString germanNumber(int value)
{
    // German grouping uses a dot: 1000 becomes "1.000".
    return QLocale(QLocale::German, QLocale::Germany).toString(value);
}

} // namespace

QList<BlankRecipient> blankRecipients(const MessageDraft& draft, const QList<MessageRecipient>& recipients)
{
    QList<BlankRecipient> blanks;
    // Without placeholders no recipient can have blanks, so the per-recipient checks are skipped.
    if (draft.mode != ComposeMode::Sms || !hasPlaceholders(draft.smsText))
        return blanks;
    for (const MessageRecipient& recipient : recipients) {
        QStringList blank = blankPlaceholders(draft.smsText, recipient);
        if (!blank.isEmpty())
            blanks.append({recipient.name, recipient.number, std::move(blank)});
    }
    return blanks;
}

QStringList blankRecipientLines(const QList<BlankRecipient>& blanks)
{
    QStringList lines;
    // mid() takes the first kNamesShown entries, or all when there are fewer.
    for (const BlankRecipient& blank : blanks.mid(0, kNamesShown)) {
        // A typed number is named by its number alone.
        const QString who = blank.name.trimmed().isEmpty() || blank.name == blank.number
                                ? blank.number
                                : QStringLiteral("%1 (%2)").arg(blank.name, blank.number);
        lines << QStringLiteral("%1: %2").arg(who, blank.placeholders.join(QStringLiteral(", ")));
    }
    // With 13 blanks: ten lines, then "… und 3 weitere".
    if (blanks.size() > kNamesShown)
        lines << QStringLiteral("… und %1 weitere").arg(blanks.size() - kNamesShown);
    return lines;
}

QString blankPlaceholderQuestion(const QList<BlankRecipient>& blanks, int total)
{
    // total counts all recipients of the job, not just the blanks or the lines shown.
    return QStringLiteral("Für %1 von %2 Empfängern sind Platzhalter leer:\n\n%3\n\nTrotzdem senden?")
        .arg(germanNumber(int(blanks.size())), germanNumber(total),
             blankRecipientLines(blanks).join(QLatin1Char('\n')));
}

int messageCount(const SendJob& job)
{
    if (job.request != RequestType::Sms)
        return int(job.recipients.size());
    // The common text is measured once; only recipients with their own text are measured again.
    const int common = MessageLength::parts(MessageLength::of(job.text));
    int count = 0;
    for (const Recipient& recipient : job.recipients)
        count += recipient.text.isEmpty() ? common : MessageLength::parts(MessageLength::of(recipient.text));
    return count;
}

bool isLarge(const SendJob& job)
{
    // 20 recipients are not large yet; 21 are.
    return job.recipients.size() > kLargeJobAbove;
}

QString largeJobQuestion(const SendJob& job)
{
    const int recipients = int(job.recipients.size());
    if (job.request != RequestType::Sms)
        return QStringLiteral("Fax an %1 Empfänger senden?").arg(germanNumber(recipients));
    return QStringLiteral("Nachricht an %1 Empfänger senden (bis zu %2 SMS)?")
        .arg(germanNumber(recipients), germanNumber(messageCount(job)));
}

} // namespace SendSafety
