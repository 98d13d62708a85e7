/*
 * Serialises own contact records for export. toVCard writes each record as a vCard 4.0 block of
 * escaped lines, folded by appendLine. toCsv writes a header row and then one quoted,
 * semicolon-separated row per record. Both read the birthday through
 * OwnContacts::birthdayFromRecord and ContactDate. The CSV rows pass phone numbers through
 * numberAsSpreadsheetText, which uses firstGroupLength and countryCodeLength to place one blank
 * after the first group of a number made of digits only.
 */
#include "transfer/ContactExport.h"

#include "contacts/ContactDate.h"
#include "contacts/OwnContacts.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Backslash, comma and semicolon get a leading backslash, a line feed becomes the two characters
// "\n", and CR is dropped; "A;B\r\nC" becomes "A\;B\nC".
QString escapeVCard(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u',' || c == u';')
            escaped += u'\\';
        if (c == u'\n')
            escaped += u"\\n"_s;
        else if (c != u'\r')
            escaped += c;
    }
    return escaped;
}

// Folded after 75 octets, never inside a UTF-8 sequence.
void appendLine(QByteArray& out, const QString& line)
{
    // Folding counts UTF-8 bytes. The first line carries up to 75 bytes; each continuation line
    // starts with a blank, so it carries 74. 100 ASCII bytes give 75, CRLF and a blank, then 25.
    const QByteArray bytes = line.toUtf8();
    qsizetype start = 0;
    qsizetype limit = 75;
    while (bytes.size() - start > limit) {
        qsizetype end = start + limit;
        // Steps back over continuation bytes (10xxxxxx) so a fold lands before the first byte of a
        // multibyte sequence.
        while (end > start && (static_cast<unsigned char>(bytes.at(end)) & 0xC0) == 0x80)
            --end;
        out += bytes.mid(start, end - start);
        out += "\r\n ";
        start = end;
        limit = 74;
    }
    out += bytes.mid(start);
    out += "\r\n";
}

QString csvField(const QString& text)
{
    // Embedded quotes are doubled: a"b becomes "a""b".
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

// Country codes of one or two digits (ITU-T E.164); all others have three.
int countryCodeLength(QStringView digits)
{
    // Numbers led by 1 or 7 have a one-digit code.
    if (digits.startsWith(u'1') || digits.startsWith(u'7'))
        return 1;
    static const int twoDigitCodes[] = {20, 27, 30, 31, 32, 33, 34, 36, 39, 40, 41, 43, 44, 45, 46,
                                        47, 48, 49, 51, 52, 53, 54, 55, 56, 57, 58, 60, 61, 62, 63,
                                        64, 65, 66, 81, 82, 84, 86, 90, 91, 92, 93, 94, 95, 98};
    // The first two digits are looked up: "491711234567" gives 49, which is listed, so 2; "353…"
    // gives 35, which is not listed, so 3.
    const int lead = digits.left(2).toInt();
    return std::ranges::find(twoDigitCodes, lead) != std::end(twoDigitCodes) ? 2 : 3;
}

// Where the first group of a number of digits only ends: after the country
// code of a foreign number, after the area code of a German one (the four
// cities with two-digit codes, else three digits, which also holds for the
// mobile networks).
qsizetype firstGroupLength(const QString& number)
{
    // "+491711234567": 1 + 2 = 3, so the first group is "+49".
    if (number.startsWith(u'+'))
        return 1 + countryCodeLength(QStringView(number).mid(1));
    // "0049…" gives 2 + 2 = 4, so the first group is "0049".
    if (number.startsWith(u"00"))
        return 2 + countryCodeLength(QStringView(number).mid(2));
    // "03012345" splits after "030"; any other national number splits after four characters, so
    // "01711234567" gives "0171".
    static const QStringView bigCities[] = {u"030", u"040", u"069", u"089"};
    for (const QStringView city : bigCities) {
        if (number.startsWith(city))
            return city.size();
    }
    return 4;
}

} // namespace

namespace ContactExport {

QString numberAsSpreadsheetText(const QString& number)
{
    // Only a "+" or "0" followed by digits alone is split; a number with blanks or dashes, or an
    // empty one, is returned unchanged.
    static const QRegularExpression digitsOnly(u"^(\\+|0)\\d+$"_s);
    if (!digitsOnly.match(number).hasMatch())
        return number;
    const qsizetype split = firstGroupLength(number);
    // At least two digits must follow the split: "0301" would leave one after "030", so it stays
    // as it is.
    if (number.size() - split < 2)
        return number;
    return number.left(split) + u' ' + number.mid(split);
}

QByteArray toVCard(const QList<OwnContactRecord>& contacts)
{
    QByteArray out;
    for (const OwnContactRecord& c : contacts) {
        appendLine(out, u"BEGIN:VCARD"_s);
        appendLine(out, u"VERSION:4.0"_s);
        appendLine(out, u"FN:"_s + escapeVCard(c.fileAs));
        // N is family;given;additional;prefix;suffix, so the salutation goes into the prefix slot.
        appendLine(out,
                   u"N:%1;%2;;%3;"_s.arg(escapeVCard(c.lastName), escapeVCard(c.firstName), escapeVCard(c.salutation)));
        if (!c.companyName.isEmpty())
            appendLine(out, u"ORG:"_s + escapeVCard(c.companyName));
        if (!c.mobile.isEmpty())
            appendLine(out, u"TEL;TYPE=cell;VALUE=text:"_s + escapeVCard(c.mobile));
        if (!c.businessPhone.isEmpty())
            appendLine(out, u"TEL;TYPE=\"work,voice\";VALUE=text:"_s + escapeVCard(c.businessPhone));
        if (!c.fax.isEmpty())
            appendLine(out, u"TEL;TYPE=\"work,fax\";VALUE=text:"_s + escapeVCard(c.fax));
        const ContactDate birthday(OwnContacts::birthdayFromRecord(c.birthday));
        // A full date is written as yyyyMMdd; one without a year becomes "--MMDD", zero-padded (5
        // March gives "--0305"); an invalid date writes no BDAY.
        if (birthday.hasYear())
            appendLine(out, u"BDAY:"_s + birthday.date().toString(u"yyyyMMdd"_s));
        else if (birthday.isValid())
            appendLine(out, u"BDAY:--%1%2"_s.arg(birthday.month(), 2, 10, QChar(u'0'))
                                .arg(birthday.day(), 2, 10, QChar(u'0')));
        appendLine(out, u"END:VCARD"_s);
    }
    return out;
}

QByteArray toCsv(const QList<OwnContactRecord>& contacts)
{
    static const QStringList header {
        u"Anrede"_s,           u"Vorname"_s,      u"Nachname"_s,   u"Firma"_s,          u"Telefon geschäftlich"_s,
        u"Fax geschäftlich"_s, u"Mobiltelefon"_s, u"Geburtstag"_s, u"Speichern unter"_s};
    QStringList lines;
    QStringList fields;
    for (const QString& name : header)
        fields << csvField(name);
    lines << fields.join(u';');
    for (const OwnContactRecord& c : contacts) {
        const ContactDate birthday(OwnContacts::birthdayFromRecord(c.birthday));
        // "0.0.00" is one of the texts the import's isNoDate treats as no birthday.
        const QString date = birthday.isValid() ? birthday.toText() : u"0.0.00"_s;
        fields.clear();
        // The values follow the header's column order.
        for (const QString& value :
             {c.salutation, c.firstName, c.lastName, c.companyName, numberAsSpreadsheetText(c.businessPhone),
              numberAsSpreadsheetText(c.fax), numberAsSpreadsheetText(c.mobile), date, c.fileAs})
            fields << csvField(value);
        lines << fields.join(u';');
    }
    // The lines are joined with CRLF, a final CRLF is added, and the text is encoded as UTF-8
    // after the fixed leading bytes.
    return "\xEF\xBB\xBF" + (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
}

} // namespace ContactExport
