/*
 * Turns the raw bytes of a value into a QString in two steps. decode first undoes quoted-printable
 * or base64 into a local buffer and then picks the character set. Pure ASCII is taken at once.
 * UTF-8 is tried, with Windows-1252 as the fallback on error, for a plain value of a converted
 * UTF-16 file, for a value with no charset and for a value declared UTF-8. Any other named set
 * goes through inCharset, which keeps up to eight decoders in m_named and falls back to the UTF-8
 * test when Qt cannot decode the name.
 */
#include "contacts/vcard/VCardTextDecoder.h"

#include "contacts/vcard/VCardContentLine.h"

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool isUtf8Name(QByteArrayView charset)
{
    return sameKeyword(charset, "UTF-8") || sameKeyword(charset, "UTF8");
}

// Programs that declare Latin-1 or ASCII write Windows-1252 in practice
// (the euro sign as 0x80, quotes as 0x93 and 0x94).
bool isLatin1Name(QByteArrayView charset)
{
    for (const QByteArrayView name : {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1", "LATIN-1", "US-ASCII", "ASCII",
                                      "CP1252", "WINDOWS-1252"}) {
        if (sameKeyword(charset, name))
            return true;
    }
    return false;
}

constexpr auto kStateless = QStringConverter::Flag::Stateless;

} // namespace

VCardTextDecoder::VCardTextDecoder(bool fromUtf16)
    : m_fromUtf16(fromUtf16)
    , m_utf8(QStringConverter::Utf8, kStateless)
{
}

QByteArray VCardTextDecoder::decodeQuotedPrintable(QByteArrayView raw)
{
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        // "=" followed by two hex digits becomes one byte, so "=C3=A9" yields 0xC3 0xA9; any other
        // "=", such as "=ZZ" or "=4" at the end, is copied as written.
        if (c == '=' && i + 2 < raw.size() && hexValue(raw.at(i + 1)) >= 0 && hexValue(raw.at(i + 2)) >= 0) {
            bytes.append(static_cast<char>(hexValue(raw.at(i + 1)) * 16 + hexValue(raw.at(i + 2))));
            i += 2;
        } else {
            bytes.append(c);
        }
    }
    return bytes;
}

QString VCardTextDecoder::decode(QByteArrayView raw, const VCardParameters& parameters)
{
    QByteArray transferDecoded;
    QByteArrayView bytes = raw;
    if (parameters.encoding == VCardParameters::Encoding::QuotedPrintable) {
        transferDecoded = decodeQuotedPrintable(raw);
        bytes = transferDecoded;
    } else if (parameters.encoding == VCardParameters::Encoding::Base64) {
        transferDecoded = QByteArray::fromBase64(raw.toByteArray());
        bytes = transferDecoded;
    }
    // Bytes below 0x80 read the same in UTF-8, Latin-1 and Windows-1252, so the common ASCII value
    // needs no decoder.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // A plain value was converted to UTF-8 along with the UTF-16 file, so its CHARSET no longer
    // applies; a transfer-encoded value keeps its declared set.
    const bool plainUtf16Text = m_fromUtf16 && parameters.encoding == VCardParameters::Encoding::None;
    if (plainUtf16Text || parameters.charset.isEmpty() || isUtf8Name(parameters.charset))
        return utf8OrWindows1252(bytes);
    return inCharset(bytes, parameters.charset);
}

QString VCardTextDecoder::utf8OrWindows1252(QByteArrayView bytes)
{
    // Resetting clears the error flag left by the previous value, so hasError speaks of these
    // bytes only.
    m_utf8.resetState();
    QString text = m_utf8.decode(bytes);
    if (!m_utf8.hasError())
        return text;
    return inCharset(bytes, "WINDOWS-1252");
}

QString VCardTextDecoder::inCharset(QByteArrayView bytes, QByteArrayView charset)
{
    // Upper-casing makes "utf-16" and "UTF-16" share one map entry, and every Latin-1 or ASCII
    // alias is merged into WINDOWS-1252.
    QByteArray name = charset.toByteArray().toUpper();
    if (isLatin1Name(name))
        name = QByteArrayLiteral("WINDOWS-1252");
    // A file could name ever new sets; only the first few are kept.
    static constexpr std::size_t kMaxKeptDecoders = 8;
    // The decoder comes from m_named when it is found there or when fewer than eight are kept;
    // past that it is built into `unkept` for this call alone. A pointer into the std::map stays
    // valid after emplace.
    QStringDecoder unkept;
    QStringDecoder* decoder = &unkept;
    if (const auto found = m_named.find(name); found != m_named.end())
        decoder = &found->second;
    else if (m_named.size() < kMaxKeptDecoders)
        decoder = &m_named.emplace(name, QStringDecoder(name.constData(), kStateless)).first->second;
    else
        unkept = QStringDecoder(name.constData(), kStateless);
    // A missing WINDOWS-1252 decoder is read as Latin-1, not sent to utf8OrWindows1252, which
    // would call back here with the same name and never end.
    if (!decoder->isValid()) {
        // A set Qt cannot decode; without Windows-1252 support (no ICU)
        // Latin-1 is the closest.
        if (name == "WINDOWS-1252")
            return QString::fromLatin1(bytes);
        return utf8OrWindows1252(bytes);
    }
    // Resetting matters because a kept decoder is reused for every value in its set.
    decoder->resetState();
    return decoder->decode(bytes);
}
