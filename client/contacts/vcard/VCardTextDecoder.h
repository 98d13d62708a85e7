#pragma once

#include "contacts/vcard/VCardParameters.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <map>

// Turns the bytes of a value into text: first the transfer encoding
// (quoted-printable or base64), then the character set. A CHARSET parameter
// names the set (whatever Qt can decode, ISO-8859-1 read as its superset
// Windows-1252, as the programs that write it mean it); without one, or
// with one Qt does not know, the bytes are UTF-8 when they are valid UTF-8
// and Windows-1252 otherwise. Decoders for named sets are made once per
// decoder object.
class VCardTextDecoder
{
public:
    // `fromUtf16`: the file was UTF-16 and has been turned into UTF-8, so
    // plain values are UTF-8 whatever their CHARSET says.
    explicit VCardTextDecoder(bool fromUtf16 = false);

    QString decode(QByteArrayView raw, const VCardParameters& parameters);

    static QByteArray decodeQuotedPrintable(QByteArrayView raw);

private:
    QString utf8OrWindows1252(QByteArrayView bytes);
    QString inCharset(QByteArrayView bytes, QByteArrayView charset);

    bool m_fromUtf16 = false;
    QStringDecoder m_utf8;
    std::map<QByteArray, QStringDecoder> m_named;
};
