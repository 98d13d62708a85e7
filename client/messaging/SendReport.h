#pragma once

#include "messaging/SendOutcome.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the send error report shows and prints: the recipients who were
// missed and, on paper, when and from whom the message went and how it
// began, so that a printed page can be told from another.
struct SendReport
{
    QList<FailureRecord> failures;
    QDateTime sentAt;
    QString sender;
    QString message; // the message's first line

    // The first line of an SMS text, or of a fax's subject, body or first
    // attachment name, cut to a line's width.
    static QString firstLineOf(const QString& text);

    // "Versand am 16.12.2026 um 02:30 · Absender: Sendora · Nachricht: „Termin morgen“"
    QString headerLine() const;
};
