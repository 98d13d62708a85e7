#pragma once

#include <QDateTime>
#include <QString>

// The texts the compose area shows about its message: the group captions
// with their counters and the send-time panel of the status bar.
namespace ComposeCaptions {

// After a change of the SMS text: "Nachricht  L / MAX", above one SMS
// followed by "  (N SMS)".
QString smsText(int length, int maximum);

// After the stored settings were applied: "Nachricht L / MAX ", with a
// send time followed by " [Versand: <time>] ".
QString smsSettingsApplied(int length, int maximum, const QString& sendDate);

// After a change of the fax body: "Nachricht L / 2000".
QString faxBody(int length);

// Status panel 1: "Versand: <time>", empty without a send time.
QString sendTimePanel(const QString& sendDate);

// A send time as the gateway takes it: "yyyy-MM-dd hh:mm:ss", local time.
QString sendTime(const QDate& date, const QTime& time);

} // namespace ComposeCaptions
