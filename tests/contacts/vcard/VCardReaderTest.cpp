/*
 * Checks VCardReader::read against raw vCard bytes, one table of cases at a time. Each case builds
 * its input, reads it and compares whole VCardContact values, so a field that a case does not
 * expect to be set fails just as a missing one does. The card helper joins lines with CRLF,
 * onlyContact requires exactly one contact and no skipped card, and utf16 re-encodes UTF-8 text so
 * the same card can be read in either byte order. The PrintTo overloads let gtest print every
 * field of a contact or date that does not match. The cases cover field mapping, character sets,
 * line ends and folding, dates, nested agent cards, large binary values, and damaged, random and
 * pathological input, and end with fixture files read from disk.
 */
#include "contacts/vcard/VCardReader.h"

#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"
#include "common/TestFiles.h"

#include <QRandomGenerator>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

// The expected contacts name only the fields a case sets; the others keep
// their empty defaults, which is what the warning would have us spell out.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

void PrintTo(const VCardDate& date, std::ostream* os)
{
    *os << date.year << '-' << date.month << '-' << date.day;
}

// gtest uses a PrintTo overload it finds for the type when a comparison fails, so a mismatch lists
// each field by name instead of raw object bytes. A field added to VCardContact shows up in
// failure output only once it is also printed here.
void PrintTo(const VCardContact& c, std::ostream* os)
{
    *os << "{fileAs=" << c.fileAs.toStdString() << " salutation=" << c.salutation.toStdString()
        << " fullName=" << c.fullName.toStdString() << " first=" << c.firstName.toStdString()
        << " last=" << c.lastName.toStdString() << " company=" << c.companyName.toStdString()
        << " mobile=" << c.mobile.toStdString() << " fax=" << c.businessFax.toStdString()
        << " home=" << c.homePhone.toStdString() << " business=" << c.businessPhone.toStdString() << " birthday=";
    // Dates go through the overload above as year-month-day. The cases write a date without a year
    // as year 0, so that is what a yearless date shows first.
    PrintTo(c.birthday, os);
    *os << " anniversary=";
    PrintTo(c.anniversary, os);
    *os << '}';
}

namespace {

// A card from its lines, each ended by CRLF.
QByteArray card(std::initializer_list<const char*> lines)
{
    QByteArray text;
    for (const char* line : lines)
        text += QByteArray(line) + "\r\n";
    return text;
}

// The one contact a text holds; an empty contact (and a failure) otherwise.
VCardContact onlyContact(const QByteArray& text)
{
    // Starts at -1, so a read that never stores the count fails the check for 0 instead of passing
    // by chance.
    int skipped = -1;
    const QList<VCardContact> contacts = VCardReader::read(text, &skipped);
    // EXPECT rather than ASSERT lets the caller's own comparison still run and report which case
    // went wrong.
    EXPECT_EQ(contacts.size(), 1);
    EXPECT_EQ(skipped, 0);
    // On an empty list, value(0) yields a default contact instead of reading out of range, and the
    // caller's comparison then fails too, unless the case expects an empty contact.
    return contacts.value(0);
}

// Re-encodes UTF-8 test text as UTF-16 in the given byte order. WriteBom puts a byte-order mark in
// front and Default writes none, so one card tests byte-order detection both with and without the
// mark.
QByteArray utf16(const QByteArray& utf8Text, QStringConverter::Encoding encoding, bool withMark)
{
    QStringEncoder encoder(encoding, withMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    // Decoding from UTF-8 first turns a four-byte sequence into a surrogate pair, which the
    // split-character case below relies on.
    return encoder.encode(QString::fromUtf8(utf8Text));
}

} // namespace

TEST(VCardReader, mapsTheFieldsOfACard)
{
    // The cases fix how names are derived. With a non-empty FN, fileAs and fullName are both FN.
    // Without FN, fullName joins given, additional and family names and fileAs is "family, given":
    // N:Müller;Hans;Peter;Herr; gives "Hans Peter Müller" and "Müller, Hans". An empty FN with
    // only a family name gives that name for both. With no name at all, fileAs takes the first ORG
    // component. The prefix becomes the salutation, and only the first FN, N and ORG line counts.
    const struct
    {
        // Streamed after a failed comparison so the message names the case.
        const char* what;
        // Escaped commas and semicolons become literal text, so an escaped ; in N stays inside the
        // family name, giving "Müller;Meier". From version 3.0 on, a comma splits an N component
        // into a list joined by blanks ("Anna,Lena" gives "Anna Lena"). In 2.1 the comma stays as
        // text.
        QByteArray text;
        // Phone rules these cases fix: CELL always goes to mobile, even with WORK. HOME or WORK,
        // alone or with VOICE, go to home or business phone, and WORK with FAX goes to
        // businessFax. HOME FAX, PAGER, CAR, bare VOICE, plain TEL and MAIN are dropped. The first
        // number of a kind is kept unless a later one carries PREF, and then the first PREF one
        // stays. Caller-ID codes are stripped at either end, and a blank number is ignored. A tel:
        // URI loses its scheme in any letter case and its ;ext part, and its percent-escapes are
        // decoded.
        VCardContact expected;
    } cases[] = {
        {"a full 3.0 card",
         card({"BEGIN:VCARD", "VERSION:3.0", "N:Müller;Hans;Peter;Herr;", "FN:Hans P. Müller",
               "ORG:Müller GmbH;Vertrieb;Innendienst", "TEL;TYPE=CELL:0171 1234567", "TEL;TYPE=WORK,FAX:0221 99-2",
               "TEL;TYPE=HOME,VOICE:0221 11", "TEL;TYPE=WORK:0221 99-0", "BDAY:1970-01-31", "ANNIVERSARY:1995-06-17",
               "END:VCARD"}),
         {.fileAs = u"Hans P. Müller"_s,
          .salutation = u"Herr"_s,
          .fullName = u"Hans P. Müller"_s,
          .firstName = u"Hans"_s,
          .lastName = u"Müller"_s,
          .companyName = u"Müller GmbH"_s,
          .mobile = u"0171 1234567"_s,
          .businessFax = u"0221 99-2"_s,
          .homePhone = u"0221 11"_s,
          .businessPhone = u"0221 99-0"_s,
          .birthday = {1970, 1, 31},
          .anniversary = {1995, 6, 17}}},
        {"file-as from N without FN",
         card({"BEGIN:VCARD", "VERSION:2.1", "N:Müller;Hans;Peter;Herr;", "END:VCARD"}),
         {.fileAs = u"Müller, Hans"_s,
          .salutation = u"Herr"_s,
          .fullName = u"Hans Peter Müller"_s,
          .firstName = u"Hans"_s,
          .lastName = u"Müller"_s}},
        {"file-as from N with a last name only",
         card({"BEGIN:VCARD", "N:Müller;;;;", "FN:", "END:VCARD"}),
         {.fileAs = u"Müller"_s, .fullName = u"Müller"_s, .lastName = u"Müller"_s}},
        {"file-as from the organisation",
         card({"BEGIN:VCARD", "VERSION:3.0", "ORG:Stadtwerke Tavrin;Kundenservice", "END:VCARD"}),
         {.fileAs = u"Stadtwerke Tavrin"_s, .companyName = u"Stadtwerke Tavrin"_s}},
        {"the first FN, N and ORG count",
         card({"BEGIN:VCARD", "FN:Erster", "FN:Zweiter", "N:Eins;A;;;", "N:Zwei;B;;;", "ORG:Eins AG", "ORG:Zwei AG",
               "END:VCARD"}),
         {.fileAs = u"Erster"_s,
          .fullName = u"Erster"_s,
          .firstName = u"A"_s,
          .lastName = u"Eins"_s,
          .companyName = u"Eins AG"_s}},
        {"escapes in names",
         card({"BEGIN:VCARD", "VERSION:3.0", "FN:Müller\\, Hans", "N:Müller\\;Meier;Hans;;;",
               "ORG:Meier\\; Söhne\\, Bau;Abteilung", "END:VCARD"}),
         {.fileAs = u"Müller, Hans"_s,
          .fullName = u"Müller, Hans"_s,
          .firstName = u"Hans"_s,
          .lastName = u"Müller;Meier"_s,
          .companyName = u"Meier; Söhne, Bau"_s}},
        {"list values in N from version 3.0 on",
         card({"BEGIN:VCARD", "VERSION:3.0", "N:Schmidt;Anna,Lena;;Frau,Dr.;", "END:VCARD"}),
         {.fileAs = u"Schmidt, Anna Lena"_s,
          .salutation = u"Frau Dr."_s,
          .fullName = u"Anna Lena Schmidt"_s,
          .firstName = u"Anna Lena"_s,
          .lastName = u"Schmidt"_s}},
        {"commas in N of version 2.1 are text",
         card({"BEGIN:VCARD", "VERSION:2.1", "N:Schmidt;Anna;;Frau,Dr.;", "FN:Anna Schmidt", "END:VCARD"}),
         {.fileAs = u"Anna Schmidt"_s,
          .salutation = u"Frau,Dr."_s,
          .fullName = u"Anna Schmidt"_s,
          .firstName = u"Anna"_s,
          .lastName = u"Schmidt"_s}},
        {"version 2.1 types written bare, in any letter case",
         card({"BEGIN:VCARD", "VERSION:2.1", "FN:X", "tel;cell;voice:0171 1", "Tel;Work;Voice:0221 2",
               "TEL;home:0221 3", "TEL;fax:0221 4", "END:VCARD"}),
         {.fileAs = u"X"_s,
          .fullName = u"X"_s,
          .mobile = u"0171 1"_s,
          .businessFax = u"0221 4"_s,
          .homePhone = u"0221 3"_s,
          .businessPhone = u"0221 2"_s}},
        {"types of 3.0 repeated, quoted, with a colon in another parameter",
         card({"BEGIN:VCARD", "VERSION:3.0", "FN:X", "TEL;type=WORK;type=VOICE;X-LABEL=\"Zentrale: Empfang\":0221 1",
               "TEL;TYPE=\"home,voice\":0221 2", "END:VCARD"}),
         {.fileAs = u"X"_s, .fullName = u"X"_s, .homePhone = u"0221 2"_s, .businessPhone = u"0221 1"_s}},
        {"numbers that are no voice line, or have no home or work",
         card({"BEGIN:VCARD", "FN:X", "TEL;HOME;FAX:1", "TEL;WORK;PAGER:2", "TEL;VOICE:3", "TEL:4", "TEL;CAR;WORK:5",
               "TEL;TYPE=MAIN:6", "END:VCARD"}),
         {.fileAs = u"X"_s, .fullName = u"X"_s}},
        {"a work mobile is the mobile only",
         card({"BEGIN:VCARD", "FN:X", "TEL;WORK;CELL:0171 1", "END:VCARD"}),
         {.fileAs = u"X"_s, .fullName = u"X"_s, .mobile = u"0171 1"_s}},
        {"the first number of a kind counts, a preferred one wins",
         card({"BEGIN:VCARD", "VERSION:3.0", "FN:X", "TEL;TYPE=CELL:0171 1", "TEL;TYPE=CELL,PREF:0171 2",
               "TEL;TYPE=CELL;TYPE=PREF:0171 3", "TEL;TYPE=WORK:0221 1", "TEL;TYPE=WORK:0221 2", "END:VCARD"}),
         {.fileAs = u"X"_s, .fullName = u"X"_s, .mobile = u"0171 2"_s, .businessPhone = u"0221 1"_s}},
        {"caller-ID codes removed, an empty number ignored",
         card({"BEGIN:VCARD", "FN:X", "TEL;CELL:*31#0171 555", "TEL;WORK:#31#*31#0221 1",
               "TEL;HOME: ", "TEL;HOME:0221 2*31#", "END:VCARD"}),
         {.fileAs = u"X"_s,
          .fullName = u"X"_s,
          .mobile = u"0171 555"_s,
          .homePhone = u"0221 2"_s,
          .businessPhone = u"0221 1"_s}},
        {"tel: URIs of version 4.0",
         card({"BEGIN:VCARD", "VERSION:4.0", "FN:X", "TEL;VALUE=uri;TYPE=\"cell,voice\";PREF=1:tel:+49-171-1112233",
               "TEL;VALUE=uri;TYPE=work:TEL:+49-221-98765;ext=217", "TEL;TYPE=home:tel:%2B49%20221%2012", "END:VCARD"}),
         {.fileAs = u"X"_s,
          .fullName = u"X"_s,
          .mobile = u"+49-171-1112233"_s,
          .homePhone = u"+49 221 12"_s,
          .businessPhone = u"+49-221-98765"_s}},
        {"grouped properties",
         card({"BEGIN:VCARD", "VERSION:3.0", "item1.FN:Gruppiert", "item2.TEL;type=CELL:0171 9",
               "item2.X-ABLabel:Handy", "END:VCARD"}),
         {.fileAs = u"Gruppiert"_s, .fullName = u"Gruppiert"_s, .mobile = u"0171 9"_s}},
        {"an invalid birthday gives way to a valid one",
         card({"BEGIN:VCARD", "FN:X", "BDAY;VALUE=text:irgendwann", "BDAY:--1224", "BDAY:1980-01-01", "END:VCARD"}),
         {.fileAs = u"X"_s, .fullName = u"X"_s, .birthday = {0, 12, 24}}},
        {"an empty card", card({"BEGIN:VCARD", "VERSION:3.0", "END:VCARD"}), {}},
    };
    // Each case goes through onlyContact, so it also requires one contact and no skipped card.
    // This includes the card with nothing mapped, which must still yield an empty contact. Group
    // prefixes such as item1. do not stop a property from being mapped. Among birthdays the first
    // valid one counts: a text value is passed over, --1224 gives {0, 12, 24}, and the later full
    // date does not replace it.
    for (const auto& c : cases)
        EXPECT_EQ(onlyContact(c.text), c.expected) << c.what;
}

// Only the full name is compared, so these cases concern how bytes become lines and text. CR, LF,
// CRLF, CR CR LF and mixes of them all end a line. Blank lines are ignored, and a last line
// without a line end still counts. A line starting with a blank or tab continues the one before,
// with just that one character removed: "Jürgen" followed by a line of two blanks and "Weiß" gives
// a single blank between the words. Unfolding joins bytes before decoding, so folds inside
// parameters or inside a multi-byte character still come together.
TEST(VCardReader, readsTheEncodingsAndLineEndsProgramsWrite)
{
    const struct
    {
        const char* what;
        QByteArray text;
        QString fullName;
    } cases[] = {
        {"CRLF", "BEGIN:VCARD\r\nFN:Jürgen Weiß\r\nEND:VCARD\r\n", u"Jürgen Weiß"_s},
        {"LF", "BEGIN:VCARD\nFN:Jürgen Weiß\nEND:VCARD\n", u"Jürgen Weiß"_s},
        {"CR", "BEGIN:VCARD\rFN:Jürgen Weiß\rEND:VCARD\r", u"Jürgen Weiß"_s},
        {"CR CR LF", "BEGIN:VCARD\r\r\nFN:Jürgen Weiß\r\r\nEND:VCARD\r\r\n", u"Jürgen Weiß"_s},
        {"mixed", "BEGIN:VCARD\nFN:Jürgen Weiß\r\r\nEND:VCARD", u"Jürgen Weiß"_s},
        {"no line end after the last line", "BEGIN:VCARD\r\nFN:Jürgen Weiß\r\nEND:VCARD", u"Jürgen Weiß"_s},
        {"blank lines between", "\r\n\r\nBEGIN:VCARD\r\n\r\nFN:Jürgen Weiß\r\n\r\nEND:VCARD\r\n\r\n", u"Jürgen Weiß"_s},
        {"folded with a blank", "BEGIN:VCARD\r\nFN:Jürgen\r\n  Weiß\r\nEND:VCARD\r\n", u"Jürgen Weiß"_s},
        {"folded with a tab and LF", "BEGIN:VCARD\nFN:Jürgen W\n\teiß\nEND:VCARD\n", u"Jürgen Weiß"_s},
        {"folded several times", "BEGIN:VCARD\r\nF\r\n N:J\r\n ürg\r\n en Weiß\r\nEND:VCARD\r\n", u"Jürgen Weiß"_s},
        {"folded in the parameters", "BEGIN:VCARD\r\nFN;CHARSET=ISO-8\r\n 859-1:J\xfcrgen Wei\xdf\r\nEND:VCARD\r\n",
         u"Jürgen Weiß"_s},
        {"a fold that splits a UTF-8 character",
         "BEGIN:VCARD\r\nFN:J\xc3\r\n \xbcrgen Wei\xc3\r\n\t\x9f\r\nEND:VCARD\r\n", u"Jürgen Weiß"_s},
        {"quoted-printable UTF-8",
         "BEGIN:VCARD\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen Wei=C3=9F\r\nEND:VCARD\r\n",
         u"Jürgen Weiß"_s},
        {"quoted-printable written bare, lower-case hex",
         "BEGIN:VCARD\r\nFN;QUOTED-PRINTABLE;CHARSET=utf-8:J=c3=bcrgen Wei=c3=9f\r\nEND:VCARD\r\n", u"Jürgen Weiß"_s},
        {"quoted-printable soft line breaks",
         "BEGIN:VCARD\r\nFN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:J=C3=BCr=\r\ngen "
         "=\r\nWei=C3=\r\n=9F\r\nEND:VCARD\r\n",
         u"Jürgen Weiß"_s},
        {"quoted-printable soft line break with LF only",
         "BEGIN:VCARD\nFN;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen=\n Wei=C3=9F\nEND:VCARD\n", u"Jürgen Weiß"_s},
        {"quoted-printable with a stray equals sign",
         "BEGIN:VCARD\r\nFN;ENCODING=QUOTED-PRINTABLE:A=B =3D C\r\nEND:VCARD\r\n", u"A=B = C"_s},
        {"quoted-printable ISO-8859-1",
         "BEGIN:VCARD\r\nFN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:J=FCrgen Wei=DF\r\nEND:VCARD\r\n",
         u"Jürgen Weiß"_s},
        {"ISO-8859-1 as Windows-1252 writes it", "BEGIN:VCARD\r\nFN;CHARSET=ISO-8859-1:\x80 J\xfcrgen\r\nEND:VCARD\r\n",
         u"€ Jürgen"_s},
        {"Windows-1252", "BEGIN:VCARD\r\nFN;CHARSET=Windows-1252:\x84J\xfcrgen\x93\r\nEND:VCARD\r\n", u"„Jürgen“"_s},
        {"ISO-8859-15", "BEGIN:VCARD\r\nFN;CHARSET=ISO-8859-15:J\xfcrgen \xa4\r\nEND:VCARD\r\n", u"Jürgen €"_s},
        {"Shift_JIS, whose second bytes may be a backslash",
         "BEGIN:VCARD\r\nFN;CHARSET=Shift_JIS:\x83\x5c\x83\x74\x83\x67\x93\xfa\x96\x7b\r\nEND:VCARD\r\n",
         u"ソフト日本"_s},
        {"base64 text", "BEGIN:VCARD\r\nFN;ENCODING=BASE64;CHARSET=UTF-8:SsO8cmdlbiBXZWnDnw==\r\nEND:VCARD\r\n",
         u"Jürgen Weiß"_s},
        {"8-bit UTF-8 without a charset", "BEGIN:VCARD\r\nFN:J\xc3\xbcrgen Wei\xc3\x9f\r\nEND:VCARD\r\n",
         u"Jürgen Weiß"_s},
        {"8-bit Windows-1252 without a charset", "BEGIN:VCARD\r\nFN:J\xfcrgen Wei\xdf \x80\r\nEND:VCARD\r\n",
         u"Jürgen Weiß €"_s},
        {"invalid UTF-8 declared as UTF-8", "BEGIN:VCARD\r\nFN;CHARSET=UTF-8:J\xfcrgen\r\nEND:VCARD\r\n", u"Jürgen"_s},
        {"a truncated UTF-8 character", "BEGIN:VCARD\r\nFN:Caf\xc3\r\nEND:VCARD\r\n", u"CafÃ"_s},
        {"an unknown charset", "BEGIN:VCARD\r\nFN;CHARSET=X-KAPUTT:J\xc3\xbcrgen\r\nEND:VCARD\r\n", u"Jürgen"_s},
        {"a UTF-8 byte-order mark",
         "\xef\xbb\xbf"
         "BEGIN:VCARD\r\nFN:Jürgen Weiß\r\nEND:VCARD\r\n",
         u"Jürgen Weiß"_s},
        {"upper- and lower-case keywords", "begin:vcard\r\nfn:Jürgen Weiß\r\nEnd:VCard\r\n", u"Jürgen Weiß"_s},
    };
    // Charset rules these cases fix: a value without CHARSET is read as UTF-8 when it decodes as
    // UTF-8, and as Windows-1252 otherwise. ISO-8859-1 is read the Windows-1252 way. A value
    // declared UTF-8 that fails to decode, a truncated character ("Caf" plus a lead byte gives
    // "CafÃ") and an unknown charset all fall back the same way. Quoted-printable accepts
    // lower-case hex, soft line breaks and a bare parameter, and keeps an = that is not followed
    // by two hex digits. A Shift_JIS value must keep its 0x5C second bytes rather than lose them
    // as backslashes.
    for (const auto& c : cases)
        EXPECT_EQ(onlyContact(c.text).fullName, c.fullName) << c.what;
}

// Both byte orders, with and without a mark, must give the same contact, including a character
// outside the basic plane in FN, the salutation from N and the mobile from TEL.
TEST(VCardReader, readsUtf16WithAndWithoutByteOrderMark)
{
    const QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jürgen Weiß 😀\r\nN:Weiß;Jürgen;;Herr;\r\n"
                            "TEL;TYPE=CELL:0171 1\r\nEND:VCARD\r\n";
    const struct
    {
        QStringConverter::Encoding encoding;
        bool withMark;
    } cases[] = {
        {QStringConverter::Utf16LE, true},
        {QStringConverter::Utf16BE, true},
        {QStringConverter::Utf16LE, false},
        {QStringConverter::Utf16BE, false},
    };
    for (const auto& c : cases) {
        const VCardContact contact = onlyContact(utf16(text, c.encoding, c.withMark));
        // Streaming the encoding and the mark flag identifies which of the four variants failed.
        EXPECT_EQ(contact.fullName, u"Jürgen Weiß 😀"_s) << c.encoding << c.withMark;
        EXPECT_EQ(contact.salutation, u"Herr"_s);
        EXPECT_EQ(contact.mobile, u"0171 1"_s);
    }

    // A fold between the two halves of a character outside the basic plane,
    // and a quoted-printable value that names its own charset.
    QByteArray split =
        utf16("BEGIN:VCARD\r\nFN:Jürgen \xf0\x9f\x98\x80\r\nEND:VCARD\r\n", QStringConverter::Utf16LE, true);
    // Searches for the bytes 00 DE, which is how the low surrogate of this emoji begins in
    // little-endian order.
    const qsizetype lowHalf = split.indexOf(QByteArrayView("\x00\xde", 2));
    ASSERT_GT(lowHalf, 0);
    // An even offset means the match is one whole code unit, not the last byte of one unit
    // followed by the first byte of the next.
    ASSERT_EQ(lowHalf % 2, 0);
    // Inserts CR, LF and a blank, each as one little-endian unit, between the two halves of the
    // surrogate pair. This makes a fold that the reader must join before pairing the halves.
    split.insert(lowHalf, QByteArray("\r\0\n\0 \0", 6));
    EXPECT_EQ(onlyContact(split).fullName, u"Jürgen 😀"_s);

    // The FN value is quoted-printable, so its =FC escape is a byte decoded under the declared
    // ISO-8859-1. The N value is plain text that the UTF-16 decoding has already turned into
    // characters, so its charset must not be applied a second time.
    const QByteArray quoted = utf16("BEGIN:VCARD\r\nFN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:J=FCrgen\r\n"
                                    "N;CHARSET=ISO-8859-1:Weiß;Jürgen\r\nEND:VCARD\r\n",
                                    QStringConverter::Utf16LE, true);
    const VCardContact contact = onlyContact(quoted);
    EXPECT_EQ(contact.fullName, u"Jürgen"_s);
    EXPECT_EQ(contact.lastName, u"Weiß"_s) << "plain text of a UTF-16 file is already decoded";
}

// ANNIVERSARY also accepts a basic date-time with a zone offset, and the X-ANNIVERSARY,
// X-MS-ANNIVERSARY and X-EVOLUTION-ANNIVERSARY extensions are read too. X-ABDATE counts only when
// an X-ABLabel in the same group carries the anniversary label or the German word for it. Group
// names and labels are compared regardless of letter case, and the label may come before the date.
// A date without a group, or one whose label is in another group, is ignored. A valid ANNIVERSARY
// wins, an invalid one lets an extension fill in, and within one kind the first line counts.
TEST(VCardReader, findsTheAnniversaryInTheExtensionsProgramsWrite)
{
    const struct
    {
        const char* what;
        QByteArray lines;
        VCardDate expected;
    } cases[] = {
        {"ANNIVERSARY", "ANNIVERSARY:19940708T1430+0200", {1994, 7, 8}},
        {"X-ANNIVERSARY", "X-ANNIVERSARY:1994-07-08", {1994, 7, 8}},
        {"X-MS-ANNIVERSARY", "X-MS-ANNIVERSARY;VALUE=DATE:19940708", {1994, 7, 8}},
        {"X-EVOLUTION-ANNIVERSARY", "X-EVOLUTION-ANNIVERSARY:1994-07-08", {1994, 7, 8}},
        {"X-ABDATE labelled by Apple",
         "item1.X-ABDATE;type=pref:1994-07-08\r\nitem1.X-ABLabel:_$!<Anniversary>!$_",
         {1994, 7, 8}},
        {"X-ABDATE with the label first and in other letter case",
         "ITEM3.X-ABLABEL:_$!<anniversary>!$_\r\nitem3.x-abdate:--0708",
         {0, 7, 8}},
        {"X-ABDATE labelled in German", "item1.X-ABDATE:1994-07-08\r\nitem1.X-ABLabel:Hochzeitstag", {1994, 7, 8}},
        {"X-ABDATE with an Apple year left out",
         "item1.X-ABDATE;X-APPLE-OMIT-YEAR=1604:1604-07-08\r\nitem1.X-ABLabel:_$!<Anniversary>!$_",
         {0, 7, 8}},
        {"X-ABDATE labelled otherwise", "item1.X-ABDATE:1994-07-08\r\nitem1.X-ABLabel:_$!<Other>!$_", {}},
        {"X-ABDATE whose label belongs to another group",
         "item1.X-ABDATE:1994-07-08\r\nitem1.X-ABLabel:Eintritt\r\nitem2.X-ABLabel:_$!<Anniversary>!$_",
         {}},
        {"X-ABDATE without a group", "X-ABDATE:1994-07-08\r\nX-ABLabel:_$!<Anniversary>!$_", {}},
        {"ANNIVERSARY wins over the extensions",
         "item1.X-ABDATE:2001-01-01\r\nitem1.X-ABLabel:_$!<Anniversary>!$_\r\nX-MS-ANNIVERSARY:20020202\r\n"
         "ANNIVERSARY:2003-03-03",
         {2003, 3, 3}},
        {"an invalid ANNIVERSARY gives way to an extension",
         "ANNIVERSARY:bald\r\nX-ANNIVERSARY:2003-03-03",
         {2003, 3, 3}},
        {"the first of a kind", "X-ANNIVERSARY:2003-03-03\r\nX-ANNIVERSARY:2004-04-04", {2003, 3, 3}},
    };
    for (const auto& c : cases) {
        // A case may hold several lines joined by CRLF, so it is spliced in raw rather than passed
        // through card(). The VERSION and FN lines around it are the same for every case.
        const QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:X\r\n" + c.lines + "\r\nEND:VCARD\r\n";
        EXPECT_EQ(onlyContact(text).anniversary, c.expected) << c.what;
    }
}

// A date-time keeps only its date. The --MMDD and --MM-DD forms and the omitted-year parameter
// give year 0. A day that does not exist, such as April 31, or an empty value leaves the date
// empty.
TEST(VCardReader, readsDatesOfBirthdayAsWritten)
{
    const struct
    {
        const char* line;
        VCardDate expected;
    } cases[] = {
        {"BDAY:19850412", {1985, 4, 12}},
        {"BDAY;VALUE=date:1985-04-12", {1985, 4, 12}},
        {"BDAY:1985-04-12T10:00:00Z", {1985, 4, 12}},
        {"BDAY:--0412", {0, 4, 12}},
        {"BDAY:--04-12", {0, 4, 12}},
        {"BDAY;X-APPLE-OMIT-YEAR=1604:1604-04-12", {0, 4, 12}},
        {"BDAY:1985-04-31", {}},
        {"BDAY:", {}},
    };
    for (const auto& c : cases) {
        const QByteArray text = card({"BEGIN:VCARD", "FN:X", c.line, "END:VCARD"});
        EXPECT_EQ(onlyContact(text).birthday, c.expected) << c.line;
    }
}

TEST(VCardReader, anAgentCardBelongsToItsCard)
{
    // Version 2.1 writes the agent's card on the lines after "AGENT:"; the
    // card goes on after it.
    const QByteArray nested =
        card({"BEGIN:VCARD", "VERSION:2.1", "N:Chefin;Clara;;Frau;", "FN:Clara Chefin", "AGENT:", "BEGIN:VCARD",
              "VERSION:2.1", "FN:Sam Sekretär", "TEL;CELL:0171 2", "AGENT:", "BEGIN:VCARD", "FN:Vertretung",
              "TEL;WORK:0221 3", "END:VCARD", "END:VCARD", "TEL;CELL:0171 1", "END:VCARD"});
    // The outer card must run to its own END after both nested cards close. Its mobile is
    // therefore the TEL after the agents, 0171 1, not the agent's 0171 2.
    const VCardContact contact = onlyContact(nested);
    EXPECT_EQ(contact.fullName, u"Clara Chefin"_s);
    EXPECT_EQ(contact.salutation, u"Frau"_s);
    EXPECT_EQ(contact.mobile, u"0171 1"_s);
    // The doubly nested card's WORK number must not reach the outer card either.
    EXPECT_TRUE(contact.businessPhone.isEmpty());

    // Version 3.0 writes it as one escaped value.
    const QByteArray inline30 = card({"BEGIN:VCARD", "VERSION:3.0", "FN:Clara Chefin",
                                      "AGENT:BEGIN:VCARD\\nFN:Sam Sekretär\\nTEL;TYPE=CELL:0171 2\\nEND:VCARD\\n",
                                      "TEL;TYPE=CELL:0171 1", "END:VCARD"});
    // The escaped \n sequences of the 3.0 value hold a whole card, but it is not read as a
    // contact. The outer card stays the only one and keeps its own mobile.
    EXPECT_EQ(onlyContact(inline30).mobile, u"0171 1"_s);

    const QByteArray byUri = card({"BEGIN:VCARD", "FN:Clara Chefin", "AGENT;VALUE=uri:CID:sam@example.com", "END:VCARD",
                                   "BEGIN:VCARD", "FN:Sam", "END:VCARD"});
    // An agent given by URI has no card after it, so the following BEGIN:VCARD starts a second
    // contact rather than a nested one.
    EXPECT_EQ(VCardReader::read(byUri).size(), 2);
}

TEST(VCardReader, passesOverLargePhotosWhereverTheyStand)
{
    // 5 MB of base64, in the ways programs write it: folded (3.0), one long
    // line (4.0 writers that do not fold), and version 2.1's unindented lines
    // closed by an empty line.
    QByteArray photo(5 * 1024 * 1024, 'A');
    // A slash every 7 bytes keeps the data from being uniform. In the LOGO case each slash becomes
    // =CRLF, a quoted-printable soft break, which gives about 749,000 of them.
    for (qsizetype i = 0; i < photo.size(); i += 7)
        photo[i] = '/';
    QByteArray folded;
    QByteArray unindented;
    // Works in chunks of 74 bytes. The folded copy puts every chunk after the first on a new line
    // with one leading blank. The unindented copy ends each chunk with CRLF, and its property is
    // then closed by the extra empty line added below.
    for (qsizetype i = 0; i < photo.size(); i += 74) {
        folded += (i == 0 ? "" : "\r\n ") + photo.mid(i, 74);
        unindented += photo.mid(i, 74) + "\r\n";
    }
    // Every property is followed by a TEL line and a second card, so reading must resume exactly
    // where the large value ends. The data URI ends in LF only, and SOUND and KEY stand back to
    // back.
    const QByteArray photos[] = {
        "PHOTO;ENCODING=b;TYPE=JPEG:" + folded + "\r\n",
        "PHOTO:data:image/jpeg;base64," + photo + "\n",
        "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n" + unindented + "\r\n",
        "LOGO;ENCODING=QUOTED-PRINTABLE:" + QByteArray(photo).replace('/', "=\r\n") + "\r\n",
        "SOUND;ENCODING=b:" + folded + "\r\n" + "KEY;ENCODING=b:" + folded + "\r\n",
    };
    for (const QByteArray& property : photos) {
        const QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Mit Bild\r\n" + property
                                + "TEL;TYPE=CELL:0171 1\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:Danach\r\nEND:VCARD\r\n";
        int skipped = -1;
        const QList<VCardContact> contacts = VCardReader::read(text, &skipped);
        // ASSERT leaves the test at the first property read wrongly, since at(1) below would
        // otherwise be out of range. The start of the property shows which one failed.
        ASSERT_EQ(contacts.size(), 2) << property.left(40).toStdString();
        EXPECT_EQ(contacts.at(0).fullName, u"Mit Bild"_s);
        EXPECT_EQ(contacts.at(0).mobile, u"0171 1"_s) << "what follows the photo is read";
        EXPECT_EQ(contacts.at(1).fullName, u"Danach"_s);
        EXPECT_EQ(skipped, 0);
    }
}

TEST(VCardReader, aDamagedCardIsSkippedAloneAndTheOthersRead)
{
    // The cards in order: Eins is whole, Ohne Ende is cut off by the next BEGIN, Zwei is whole,
    // Kaputt has a zero byte in its TEL line, Drei is whole, then a stray END, a lone FN and a
    // calendar block sit outside any card, Vier is whole, and Abgeschnitten is cut off by the end
    // of input.
    const QByteArray text =
        card({"BEGIN:VCARD", "FN:Eins", "END:VCARD",
              // never ends: the next card begins
              "BEGIN:VCARD", "FN:Ohne Ende", "TEL;CELL:0171 9", "BEGIN:VCARD", "FN:Zwei", "END:VCARD",
              // binary zeros in a line
              "BEGIN:VCARD", "FN:Kaputt"})
        + QByteArray("TEL;CELL") + '\0' + ":0171 8\r\nEND:VCARD\r\n"
        + card({"BEGIN:VCARD", "FN:Drei", "END:VCARD", "END:VCARD", "FN:Außerhalb", "BEGIN:VCALENDAR", "END:VCALENDAR",
                "BEGIN:VCARD", "FN:Vier", "END:VCARD", "BEGIN:VCARD", "FN:Abgeschnitten"});
    int skipped = -1;
    const QList<VCardContact> contacts = VCardReader::read(text, &skipped);
    QStringList names;
    for (const VCardContact& contact : contacts)
        names << contact.fullName;
    EXPECT_EQ(names, (QStringList {u"Eins"_s, u"Zwei"_s, u"Drei"_s, u"Vier"_s}));
    // Three cards are skipped: Ohne Ende, Kaputt and Abgeschnitten. The stray END, the lone FN and
    // the calendar block are ignored without being counted.
    EXPECT_EQ(skipped, 3);
}

TEST(VCardReader, badInputGivesNoContactsAndNoCrash)
{
    QByteArray garbage(1024 * 1024, '\0');
    // A fixed seed makes the random bytes the same on every run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    for (char& byte : garbage)
        byte = static_cast<char>(random.bounded(256));
    // None of these is a card: nothing, blank lines, INI and CSV text, a calendar, random bytes,
    // and byte-order marks with nothing useful after them. Each must give an empty list.
    const QByteArray inputs[] = {
        QByteArray(),
        "\r\n\r\n",
        "[Allgemein]\nName=Müller\nTelefon: 0171 1\n",
        "Name;Telefon\nMüller;0171 1\n",
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Termin\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
        garbage,
        "\xff\xfe",
        "\xfe\xff\x00",
        "\xef\xbb\xbf",
    };
    for (const QByteArray& input : inputs)
        EXPECT_TRUE(VCardReader::read(input).isEmpty()) << input.left(30).toStdString();

    // Garbage inside a card is no property and leaves the card intact.
    QByteArray withGarbage = "BEGIN:VCARD\r\nFN:Mit M\xfcll\r\nX-MUELL:" + garbage;
    // Zero bytes become blanks because a zero byte in a line makes the card count as damaged, as
    // the previous test shows. Here the random lines must be passed over while the card itself is
    // kept.
    withGarbage.replace('\0', ' ');
    withGarbage += "\r\nEND:VCARD\r\n";
    const QList<VCardContact> contacts = VCardReader::read(withGarbage);
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts.at(0).fullName, u"Mit Müll"_s);
}

TEST(VCardReader, pathologicalInputStaysLinear)
{
    // Each input would take minutes with quadratic unfolding, pairing or
    // searching; read linearly they take milliseconds.
    constexpr int kMany = 500'000;
    // One N value folded 500,000 times, far longer than any real name.
    QByteArray manyFolds = "BEGIN:VCARD\r\nN:Falt;";
    // 500,000 soft breaks, each after an encoded two-byte character.
    QByteArray manySoftBreaks = "BEGIN:VCARD\r\nFN:Weich\r\nNOTE;ENCODING=QUOTED-PRINTABLE:";
    // On every tenth round a TEL line is added, 50,000 mobiles in all, of which only the first may
    // count.
    QByteArray manyLines = "BEGIN:VCARD\r\nFN:Lang\r\n";
    // Each round adds one quote and one equals sign to a single parameter value, so quotes open
    // and close 500,000 times before the colon.
    QByteArray manyQuotes = "BEGIN:VCARD\r\nFN:Quote\r\nX-Q;A=";
    // A property name of one million letters after X-.
    QByteArray longHead = "BEGIN:VCARD\r\nFN:Kopf\r\nX-";
    // 5,000 N lines, each naming a different unknown charset.
    QByteArray manyCharsets = "BEGIN:VCARD\r\nFN:Zeichen\r\n";
    // 5,000 X-ABDATE lines whose labels stand in the next group number, so no date finds a label
    // in its own group.
    QByteArray manyGroups = "BEGIN:VCARD\r\nFN:Gruppen\r\n";
    // 5,000 nested agent cards with only one END, so the outer card is never closed.
    QByteArray deepAgents = "BEGIN:VCARD\r\nFN:Agent\r\n";
    for (int i = 0; i < kMany; ++i) {
        manyFolds += "a\r\n ";
        manySoftBreaks += "=C3=BC=\r\n";
        manyQuotes += "\"=";
        longHead += "AB";
        if (i % 10 == 0)
            manyLines += "TEL;TYPE=CELL:0171 " + QByteArray::number(i) + "\r\n";
        if (i % 100 == 0) {
            manyCharsets += "N;CHARSET=X-" + QByteArray::number(i) + ":M\xfcller\r\n";
            manyGroups += "g" + QByteArray::number(i) + ".X-ABDATE:2001-01-01\r\ng" + QByteArray::number(i + 1)
                          + ".X-ABLabel:x\r\n";
            deepAgents += "AGENT:\r\nBEGIN:VCARD\r\n";
        }
    }
    const QByteArray inputs[] = {
        manyFolds + "\r\nFN:Falt\r\nEND:VCARD\r\n",
        manySoftBreaks + "\r\nEND:VCARD\r\n",
        manyLines + "END:VCARD\r\n",
        manyQuotes + ":x\r\nEND:VCARD\r\n",
        longHead + ":x\r\nEND:VCARD\r\n",
        manyCharsets + "END:VCARD\r\n",
        manyGroups + "END:VCARD\r\n",
        deepAgents + "END:VCARD\r\n",
    };
    // Kept in step with inputs. nullptr marks the agent input, which yields no contact to name.
    const char* names[] = {"Falt", "Weich", "Lang", "Quote", "Kopf", "Zeichen", "Gruppen", nullptr};
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        int skipped = -1;
        const QList<VCardContact> contacts = VCardReader::read(inputs[i], &skipped);
        if (!names[i]) {
            EXPECT_TRUE(contacts.isEmpty()) << "agent cards that never end leave their card open";
            // The open outer card, with everything nested in it, counts as one skipped card.
            EXPECT_EQ(skipped, 1);
            continue;
        }
        ASSERT_EQ(contacts.size(), 1) << names[i];
        EXPECT_EQ(contacts.at(0).fullName, QString::fromUtf8(names[i]));
    }
    // Reads again to inspect fields; the ASSERT in the loop has already made sure each input gives
    // one contact. The overlong N value is dropped whole, so even its family name Falt is not
    // taken.
    EXPECT_EQ(VCardReader::read(inputs[0]).at(0).lastName, QString())
        << "a name longer than any real one is passed over";
    // The first of the 50,000 mobiles is kept.
    EXPECT_EQ(VCardReader::read(inputs[2]).at(0).mobile, u"0171 0"_s);
    // Of the 5,000 N lines with unknown charsets the first counts, and the fallback decodes it to
    // Müller.
    EXPECT_EQ(VCardReader::read(inputs[5]).at(0).lastName, u"Müller"_s);
}

TEST(VCardReader, readsManyCardsOfAFileInOrder)
{
    QByteArray text;
    for (int i = 0; i < 1000; ++i)
        text += card({"BEGIN:VCARD", "VERSION:3.0", "FN:Kontakt", "END:VCARD"})
                    .replace("Kontakt", "K" + QByteArray::number(i));
    const QList<VCardContact> contacts = VCardReader::read(text);
    // ASSERT guards at(999) below.
    ASSERT_EQ(contacts.size(), 1000);
    EXPECT_EQ(contacts.at(0).fullName, u"K0"_s);
    EXPECT_EQ(contacts.at(999).fullName, u"K999"_s);
}

TEST(VCardReader, readsTheFixtureFilesOfTheThreeVersions)
{
    const QString dir = testDataDir() + u"/vcard/"_s;
    const struct
    {
        const char* file;
        // Contacts in file order. Comparing the whole QList checks the count and order as well as
        // each field.
        QList<VCardContact> expected;
    } cases[] = {
        {"phone-2.1-latin1.vcf",
         {{.fileAs = u"Jürgen Müller"_s,
           .salutation = u"Herr"_s,
           .fullName = u"Jürgen Müller"_s,
           .firstName = u"Jürgen"_s,
           .lastName = u"Müller"_s,
           .companyName = u"Bäckerei Müller & Söhne"_s,
           .mobile = u"+49 171 2345678"_s,
           .businessFax = u"0221/987654-99"_s,
           .homePhone = u"0221 12 34 56"_s,
           .businessPhone = u"0221/987654-0"_s,
           .birthday = {1972, 3, 15}},
          {.fileAs = u"Dr. Renate Weiß"_s,
           .salutation = u"Frau Dr."_s,
           .fullName = u"Dr. Renate Weiß"_s,
           .firstName = u"Renate"_s,
           .lastName = u"Weiß"_s,
           .mobile = u"0160 9876543"_s,
           .businessFax = u"089 4455667"_s,
           .anniversary = {1999, 6, 18}}}},
        {"carddav-3.0.vcf",
         {{.fileAs = u"Ayşe Özdemir-Schäfer"_s,
           .salutation = u"Frau"_s,
           .fullName = u"Ayşe Özdemir-Schäfer"_s,
           .firstName = u"Ayşe"_s,
           .lastName = u"Özdemir-Schäfer"_s,
           .companyName = u"Gärtnerhof Blütenzauber GmbH & Co. KG – Zweigniederlassung Köln-Müngersdorf"_s,
           .mobile = u"+49 (0)151 23456789"_s,
           .businessFax = u"+49 221 5566779"_s,
           .homePhone = u"0221 443322"_s,
           .businessPhone = u"+49 221 5566770"_s,
           .birthday = {0, 7, 23},
           .anniversary = {2011, 5, 21}}}},
        {"contact-4.0.vcf",
         {{.fileAs = u"Prof. Dr. Hans-Georg Brückner"_s,
           .salutation = u"Prof. Dr."_s,
           .fullName = u"Prof. Dr. Hans-Georg Brückner"_s,
           .firstName = u"Hans-Georg"_s,
           .lastName = u"Brückner"_s,
           .companyName = u"Universität Tavrin"_s,
           .mobile = u"+49-170-1112233"_s,
           .businessFax = u"+49-351-463-12300"_s,
           .homePhone = u"+49-351-8765432"_s,
           .businessPhone = u"+49-351-463-12345"_s,
           .birthday = {0, 4, 12},
           .anniversary = {1994, 7, 8}}}},
        {"windows-utf16.vcf",
         {{.fileAs = u"Björn Schröder"_s,
           .salutation = u"Herr"_s,
           .fullName = u"Björn Schröder"_s,
           .firstName = u"Björn"_s,
           .lastName = u"Schröder"_s,
           .companyName = u"Schröder Haustechnik e.K."_s,
           .mobile = u"0172 5554433"_s,
           .businessFax = u"05141 998878"_s,
           .homePhone = u"05141 112233"_s,
           .businessPhone = u"05141 998877"_s,
           .birthday = {1968, 11, 3},
           .anniversary = {2005, 5, 21}}}},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = readFile(dir + QString::fromUtf8(c.file));
        // An empty read fails here on its own, so a missing or unreadable fixture is not reported
        // as mismatched contacts.
        ASSERT_FALSE(bytes.isEmpty()) << c.file;
        int skipped = -1;
        EXPECT_EQ(VCardReader::read(bytes, &skipped), c.expected) << c.file;
        EXPECT_EQ(skipped, 0) << c.file;
    }
}
