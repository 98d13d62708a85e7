/*
 * Maps imported address book data onto OwnContactRecord fields. layoutOf and columnsOf classify a
 * CSV header by its lower-cased titles, either known names or numbered "phone N - type/value"
 * pairs. fromCsvRow and fromCard feed the values to a Builder, which keeps the first value for
 * each field and records the rest as notKept lines. Builder::finish derives fileAs, cuts each
 * field to its column length and lists the fields it cut. parseDate reads birthdays in German,
 * English and ISO form.
 */
#include "transfer/ContactImportMapping.h"

#include "base/NumberRules.h"
#include "contacts/ContactDate.h"
#include "contacts/vcard/VCardContact.h"
#include "database/ColumnLengths.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

enum class Field { Salutation, FirstName, LastName, Company, Mobile, BusinessPhone, Fax, Birthday, DisplayName };

// Header names compared in lower case.
const QHash<QString, Field>& knownColumns()
{
    // Keys are lower case because every lookup lower-cases the title first; several names from
    // different exports lead to the same field.
    static const QHash<QString, Field> columns {
        {u"anrede"_s, Field::Salutation},
        {u"title"_s, Field::Salutation},
        {u"name prefix"_s, Field::Salutation},
        {u"vorname"_s, Field::FirstName},
        {u"first name"_s, Field::FirstName},
        {u"given name"_s, Field::FirstName},
        {u"nachname"_s, Field::LastName},
        {u"last name"_s, Field::LastName},
        {u"family name"_s, Field::LastName},
        {u"firma"_s, Field::Company},
        {u"company"_s, Field::Company},
        {u"organization"_s, Field::Company},
        {u"organization 1 - name"_s, Field::Company},
        {u"organization name"_s, Field::Company},
        {u"mobiltelefon"_s, Field::Mobile},
        {u"mobile phone"_s, Field::Mobile},
        {u"mobile number"_s, Field::Mobile},
        {u"telefon geschäftlich"_s, Field::BusinessPhone},
        {u"business phone"_s, Field::BusinessPhone},
        {u"work phone"_s, Field::BusinessPhone},
        {u"fax geschäftlich"_s, Field::Fax},
        {u"business fax"_s, Field::Fax},
        {u"fax number"_s, Field::Fax},
        {u"geburtstag"_s, Field::Birthday},
        {u"birthday"_s, Field::Birthday},
        {u"display name"_s, Field::DisplayName},
        {u"name"_s, Field::DisplayName},
        {u"speichern unter"_s, Field::DisplayName},
    };
    return columns;
}

// "Phone 1 - Type" / "Phone 1 - Value" of the web mail export.
const QRegularExpression& phonePairColumn()
{
    // Matched against lower-cased titles, so "Phone 2 - Value" captures 2 and "value".
    static const QRegularExpression pattern(u"^phone (\\d+) - (type|value)$"_s);
    return pattern;
}

// Several values in one field of the web mail export.
const QString kValueJoin = u" ::: "_s;

// As the external store reads a card's numbers.
QString cleanNumber(const QString& number)
{
    return stripCallerIdCodes(number).trimmed();
}

// The address dialog's fields, and the preview's lines, hold one line.
QString oneLine(const QString& text)
{
    // Other line breaks, with the whitespace around them, become one blank: "Main St\r\n  Apt 2"
    // becomes "Main St Apt 2".
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text.trimmed();
    static const QRegularExpression lineBreaks(u"\\s*[\\r\\n]+\\s*"_s);
    return QString(text).replace(lineBreaks, u" "_s).trimmed();
}

bool isNoDate(const QString& text)
{
    // The office suite's "no date", in its German and its English form.
    return text.isEmpty() || text == u"0.0.00"_s || text == u"0/0/00"_s;
}

class Builder
{
public:
    // The first value of a field wins; any further one is reported.
    void offer(Field field, const QString& label, const QString& rawValue)
    {
        // "a ::: ::: b" becomes ["a", "b"] once each part is made one line and the empty ones are
        // removed.
        QStringList values = rawValue.split(kValueJoin);
        for (QString& value : values)
            value = oneLine(value);
        values.removeAll(QString());
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QString& value = values.at(i);
            if (field == Field::Birthday) {
                // Each birthday value is tried on its own; the first valid one is kept.
                offerBirthday(label, value);
                continue;
            }
            QString* slot = slotOf(field);
            // Only the first of the joined values can fill the slot, and only if an earlier column
            // left it empty. Every other value is reported.
            if (slot->isEmpty() && i == 0)
                *slot = isNumber(field) ? cleanNumber(value) : value;
            else
                notKept(label, value);
        }
    }

    void offerBirthday(const QString& label, const QString& value)
    {
        // "No date" texts are dropped silently; they are neither kept nor reported.
        if (isNoDate(value))
            return;
        const std::optional<ContactDate> date = ContactImportMapping::parseDate(value);
        // An unreadable date, or a second valid one, is reported.
        if (date && !m_birthday.isValid())
            m_birthday = *date;
        else
            notKept(label, value);
    }

    void notKept(const QString& label, const QString& value)
    {
        const QString text = oneLine(value);
        // Empty and "no date" texts are never reported, so callers can pass empty values freely.
        if (!isNoDate(text))
            m_contact.notKept << label + u": "_s + text;
    }

    ImportedContact finish()
    {
        OwnContactRecord& r = m_contact.record;
        r.salutation = m_salutation;
        r.firstName = m_firstName;
        r.lastName = m_lastName;
        r.companyName = m_company;
        r.mobile = m_mobile;
        r.businessPhone = m_businessPhone;
        r.fax = m_fax;
        r.birthday = m_birthday.storedDate();
        // A display name that was offered wins; otherwise the name is formed from the names and
        // the company.
        r.fileAs = m_displayName.isEmpty() ? ContactImportMapping::formFileAs(r.lastName, r.firstName, r.companyName)
                                           : m_displayName;
        // Each field's column name in "kontakte" gives its length limit; the German label names it
        // in the cut list.
        const struct
        {
            QString* value;
            const char16_t* column;
            const char16_t* label;
        } columns[] = {
            {&r.salutation, u"title", u"Anrede"},
            {&r.firstName, u"firstname", u"Vorname"},
            {&r.lastName, u"lastname", u"Nachname"},
            {&r.companyName, u"companyname", u"Firma"},
            {&r.mobile, u"phone", u"Mobil"},
            {&r.businessPhone, u"telefon", u"Festnetz"},
            {&r.fax, u"telefax", u"Fax"},
            {&r.fileAs, u"fileas", u"Speichern unter"},
        };
        for (const auto& column : columns) {
            const QString cut =
                ColumnLengths::cut(*column.value,
                                   ColumnLengths::of(u"kontakte"_s, QStringView(column.column).toString()));
            // A value longer than its column is shortened in the record, and its label is added to
            // `cut`.
            if (cut != *column.value) {
                *column.value = cut;
                m_contact.cut << QStringView(column.label).toString();
            }
        }
        return m_contact;
    }

private:
    static bool isNumber(Field field)
    {
        return field == Field::Mobile || field == Field::BusinessPhone || field == Field::Fax;
    }

    // Birthday never reaches here from offer, and DisplayName falls through to m_displayName.
    QString* slotOf(Field field)
    {
        switch (field) {
        case Field::Salutation:
            return &m_salutation;
        case Field::FirstName:
            return &m_firstName;
        case Field::LastName:
            return &m_lastName;
        case Field::Company:
            return &m_company;
        case Field::Mobile:
            return &m_mobile;
        case Field::BusinessPhone:
            return &m_businessPhone;
        case Field::Fax:
            return &m_fax;
        case Field::DisplayName:
        case Field::Birthday:
            break;
        }
        return &m_displayName;
    }

    ImportedContact m_contact;
    QString m_salutation;
    QString m_firstName;
    QString m_lastName;
    QString m_company;
    QString m_mobile;
    QString m_businessPhone;
    QString m_fax;
    QString m_displayName;
    ContactDate m_birthday;
};

} // namespace

namespace ContactImportMapping {

std::optional<Layout> layoutOf(const QStringList& header)
{
    QStringList names;
    for (const QString& name : header)
        names << name.toLower();
    const auto has = [&names](const char16_t* name) { return names.contains(QStringView(name).toString()); };
    bool known = false;
    // At least one recognised title is needed; otherwise the header is not taken for an address
    // book.
    for (const QString& name : names)
        known |= knownColumns().contains(name) || phonePairColumn().match(name).hasMatch();
    if (!known)
        return std::nullopt;
    // The order of the checks decides: a header with both "Vorname" and "Given Name" counts as
    // OfficeGerman. A recognised header that matches none of these checks is OfficeEnglish.
    if (has(u"vorname") || has(u"nachname") || has(u"anrede") || has(u"firma"))
        return Layout::OfficeGerman;
    if (has(u"given name") || has(u"family name") || has(u"phone 1 - value"))
        return Layout::WebMail;
    if (has(u"display name") || has(u"mobile number") || has(u"work phone"))
        return Layout::MailClient;
    return Layout::OfficeEnglish;
}

QString layoutName(Layout layout)
{
    switch (layout) {
    case Layout::OfficeGerman:
        return u"Office-Export (deutsch)"_s;
    case Layout::OfficeEnglish:
        return u"Office-Export (englisch)"_s;
    case Layout::WebMail:
        return u"Web-Mail-Export"_s;
    case Layout::MailClient:
        return u"Adressbuch eines Mail-Programms"_s;
    }
    // Reached only for a value outside the enum.
    return {};
}

QList<CsvColumn> columnsOf(const QStringList& header)
{
    QList<CsvColumn> columns;
    columns.reserve(header.size());
    // One entry per title, at the same index as the row's cells; a title that is not recognised
    // keeps CsvColumn's defaults.
    for (const QString& title : header) {
        CsvColumn column;
        column.name = title;
        const QString name = title.toLower();
        if (const auto known = knownColumns().constFind(name); known != knownColumns().cend()) {
            column.kind = CsvColumn::Kind::Known;
            // The field is stored as an int and cast back in fromCsvRow.
            column.field = static_cast<int>(*known);
        } else if (const QRegularExpressionMatch pair = phonePairColumn().match(name); pair.hasMatch()) {
            column.kind = pair.captured(2) == u"type" ? CsvColumn::Kind::PhoneType : CsvColumn::Kind::PhoneValue;
            column.phone = pair.captured(1).toInt();
        }
        columns.append(column);
    }
    return columns;
}

ImportedContact fromCsvRow(const QList<CsvColumn>& columns, const QStringList& row)
{
    Builder builder;
    struct PhonePair
    {
        QString type;
        QString value;
    };
    QMap<int, PhonePair> phones;
    // Cells past the shorter of header and row are ignored, and blank cells are skipped.
    for (qsizetype i = 0; i < columns.size() && i < row.size(); ++i) {
        const QString& value = row.at(i);
        if (value.trimmed().isEmpty())
            continue;
        const CsvColumn& column = columns.at(i);
        switch (column.kind) {
        case CsvColumn::Kind::Known:
            builder.offer(static_cast<Field>(column.field), column.name, value);
            break;
        case CsvColumn::Kind::PhoneType:
            // The type and the value of a pair come from separate columns and are joined here by
            // the phone's number.
            phones[column.phone].type = value.trimmed();
            break;
        case CsvColumn::Kind::PhoneValue:
            phones[column.phone].value = value.trimmed();
            break;
        case CsvColumn::Kind::Other:
            builder.notKept(column.name, value);
            break;
        }
    }
    // The map is ordered by phone number, so Phone 1 is offered before Phone 2, and the first
    // mobile wins the slot.
    for (auto it = phones.cbegin(); it != phones.cend(); ++it) {
        // A starred type marks the preferred number; it is the same kind.
        QString type = it->type.toLower();
        // "* Mobile" becomes "mobile". The label keeps the type as written: "Phone 1 (* Mobile)".
        type.remove(u'*');
        type = type.trimmed();
        const QString label = u"Phone %1 (%2)"_s.arg(it.key()).arg(it->type);
        // Only mobile, work and work fax have fields; home and other types are reported.
        if (type == u"mobile")
            builder.offer(Field::Mobile, label, it->value);
        else if (type == u"work")
            builder.offer(Field::BusinessPhone, label, it->value);
        else if (type == u"work fax")
            builder.offer(Field::Fax, label, it->value);
        else
            builder.notKept(label, it->value);
    }
    return builder.finish();
}

ImportedContact fromCard(const VCardContact& card)
{
    Builder builder;
    builder.offer(Field::Salutation, u"Anrede"_s, card.salutation);
    builder.offer(Field::FirstName, u"Vorname"_s, card.firstName);
    builder.offer(Field::LastName, u"Nachname"_s, card.lastName);
    builder.offer(Field::Company, u"Firma"_s, card.companyName);
    builder.offer(Field::Mobile, u"Mobil"_s, card.mobile);
    builder.offer(Field::BusinessPhone, u"Festnetz"_s, card.businessPhone);
    builder.offer(Field::Fax, u"Fax"_s, card.businessFax);
    // The card's save-as text, when present, is used as fileAs instead of the formed one.
    builder.offer(Field::DisplayName, u"Speichern unter"_s, card.fileAs);
    // The home phone has no field, so a non-empty one is always reported.
    builder.notKept(u"Telefon privat"_s, card.homePhone);
    const auto contactDate = [](const VCardDate& date) {
        if (!date.isValid())
            return ContactDate();
        // A card date without a year keeps its month and day through ContactDate::withoutYear.
        return date.hasYear() ? ContactDate(date.toDate()) : ContactDate::withoutYear(date.month, date.day);
    };
    if (const ContactDate birthday = contactDate(card.birthday); birthday.isValid())
        builder.offer(Field::Birthday, u"Geburtstag"_s, birthday.toText());
    if (const ContactDate anniversary = contactDate(card.anniversary); anniversary.isValid())
        builder.notKept(u"Jahrestag"_s, anniversary.toText());
    return builder.finish();
}

QString formFileAs(const QString& lastName, const QString& firstName, const QString& companyName)
{
    const QString last = lastName.trimmed();
    const QString first = firstName.trimmed();
    // Both names present give "Last, First". One present gives that name, trimmed. Neither gives
    // the trimmed company, which may be empty.
    if (!last.isEmpty() && !first.isEmpty())
        return lastName + u", "_s + firstName;
    if (!last.isEmpty() || !first.isEmpty())
        return last.isEmpty() ? first : last;
    return companyName.trimmed();
}

std::optional<ContactDate> parseDate(const QString& rawText)
{
    const QString text = rawText.trimmed();
    // A "no date" text gives an empty ContactDate, not nullopt, so callers can tell "no birthday"
    // from "unreadable".
    if (isNoDate(text))
        return ContactDate();
    // German day.month. with an optional two- or four-digit year ("5.3." has none), English
    // month/day/four-digit year, or ISO with "-" in place of a missing year ("--03-05").
    static const QRegularExpression german(u"^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})?$"_s);
    static const QRegularExpression english(u"^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"_s);
    static const QRegularExpression iso(u"^(\\d{4}|-)-(\\d{2})-(\\d{2})$"_s);
    int day = 0;
    int month = 0;
    int year = 0;
    if (const QRegularExpressionMatch m = german.match(text); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        // With no year captured, the empty text converts to 0, which means a date without a year
        // below.
        year = m.captured(3).toInt();
        // Two digits: the latest such year that is not in the future.
        if (m.captured(3).size() == 2) {
            const int thisYear = QDate::currentDate().year();
            year += 2000;
            if (year > thisYear)
                year -= 100;
        }
    } else if (const QRegularExpressionMatch e = english.match(text); e.hasMatch()) {
        month = e.captured(1).toInt();
        day = e.captured(2).toInt();
        year = e.captured(3).toInt();
    } else if (const QRegularExpressionMatch i = iso.match(text); i.hasMatch()) {
        year = i.captured(1) == u"-" ? 0 : i.captured(1).toInt();
        month = i.captured(2).toInt();
        day = i.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    // An impossible day or month, such as 31.2., gives an invalid date and so nullopt.
    const ContactDate date = year == 0 ? ContactDate::withoutYear(month, day) : ContactDate(QDate(year, month, day));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace ContactImportMapping
