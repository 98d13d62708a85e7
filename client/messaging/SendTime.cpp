/*
 * Converts send times between QDateTime and the gateway's text form and decides whether a chosen
 * time is still ahead.
 */
#include "messaging/SendTime.h"

namespace SendTime {

namespace {

constexpr QStringView kGatewayFormat = u"yyyy-MM-dd HH:mm:ss";

} // namespace

QString format(const QDateTime& moment)
{
    return moment.toString(kGatewayFormat);
}

QString format(const QDate& date, const QTime& time)
{
    return format(QDateTime(date, QTime(time.hour(), time.minute(), time.second())));
}

QDateTime parse(const QString& sendDate)
{
    // The format is strict: "2026-12-16 00:38" without seconds parses as invalid.
    return QDateTime::fromString(sendDate, kGatewayFormat);
}

QString germanForm(const QString& sendDate)
{
    const QDateTime moment = parse(sendDate);
    return moment.isValid() ? moment.toString(u"dd.MM.yyyy HH:mm") : sendDate;
}

bool isInFuture(const QString& sendDate, const QDateTime& now)
{
    const QDateTime moment = parse(sendDate);
    // An unparsable text is never in the future, and a moment equal to `now` is not either.
    return moment.isValid() && moment > now;
}

bool hasPassed(const QString& sendDate, const QDateTime& now)
{
    // Empty means at once and never passes; a non-empty text that does not parse counts as passed.
    return !sendDate.isEmpty() && !isInFuture(sendDate, now);
}

QString pastRefusal()
{
    return QStringLiteral("Der Versandzeitpunkt liegt in der Vergangenheit.");
}

QString passedQuestion(const QString& sendDate)
{
    return QStringLiteral("Der Versandzeitpunkt %1 ist vorbei. Jetzt senden?").arg(germanForm(sendDate));
}

} // namespace SendTime
