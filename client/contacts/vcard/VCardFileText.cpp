#include "contacts/vcard/VCardFileText.h"

#include <QString>

namespace {

enum class ByteOrder : quint8 { None, LittleEndian, BigEndian };

// Which UTF-16 the file is in, and how many bytes its byte-order mark takes.
ByteOrder utf16Order(const QByteArray& bytes, qsizetype& markSize)
{
    markSize = 0;
    if (bytes.size() < 2)
        return ByteOrder::None;
    const auto first = static_cast<unsigned char>(bytes.at(0));
    const auto second = static_cast<unsigned char>(bytes.at(1));
    if (first == 0xFF && second == 0xFE) {
        markSize = 2;
        return ByteOrder::LittleEndian;
    }
    if (first == 0xFE && second == 0xFF) {
        markSize = 2;
        return ByteOrder::BigEndian;
    }
    // Without a mark: a vCard starts with an ASCII letter or a line end, so
    // one of its first two bytes is zero exactly in UTF-16.
    if (first != 0 && second == 0)
        return ByteOrder::LittleEndian;
    if (first == 0 && second != 0)
        return ByteOrder::BigEndian;
    return ByteOrder::None;
}

bool isLineEnd(char16_t unit)
{
    return unit == u'\r' || unit == u'\n';
}

QByteArray utf16ToUtf8(const QByteArray& bytes, qsizetype markSize, ByteOrder order)
{
    const qsizetype count = (bytes.size() - markSize) / 2;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData()) + markSize;
    const auto unitAt = [&](qsizetype i) -> char16_t {
        const unsigned char a = data[2 * i];
        const unsigned char b = data[2 * i + 1];
        return order == ByteOrder::LittleEndian ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
    };
    QString text;
    text.reserve(count);
    for (qsizetype i = 0; i < count;) {
        const char16_t unit = unitAt(i);
        if (!isLineEnd(unit)) {
            text.append(QChar(unit));
            ++i;
            continue;
        }
        // The same line ends the byte reader knows: LF, or CRs and an LF.
        qsizetype end = i;
        if (unit == u'\n') {
            ++end;
        } else {
            while (end < count && unitAt(end) == u'\r')
                ++end;
            if (end < count && unitAt(end) == u'\n')
                ++end;
        }
        if (end < count && (unitAt(end) == u' ' || unitAt(end) == u'\t')) {
            i = end + 1; // a fold: the line end and its blank go
            continue;
        }
        for (; i < end; ++i)
            text.append(QChar(unitAt(i)));
    }
    return text.toUtf8();
}

} // namespace

VCardFileText::VCardFileText(const QByteArray& fileBytes)
    : m_bytes(fileBytes)
{
    qsizetype markSize = 0;
    const ByteOrder order = utf16Order(fileBytes, markSize);
    if (order == ByteOrder::None)
        return;
    m_converted = utf16ToUtf8(fileBytes, markSize, order);
    m_bytes = m_converted;
    m_wasUtf16 = true;
}
