/*
 * Reads one card file through VCardReader and turns each card into a shared ContactEntry. The
 * texts are copied field by field, the gender is derived from the salutation, and dates are kept
 * with or without their year. Every entry is marked as an Outlook-source contact.
 */
#include "contacts/store/CardFile.h"

#include "base/NumberRules.h"
#include "contacts/vcard/VCardReader.h"

#include <QFile>

namespace {

// A card file with a large photo stays far below this; anything larger is
// no card file.
constexpr qint64 kMaxCardFileBytes = 32 * 1024 * 1024;

// A card date without a year keeps only its month and day; an invalid date gives an empty
// ContactDate.
ContactDate contactDate(const VCardDate& date)
{
    if (!date.isValid())
        return {};
    return date.hasYear() ? ContactDate(date.toDate()) : ContactDate::withoutYear(date.month, date.day);
}

} // namespace

ContactEntryPtr entryFromCard(const VCardContact& card)
{
    auto entry = std::make_shared<ContactEntry>();
    ContactEntry::Texts texts;
    texts[ContactEntry::Text::FileAs] = card.fileAs;
    texts[ContactEntry::Text::Salutation] = card.salutation;
    texts[ContactEntry::Text::FullName] = card.fullName;
    texts[ContactEntry::Text::FirstName] = card.firstName;
    texts[ContactEntry::Text::LastName] = card.lastName;
    texts[ContactEntry::Text::Mobile] = card.mobile;
    texts[ContactEntry::Text::BusinessFax] = card.businessFax;
    texts[ContactEntry::Text::HomePhone] = card.homePhone;
    texts[ContactEntry::Text::BusinessPhone] = card.businessPhone;
    texts[ContactEntry::Text::CompanyName] = card.companyName;
    entry->setTexts(texts);
    // The gender is not read from the card but derived from its salutation text.
    entry->gender = genderFromSalutation(card.salutation);
    entry->birthday = contactDate(card.birthday);
    entry->anniversary = contactDate(card.anniversary);
    // Every card entry gets the Outlook source, whichever store it came from.
    entry->source = ContactSource::Outlook;
    return entry;
}

QList<ContactEntryPtr> readCardFile(const QString& path)
{
    QList<ContactEntryPtr> entries;
    QFile file(path);
    // The size check comes before the open. A missing file is refused by the failed open, and
    // either case returns an empty list.
    if (file.size() > kMaxCardFileBytes || !file.open(QIODevice::ReadOnly))
        return entries;
    for (const VCardContact& card : VCardReader::read(file.readAll()))
        entries.append(entryFromCard(card));
    return entries;
}
