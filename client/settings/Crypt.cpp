#include "settings/Crypt.h"

namespace Crypt {

namespace {

quint32 keyByte(quint32 key)
{
    return (key >> 8) & 0xFFu;
}

// Both directions advance with the plain code, so they stay in step.
quint32 advance(quint32 key, quint32 plainCode)
{
    return (plainCode + key) * kMultiplier + kAddend; // wraps modulo 2^32
}

// A stored code of 0 would end the text for C-string readers, so a result of
// 0 (the code equals the key byte) is written as the key byte itself.
quint32 flip(quint32 code, quint32 key)
{
    const quint32 flipped = code ^ keyByte(key);
    return flipped == 0 ? keyByte(key) : flipped;
}

} // namespace

std::optional<QString> Scramble(const QString& text, quint32 startKey)
{
    QString stored;
    stored.reserve(text.size());
    quint32 key = startKey;
    for (const QChar ch : text) {
        const quint32 code = ch.unicode();
        if (code >= 256)
            return std::nullopt;
        stored.append(QChar(char16_t(flip(code, key))));
        key = advance(key, code);
    }
    return stored;
}

QString Unscramble(const QString& stored, quint32 startKey)
{
    const QStringView part = QStringView(stored).left(kMaxUnscrambledLength);
    QString plain;
    plain.reserve(part.size());
    quint32 key = startKey;
    for (const QChar ch : part) {
        const quint32 code = flip(ch.unicode(), key);
        plain.append(QChar(char16_t(code)));
        key = advance(key, code);
    }
    return plain;
}

} // namespace Crypt
