/*
 * Splits the parameter text of a content line at semicolons outside double quotes and reads each
 * piece into one VCardParameters value. A piece with "=" is handled by its key (TYPE, ENCODING,
 * CHARSET, PREF or X-APPLE-OMIT-YEAR), and any other key is ignored. A bare piece is tried as an
 * encoding first and otherwise as a type. Types set bits in kinds or set the preferred flag, while
 * a later encoding or charset overwrites an earlier one. isQuotedPrintable is a separate scan that
 * looks for the word anywhere in the text without splitting it.
 */
#include "contacts/vcard/VCardParameters.h"

#include "contacts/vcard/VCardContentLine.h"

#include <QByteArray>

namespace {

using Kind = VCardParameters::Kind;
using Encoding = VCardParameters::Encoding;

// Strips blanks, then one pair of enclosing quotes, then blanks again, so ` "work" ` becomes
// `work`; a lone `"` is shorter than two bytes and stays as it is.
QByteArrayView unquoted(QByteArrayView value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.sliced(1, value.size() - 2);
    return value.trimmed();
}

// Reads one type such as "WORK" or "cell"; unknown ones change nothing.
void addType(VCardParameters& parameters, QByteArrayView type)
{
    type = unquoted(type);
    struct Known
    {
        QByteArrayView name;
        Kind kind;
    };
    // PAGER, VIDEO, MODEM, BBS, CAR, ISDN and TEXTPHONE all map to OtherDevice; a type not in this
    // table sets nothing.
    static constexpr Known kKinds[] = {
        {"HOME", Kind::Home},         {"WORK", Kind::Work},         {"CELL", Kind::Cell},
        {"FAX", Kind::Fax},           {"VOICE", Kind::Voice},       {"PAGER", Kind::OtherDevice},
        {"VIDEO", Kind::OtherDevice}, {"MODEM", Kind::OtherDevice}, {"BBS", Kind::OtherDevice},
        {"CAR", Kind::OtherDevice},   {"ISDN", Kind::OtherDevice},  {"TEXTPHONE", Kind::OtherDevice},
    };
    // PREF as a bare 2.1 type ("TEL;PREF") or inside a TYPE list ("TYPE=work,pref") marks the
    // value preferred instead of adding a kind.
    if (sameKeyword(type, "PREF")) {
        parameters.preferred = true;
        return;
    }
    for (const Known& known : kKinds) {
        if (sameKeyword(type, known.name)) {
            parameters.kinds |= known.kind;
            return;
        }
    }
}

// False for an unknown value, so that readParameter can try a bare piece as a type; 8BIT and 7BIT
// set the encoding back to None.
bool readEncoding(VCardParameters& parameters, QByteArrayView value)
{
    value = unquoted(value);
    if (sameKeyword(value, "QUOTED-PRINTABLE") || sameKeyword(value, "Q"))
        parameters.encoding = Encoding::QuotedPrintable;
    else if (sameKeyword(value, "BASE64") || sameKeyword(value, "B"))
        parameters.encoding = Encoding::Base64;
    else if (sameKeyword(value, "8BIT") || sameKeyword(value, "7BIT"))
        parameters.encoding = Encoding::None;
    else
        return false;
    return true;
}

void readParameter(VCardParameters& parameters, QByteArrayView parameter)
{
    const qsizetype equals = parameter.indexOf('=');
    if (equals < 0) {
        // Version 2.1 names a type or an encoding alone.
        if (!readEncoding(parameters, parameter))
            addType(parameters, parameter);
        return;
    }
    // Only the key is trimmed here; each branch unquotes the value itself.
    const QByteArrayView key = parameter.first(equals).trimmed();
    const QByteArrayView value = parameter.sliced(equals + 1);
    if (sameKeyword(key, "TYPE")) {
        // "TYPE=work,voice", "TYPE=\"work,voice\"" and "TYPE=\"work\",\"voice\"" alike.
        const QByteArrayView list = unquoted(value);
        // The `<=` gives one more pass after the last comma: for "work,voice" (size 10) the loop
        // reads "work" (0..4), then "voice" with comma set to 10, and stops at from 11.
        qsizetype from = 0;
        while (from <= list.size()) {
            qsizetype comma = list.indexOf(',', from);
            if (comma < 0)
                comma = list.size();
            addType(parameters, list.sliced(from, comma - from));
            from = comma + 1;
        }
    } else if (sameKeyword(key, "ENCODING")) {
        // The result is ignored: an unknown ENCODING value leaves the earlier encoding in place.
        readEncoding(parameters, value);
    } else if (sameKeyword(key, "CHARSET")) {
        // A view into the parameter text, so the text given to parse must outlive the returned
        // charset.
        parameters.charset = unquoted(value);
    } else if (sameKeyword(key, "PREF")) {
        // PREF=1 or any other value counts the same; the value is not read.
        parameters.preferred = true;
    } else if (sameKeyword(key, "X-APPLE-OMIT-YEAR")) {
        // toInt yields 0 for a value that is not a number, the same as no parameter at all.
        parameters.omittedYear = unquoted(value).toByteArray().toInt();
    }
}

} // namespace

// A semicolon inside double quotes does not split, so `TYPE="a;b";PREF` gives the pieces
// `TYPE="a;b"` and `PREF`. The extra pass at i == size reads the last piece, `i > start` drops the
// empty pieces of ";;", and an unclosed quote makes the rest of the text one piece.
VCardParameters VCardParameters::parse(QByteArrayView text)
{
    VCardParameters parameters;
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size()) {
            if (text.at(i) == '"')
                quoted = !quoted;
            if (quoted || text.at(i) != ';')
                continue;
        }
        if (i > start)
            readParameter(parameters, text.sliced(start, i - start));
        start = i + 1;
    }
    return parameters;
}

bool VCardParameters::isQuotedPrintable(QByteArrayView text)
{
    static constexpr QByteArrayView kName("QUOTED-PRINTABLE");
    // Tries each position whose letter is Q or q, so the word is found both in
    // "ENCODING=QUOTED-PRINTABLE" and in the bare 2.1 form; the cheap first-letter test avoids
    // most sameKeyword calls.
    for (qsizetype i = 0; i + kName.size() <= text.size(); ++i) {
        if ((text.at(i) == 'Q' || text.at(i) == 'q') && sameKeyword(text.sliced(i, kName.size()), kName))
            return true;
    }
    return false;
}
