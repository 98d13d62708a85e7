#pragma once

#include <QDateTime>
#include <QString>

// The moment a scheduled message goes out. The gateway takes it as local
// time "yyyy-MM-dd hh:mm:ss"; people read it in the German form
// "16.12.2026 00:38". Empty means at once.
namespace SendTime {

// The gateway's form of a moment.
QString format(const QDateTime& moment);
QString format(const QDate& date, const QTime& time);

// The moment of a send time in the gateway's form; invalid for any other text.
QDateTime parse(const QString& sendDate);

// "16.12.2026 00:38"; a text that is no send time stays as it is.
QString germanForm(const QString& sendDate);

// Only a moment after `now` can still be scheduled.
bool isInFuture(const QString& sendDate, const QDateTime& now);

// A send time that is set and no longer ahead: it must not go out unnoticed.
bool hasPassed(const QString& sendDate, const QDateTime& now);

// Why a chosen time is refused.
QString pastRefusal();

// Asked at send when the chosen time has gone by meanwhile.
QString passedQuestion(const QString& sendDate);

} // namespace SendTime
