/*
 * Keeps SHA-256 fingerprints of number and content for each recipient a finished job reached, and
 * compares a new job's fingerprints with those of jobs still inside the ten-minute window.
 * content() digests the job once, finalContent() adds a recipient's own SMS text and fingerprint()
 * binds the result to the comparable number. repeatQuestion() only knows jobs that were passed to
 * remember() after they finished.
 */
#include "messaging/RecentJobs.h"

#include "base/PhoneNumber.h"
#include "gateway/SendJob.h"
#include "gateway/SendResult.h"

#include <QCryptographicHash>

namespace {

QString minutesAgo(qint64 secs)
{
    // Integer division: 59 seconds give 0 ("weniger als einer Minute"), 119 seconds give 1.
    const qint64 minutes = secs / 60;
    if (minutes < 1)
        return QStringLiteral("vor weniger als einer Minute");
    if (minutes == 1)
        return QStringLiteral("vor einer Minute");
    return QStringLiteral("vor %1 Minuten").arg(minutes);
}

} // namespace

QByteArray RecentJobs::content(const SendJob& job)
{
    // A fax carries the same parts to everyone; they are digested once.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An SMS job digests only a fixed marker; the text is added per recipient by finalContent.
    if (job.request == RequestType::Sms) {
        hash.addData(QByteArrayView("sms"));
        return hash.result();
    }
    hash.addData(QByteArrayView("fax"));
    for (const FaxPart& part : job.faxParts) {
        for (const QString* field : {&part.coverSubject, &part.coverText, &part.pdfName, &part.pdfData}) {
            const QByteArray bytes = field->toUtf8();
            // The length prefix keeps fields apart: "ab"+"c" hashes "2:ab1:c", "a"+"bc" hashes
            // "1:a2:bc".
            hash.addData(QByteArray::number(bytes.size()) + ':');
            hash.addData(bytes);
        }
    }
    return hash.result();
}

QByteArray RecentJobs::fingerprint(const QString& number, const QByteArray& content)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The comparable form lets differently written numbers match; the newline separates number
    // from content bytes.
    hash.addData(PhoneNumber::comparable(number).toUtf8() + '\n');
    hash.addData(content);
    return hash.result();
}

namespace {

// The text one recipient receives; a fax's content stands for all.
QByteArray finalContent(const SendJob& job, const Recipient& recipient, const QByteArray& jobContent)
{
    if (job.request != RequestType::Sms)
        return jobContent;
    // A recipient's own text wins over the job's text.
    return jobContent + (recipient.text.isEmpty() ? job.text : recipient.text).toUtf8();
}

} // namespace

void RecentJobs::remember(const SendJob& job, const SendResult& result, const QDateTime& at)
{
    const QByteArray jobContent = content(job);
    Sent sent;
    sent.at = at;
    for (const RecipientResult& r : result.recipients) {
        // Only recipients reported as sent are kept, so failed ones can be retried without a
        // question.
        if (r.sent())
            sent.recipients.insert(fingerprint(r.recipient.number, finalContent(job, r.recipient, jobContent)));
    }
    // Older jobs no longer count; nothing old is kept.
    m_jobs.removeIf([&](const Sent& earlier) { return earlier.at.secsTo(at) > kRepeatWindowSecs; });
    if (!sent.recipients.isEmpty())
        m_jobs.append(std::move(sent));
}

QString RecentJobs::repeatQuestion(const SendJob& job, const QDateTime& now) const
{
    const QByteArray jobContent = content(job);
    QSet<QByteArray> recipients;
    for (const Recipient& recipient : job.recipients)
        recipients.insert(fingerprint(recipient.number, finalContent(job, recipient, jobContent)));
    if (recipients.isEmpty())
        return {};

    QSet<QByteArray> sentBefore;
    QDateTime latest;
    for (const Sent& sent : m_jobs) {
        if (sent.at.secsTo(now) > kRepeatWindowSecs || !sent.recipients.intersects(recipients))
            continue;
        // m_jobs is oldest first, so `latest` ends as the newest matching job, which the minutes
        // refer to.
        sentBefore.unite(sent.recipients);
        latest = sent.at;
    }
    if (!latest.isValid())
        return {};
    const qsizetype total = recipients.size();
    // total is taken before intersect() shrinks the set; 3 of 12 sent before gives "bereits an 3
    // der 12".
    const qsizetype again = recipients.intersect(sentBefore).size();
    // A `latest` after `now` would give negative seconds; it reads as under a minute.
    const QString when = minutesAgo(std::max<qint64>(0, latest.secsTo(now)));
    if (again == total)
        return QStringLiteral("Diese Nachricht wurde %1 an dieselben Empfänger gesendet. Nochmals senden?").arg(when);
    return QStringLiteral("Diese Nachricht wurde %1 bereits an %2 der %3 Empfänger gesendet. Nochmals senden?")
        .arg(when)
        .arg(again)
        .arg(total);
}
