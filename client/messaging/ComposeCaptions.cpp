/*
 * Builds the caption texts of the compose area. Each caption formats a length against a maximum
 * and, when a send-date string is given, adds it in the form from SendTime::germanForm.
 * smsSettingsApplied does not use withSendTime; it keeps its own single spaces and trailing blank.
 */
#include "messaging/ComposeCaptions.h"

#include "messaging/MessageLength.h"
#include "messaging/SendTime.h"

namespace ComposeCaptions {

namespace {

// An empty send date means the message goes out at once, and the caption stays unchanged.
QString withSendTime(QString caption, const QString& sendDate)
{
    if (!sendDate.isEmpty())
        caption += QStringLiteral("  [Versand: ") + SendTime::germanForm(sendDate) + QLatin1Char(']');
    return caption;
}

} // namespace

QString smsText(int length, int maximum, const QString& sendDate)
{
    // The part count is added only above one SMS. With a maximum of 918, length 160 gives
    // "Nachricht  160 / 918", while 200 also appends "  (2 SMS)".
    if (length <= MessageLength::kSingleSms)
        return withSendTime(QStringLiteral("Nachricht  %1 / %2").arg(length).arg(maximum), sendDate);
    return withSendTime(
        QStringLiteral("Nachricht  %1 / %2  (%3)").arg(length).arg(maximum).arg(MessageLength::partText(length)),
        sendDate);
}

QString smsSettingsApplied(int length, int maximum, const QString& sendDate)
{
    QString caption = QStringLiteral("Nachricht %1 / %2 ").arg(length).arg(maximum);
    if (!sendDate.isEmpty())
        caption += QStringLiteral(" [Versand: ") + SendTime::germanForm(sendDate) + QStringLiteral("] ");
    return caption;
}

QString faxBody(int length, const QString& sendDate)
{
    return withSendTime(QStringLiteral("Nachricht ") + QString::number(length) + QStringLiteral(" / 2000"), sendDate);
}

QString sendTimePanel(const QString& sendDate)
{
    return sendDate.isEmpty() ? QString() : QStringLiteral("Versand: ") + SendTime::germanForm(sendDate);
}

QString sendTime(const QDate& date, const QTime& time)
{
    // Only passes the date and time on to SendTime::format.
    return SendTime::format(date, time);
}

} // namespace ComposeCaptions
