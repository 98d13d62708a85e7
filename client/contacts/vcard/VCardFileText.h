#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The bytes of a vCard file as the reader takes them. An 8-bit file stays
// as it is; a UTF-16 file (with a byte-order mark, or recognised by the
// zero bytes of its first character) is turned into UTF-8, its folded lines
// joined first so that a fold between the two halves of a character cannot
// break it.
class VCardFileText
{
public:
    explicit VCardFileText(const QByteArray& fileBytes);

    QByteArrayView bytes() const { return m_bytes; }
    bool wasUtf16() const { return m_wasUtf16; }

private:
    QByteArray m_converted;
    QByteArrayView m_bytes;
    bool m_wasUtf16 = false;
};
