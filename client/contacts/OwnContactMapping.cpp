// The mapping between rows of kontakte and contact entries, apart from the
// tree code, so that programs without a contact tree (the command line) can
// use it without taking in the tree's view classes.
#include "base/NumberRules.h"
#include "contacts/OwnContacts.h"

using namespace Qt::StringLiterals;

QDate OwnContacts::birthdayFromText(const QString& text, const QDate& date)
{
    // trimmed() would keep control characters below the blank.
    QString cleaned = text;
    while (!cleaned.isEmpty() && cleaned.front() <= u' ')
        cleaned.remove(0, 1);
    while (!cleaned.isEmpty() && cleaned.back() <= u' ')
        cleaned.chop(1);
    if (cleaned.size() != 10 || cleaned == u"01.01.1900"_s)
        return {};
    // The zero of the stored dates stands for none.
    if (date == QDate(1899, 12, 30))
        return {};
    return date;
}

QDate OwnContacts::birthdayFromRecord(const QDate& date)
{
    // The same rule as for the text form: only a ten-character date counts,
    // and neither 01.01.1900 nor the zero date is a birthday.
    static const QDate first(1, 1, 1);
    static const QDate last(9999, 12, 31);
    static const QDate untouched(1900, 1, 1);
    static const QDate zero(1899, 12, 30);
    if (!date.isValid() || date < first || date > last || date == untouched || date == zero)
        return {};
    return date;
}

ContactEntryPtr OwnContacts::entryFromRow(const OwnContactRow& row)
{
    using Text = ContactEntry::Text;
    ContactEntry::Texts texts;
    texts[Text::FileAs] = row.fileAs();
    texts[Text::FullName] = texts[Text::FileAs];
    texts[Text::Salutation] = row.salutation();
    texts[Text::FirstName] = row.firstName();
    texts[Text::LastName] = row.lastName();
    texts[Text::CompanyName] = row.companyName();
    texts[Text::Mobile] = row.mobile();
    texts[Text::BusinessPhone] = row.businessPhone();
    texts[Text::BusinessFax] = row.fax();

    auto entry = std::make_shared<ContactEntry>();
    entry->setTexts(texts);
    entry->ownContactId = row.id();
    entry->gender = genderFromSalutation(texts[Text::Salutation]);
    entry->birthday = ContactDate(birthdayFromRecord(row.birthday()));
    entry->source = ContactSource::OwnContacts;
    return entry;
}

OwnContactRecord OwnContacts::recordFromEntry(const ContactEntry& entry)
{
    OwnContactRecord contact;
    contact.salutation = entry.salutation().toString();
    contact.firstName = entry.firstName().toString();
    contact.lastName = entry.lastName().toString();
    contact.companyName = entry.companyName().toString();
    // Without a year it is stored in the year that reads back as none.
    contact.birthday = entry.birthday.storedDate();
    contact.mobile = entry.mobile().toString();
    contact.businessPhone = entry.businessPhone().toString();
    contact.fax = entry.businessFax().toString();
    contact.fileAs = entry.fileAs().toString();
    return contact;
}
