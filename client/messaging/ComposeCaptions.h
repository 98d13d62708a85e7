#pragma once

#include <QDateTime>
#include <QString>

// The texts the compose area shows about its message: the group captions
// with their counters and the send-time panel of the status bar. A send
// time shows in the German form ("16.12.2026 00:38") wherever it appears.
namespace ComposeCaptions {

// After a change of the SMS text: "Nachricht  L / MAX", above one SMS
// followed by "  (N SMS)", with a send time by "  [Versand: <time>]".
QString smsText(int length, int maximum, const QString& sendDate = {});

// After the stored settings were applied: "Nachricht L / MAX ", with a
// send time followed by " [Versand: <time>] ".
QString smsSettingsApplied(int length, int maximum, const QString& sendDate);

// After a change of the fax body: "Nachricht L / 2000", with a send time
// followed by "  [Versand: <time>]".
QString faxBody(int length, const QString& sendDate = {});

// Status panel 1: "Versand: <time>", empty without a send time.
QString sendTimePanel(const QString& sendDate);

// A send time as the gateway takes it: "yyyy-MM-dd hh:mm:ss", local time.
QString sendTime(const QDate& date, const QTime& time);

} // namespace ComposeCaptions
