#include "messaging/ComposeCaptions.h"

#include "messaging/MessageLength.h"

namespace ComposeCaptions {

QString smsText(int length, int maximum)
{
    if (length <= MessageLength::kSingleSms)
        return QStringLiteral("Nachricht  %1 / %2").arg(length).arg(maximum);
    return QStringLiteral("Nachricht  %1 / %2  (%3)").arg(length).arg(maximum).arg(MessageLength::partText(length));
}

QString smsSettingsApplied(int length, int maximum, const QString& sendDate)
{
    QString caption = QStringLiteral("Nachricht %1 / %2 ").arg(length).arg(maximum);
    if (!sendDate.isEmpty())
        caption += QStringLiteral(" [Versand: ") + sendDate + QStringLiteral("] ");
    return caption;
}

QString faxBody(int length)
{
    return QStringLiteral("Nachricht ") + QString::number(length) + QStringLiteral(" / 2000");
}

QString sendTimePanel(const QString& sendDate)
{
    return sendDate.isEmpty() ? QString() : QStringLiteral("Versand: ") + sendDate;
}

QString sendTime(const QDate& date, const QTime& time)
{
    return date.toString(u"yyyy-MM-dd") + QLatin1Char(' ') + time.toString(u"hh:mm:ss");
}

} // namespace ComposeCaptions
