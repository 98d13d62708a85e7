#pragma once

#include "messaging/MessageDraft.h"
#include "messaging/MessageRecipient.h"

#include <QList>
#include <QString>
#include <QStringList>

struct SendJob;

// The checks between a send command and the first request that keep a job
// from sending what the user did not mean. The window asks the questions;
// the command line refuses instead (or goes ahead where a script means it).
namespace SendSafety {

// A recipient for whom a name placeholder of the text would come out empty.
struct BlankRecipient
{
    QString name;   // as the recipient list shows it
    QString number; // the number of the draft's mode
    QStringList placeholders;
};

// More recipients than this make a large job, which asks before it starts.
inline constexpr int kLargeJobAbove = 20;
// The most recipients a question names; the rest are counted.
inline constexpr int kNamesShown = 10;

// The recipients of an SMS whose "[VORNAME]", "[NACHNAME]" or "[ANREDE]"
// would be empty or blank, in list order; none for a fax.
QList<BlankRecipient> blankRecipients(const MessageDraft& draft, const QList<MessageRecipient>& recipients);

// One line per recipient ("Adler, Anna (0171 1): [ANREDE]"), at most
// kNamesShown of them, then "… und 2 weitere".
QStringList blankRecipientLines(const QList<BlankRecipient>& blanks);

// "Für 3 von 12 Empfängern sind Platzhalter leer: … Trotzdem senden?"
QString blankPlaceholderQuestion(const QList<BlankRecipient>& blanks, int total);

// The SMS a job goes out as: each recipient's final text counted as the
// compose area's counter counts it. A fax counts one per recipient.
int messageCount(const SendJob& job);

bool isLarge(const SendJob& job);

// "Nachricht an 500 Empfänger senden (bis zu 1.000 SMS)?", or for a fax
// "Fax an 25 Empfänger senden?".
QString largeJobQuestion(const SendJob& job);

} // namespace SendSafety
