#include "contacts/store/CardFile.h"

#include "base/NumberRules.h"
#include "contacts/vcard/VCardReader.h"

#include <QFile>

namespace {

// A card file with a large photo stays far below this; anything larger is
// no card file.
constexpr qint64 kMaxCardFileBytes = 32 * 1024 * 1024;

} // namespace

ContactEntryPtr entryFromCard(const VCardContact& card)
{
    auto entry = std::make_shared<ContactEntry>();
    entry->fileAs = card.fileAs;
    entry->salutation = card.salutation;
    entry->gender = genderFromSalutation(card.salutation);
    entry->fullName = card.fullName;
    entry->firstName = card.firstName;
    entry->lastName = card.lastName;
    entry->mobile = card.mobile;
    entry->businessFax = card.businessFax;
    entry->homePhone = card.homePhone;
    entry->businessPhone = card.businessPhone;
    entry->companyName = card.companyName;
    entry->birthday = card.birthday.toDate();
    entry->anniversary = card.anniversary.toDate();
    entry->source = ContactSource::Outlook;
    return entry;
}

QList<ContactEntryPtr> readCardFile(const QString& path)
{
    QList<ContactEntryPtr> entries;
    QFile file(path);
    if (file.size() > kMaxCardFileBytes || !file.open(QIODevice::ReadOnly))
        return entries;
    for (const VCardContact& card : VCardReader::read(file.readAll()))
        entries.append(entryFromCard(card));
    return entries;
}
