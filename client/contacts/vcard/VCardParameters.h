#pragma once

#include <QByteArrayView>
#include <QFlags>

// The parameters of a content line that the reader needs. Version 2.1
// writes types and encodings bare ("TEL;WORK;VOICE", "N;QUOTED-PRINTABLE"),
// later versions as "TYPE=work,voice" or with one TYPE per kind; names and
// values may be in any letter case and values may be quoted.
struct VCardParameters
{
    enum class Encoding : quint8 { None, QuotedPrintable, Base64 };

    // The kinds of a telephone number the contact list tells apart.
    enum class Kind : quint8 {
        Home = 0x01,
        Work = 0x02,
        Cell = 0x04,
        Fax = 0x08,
        Voice = 0x10,
        OtherDevice = 0x20, // pager, video, modem, car phone and the like: no voice line
    };
    Q_DECLARE_FLAGS(Kinds, Kind)

    Encoding encoding = Encoding::None;
    QByteArrayView charset; // as written; points into the parameter text
    Kinds kinds;
    bool preferred = false;
    int omittedYear = 0; // the year a program writes for an unknown one

    static VCardParameters parse(QByteArrayView text);

    // Whether a value is quoted-printable, without reading the rest; for the
    // lines that are passed over.
    static bool isQuotedPrintable(QByteArrayView text);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VCardParameters::Kinds)
