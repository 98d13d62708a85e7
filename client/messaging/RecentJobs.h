#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

struct SendJob;
struct SendResult;

// What the jobs of the last ten minutes of this program run sent, so that a
// stray key does not send the same message to the same people again. A
// recipient counts by the number (in its comparable form) and the final
// text, or for a fax by its whole content.
class RecentJobs
{
public:
    static constexpr qint64 kRepeatWindowSecs = 10 * 60;

    // Keeps what `result` says was sent of `job`, finished at `at`.
    void remember(const SendJob& job, const SendResult& result, const QDateTime& at);

    // The question before `job` goes out, when a job of the last ten
    // minutes already sent the same to any of its recipients ("Diese
    // Nachricht wurde vor 2 Minuten an dieselben Empfänger gesendet.
    // Nochmals senden?"); empty otherwise.
    QString repeatQuestion(const SendJob& job, const QDateTime& now) const;

private:
    struct Sent
    {
        QDateTime at;
        QSet<QByteArray> recipients;
    };

    static QByteArray content(const SendJob& job);
    static QByteArray fingerprint(const QString& number, const QByteArray& content);

    QList<Sent> m_jobs; // oldest first
};
