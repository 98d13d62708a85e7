/*
 * Turns a finished job's outcome into status-bar text and kind, the job-error message and the
 * balance line, and builds report entries.
 */
#include "messaging/SendOutcome.h"

#include <QLocale>

FailureRecord FailureRecord::of(const QString& name, const QString& number, int code)
{
    // left() keeps shorter strings whole; a 70-character name keeps its first 60.
    return {name.left(kMaxNameLength), number.left(kMaxNumberLength), code};
}

QString SendOutcome::jobErrorText() const
{
    switch (jobError) {
    case JobError::None:
        return {};
    case JobError::Connection:
        return QStringLiteral("Fehler bei der Internetverbindung!");
    case JobError::Timeout:
        return QStringLiteral("Timeout bei der Verbindung!");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString SendOutcome::statusText() const
{
    if (jobError != JobError::None)
        return jobErrorText();
    if (mode == ComposeMode::Fax)
        return sent > 0 ? QStringLiteral("Fax(e) wurde(n) versendet") : QStringLiteral("Fax wurde nicht versendet");
    if (sent == 1)
        return QStringLiteral("1 SMS wurde versendet");
    // Zero gives "0 SMS wurden versendet", which statusKind() calls a Failure.
    return QStringLiteral("%1 SMS wurden versendet").arg(sent);
}

SendOutcome::StatusKind SendOutcome::statusKind() const
{
    return jobError == JobError::None && sent > 0 ? StatusKind::Success : StatusKind::Failure;
}

QString SendOutcome::balanceText(const QLocale& locale) const
{
    if (!balance || *balance == 0)
        return {};
    return QStringLiteral("Guthaben: %1 Euro").arg(locale.toString(*balance, 'f', 2));
}
