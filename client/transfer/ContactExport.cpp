#include "transfer/ContactExport.h"

#include "contacts/ContactDate.h"
#include "contacts/OwnContacts.h"

using namespace Qt::StringLiterals;

namespace {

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
    const QByteArray bytes = line.toUtf8();
    qsizetype start = 0;
    qsizetype limit = 75;
    while (bytes.size() - start > limit) {
        qsizetype end = start + limit;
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
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

namespace ContactExport {

QByteArray toVCard(const QList<OwnContactRecord>& contacts)
{
    QByteArray out;
    for (const OwnContactRecord& c : contacts) {
        appendLine(out, u"BEGIN:VCARD"_s);
        appendLine(out, u"VERSION:4.0"_s);
        appendLine(out, u"FN:"_s + escapeVCard(c.fileAs));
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
        const QString date = birthday.isValid() ? birthday.toText() : u"0.0.00"_s;
        fields.clear();
        for (const QString& value :
             {c.salutation, c.firstName, c.lastName, c.companyName, c.businessPhone, c.fax, c.mobile, date, c.fileAs})
            fields << csvField(value);
        lines << fields.join(u';');
    }
    return "\xEF\xBB\xBF" + (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
}

} // namespace ContactExport
