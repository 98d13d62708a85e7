#pragma once

#include <QString>
#include <QStringList>

// The lines of a notice's body as it is shown: its own line breaks only
// (CR LF or LF), no wrapping, and no more than the notice has room for.
namespace NoticeLines {

// The lines of `text`; a break at the end opens no further line.
QStringList split(const QString& text);
// The first `count` lines of `text`, the ones a notice of that many lines
// shows.
QStringList visible(const QString& text, int count);

} // namespace NoticeLines
