#include "messaging/SendOutcome.h"

#include <QLocale>

FailureRecord FailureRecord::of(const QString& name, const QString& number, int code)
{
    return {name.left(kMaxNameLength), number.left(kMaxNumberLength), code};
}

QString SendOutcome::jobErrorText() const
{
    switch (jobError) {
    case NoJobError:
        return {};
    case ConnectionError:
        return QStringLiteral("Fehler bei der Internetverbindung!");
    case TimeoutError:
        return QStringLiteral("Timeout bei der Verbindung!");
    default:
        return QStringLiteral("Fehler (%1) aufgetreten").arg(jobError);
    }
}

QString SendOutcome::statusText() const
{
    if (jobError != NoJobError)
        return jobErrorText();
    if (mode == ComposeMode::Fax)
        return sent > 0 ? QStringLiteral("Fax(e) wurde(n) versendet") : QStringLiteral("Fax wurde nicht versendet");
    if (sent == 1)
        return QStringLiteral("1 SMS wurde versendet");
    return QStringLiteral("%1 SMS wurden versendet").arg(sent);
}

QColor SendOutcome::statusColor() const
{
    return jobError == NoJobError && sent > 0 ? successColor() : failureColor();
}

QString SendOutcome::balanceText(const QLocale& locale) const
{
    if (!balance || *balance == 0)
        return {};
    return QStringLiteral("Guthaben: %1 Euro").arg(locale.toString(*balance, 'f', 2));
}
