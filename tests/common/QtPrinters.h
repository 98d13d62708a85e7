#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// GoogleTest shows Qt strings as text instead of arrays of code units.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toStdString() << '"';
}
