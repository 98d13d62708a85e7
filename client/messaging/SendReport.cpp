/*
 * Builds the short message line and the header line of the send error report.
 */
#include "messaging/SendReport.h"

namespace {

constexpr qsizetype kMessageWidth = 60;

} // namespace

QString SendReport::firstLineOf(const QString& text)
{
    // Trimming first skips leading blank lines before the first line is taken.
    QString line = text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    // A 61-character line becomes its first 59 characters, trailing spaces dropped, plus "…": at
    // most 60.
    if (line.size() > kMessageWidth)
        line = line.left(kMessageWidth - 1).trimmed() + QStringLiteral("…");
    return line;
}

QString SendReport::headerLine() const
{
    QStringList parts;
    if (sentAt.isValid())
        parts << QStringLiteral("Versand am %1 um %2").arg(sentAt.toString(u"dd.MM.yyyy"), sentAt.toString(u"HH:mm"));
    // A sender of spaces only shows as "(keiner)"; the date part is left out when sentAt is
    // invalid.
    parts << QStringLiteral("Absender: %1").arg(sender.trimmed().isEmpty() ? QStringLiteral("(keiner)") : sender);
    if (!message.isEmpty())
        parts << QStringLiteral("Nachricht: \u201E%1\u201C").arg(message);
    return parts.join(QStringLiteral(" \u00B7 "));
}
