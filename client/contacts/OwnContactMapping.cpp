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
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return {};
    if (date == QDate(1900, 1, 1) || date == QDate(1899, 12, 30))
        return {};
    return date;
}

ContactEntryPtr OwnContacts::entryFromRecord(const OwnContactRecord& contact)
{
    auto entry = std::make_shared<ContactEntry>();
    entry->ownContactId = contact.id;
    entry->fileAs = contact.fileAs;
    entry->fullName = contact.fileAs;
    entry->salutation = contact.salutation;
    entry->gender = genderFromSalutation(contact.salutation);
    entry->firstName = contact.firstName;
    entry->lastName = contact.lastName;
    entry->mobile = contact.mobile;
    entry->businessPhone = contact.businessPhone;
    entry->businessFax = contact.fax;
    entry->companyName = contact.companyName;
    entry->birthday = birthdayFromRecord(contact.birthday);
    entry->source = ContactSource::OwnContacts;
    return entry;
}

OwnContactRecord OwnContacts::recordFromEntry(const ContactEntry& entry)
{
    OwnContactRecord contact;
    contact.salutation = entry.salutation;
    contact.firstName = entry.firstName;
    contact.lastName = entry.lastName;
    contact.companyName = entry.companyName;
    contact.birthday = entry.birthday;
    contact.mobile = entry.mobile;
    contact.businessPhone = entry.businessPhone;
    contact.fax = entry.businessFax;
    contact.fileAs = entry.fileAs;
    return contact;
}
