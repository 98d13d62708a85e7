#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The text rules of vCard values, applied after the value has been decoded
// to characters.
namespace VCardText {

// Splits a structured value such as N or ORG at every `separator` that is
// not escaped by a backslash. The parts keep their escapes.
QList<QStringView> split(QStringView value, QChar separator);

// Resolves the escapes "\n" (and "\N") to a line break and "\\", "\,",
// "\;" and "\:" to the character; any other backslash stays as written.
QString unescape(QStringView text);

} // namespace VCardText
