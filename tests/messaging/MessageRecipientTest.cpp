/*
 * Checks that MessageRecipient::of turns a contact entry into a recipient for one compose mode.
 * For SMS it takes the mobile number and for fax the business fax, and the name is the entry's
 * save-as name in every case. The placeholder fields (first and last name, salutation and gender)
 * are carried over unchanged. Numbers from the external store are reduced to the gateway's form,
 * while numbers from other sources stay as written.
 */
#include "messaging/MessageRecipient.h"

#include "common/QtPrinters.h"
#include "contacts/ContactEntry.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fills the full name and the other phone and fax fields with values that no case expects, so a
// test fails if of() reads the wrong field or uses the full name instead of the save-as name.
ContactEntry contact(const QString& fileAs, const QString& mobile, const QString& fax,
                     ContactSource source = ContactSource::OwnContacts)
{
    ContactEntry entry;
    entry.source = source;
    entry.setFileAs(fileAs);
    entry.setFullName(u"nicht verwendet"_s);
    entry.setMobile(mobile);
    entry.setBusinessFax(fax);
    entry.setBusinessPhone(u"030 9"_s);
    entry.setHomePhone(u"030 8"_s);
    entry.setHomeFax(u"030 7"_s);
    return entry;
}

} // namespace

TEST(MessageRecipient, takesTheNumberOfTheModeAndTheSaveAsName)
{
    // The store cases show how store numbers are reduced. In "+49 (0)171 123-45 67" the spaces,
    // hyphens and the bracketed 0 go and the plus stays. In "(0611) 12.34/5" the brackets, dot and
    // slash go but the 0 inside the brackets stays. In "*31#0171 5" the prefix before the hash is
    // dropped.
    const struct
    {
        const char* what;
        ContactEntry entry;
        ComposeMode mode;
        QString number;
    } cases[] = {
        {"SMS: the mobile number", contact(u"Adler, Anna"_s, u"0171 1"_s, u"0611 1"_s), ComposeMode::Sms, u"0171 1"_s},
        {"fax: the business fax", contact(u"Adler, Anna"_s, u"0171 1"_s, u"0611 1"_s), ComposeMode::Fax, u"0611 1"_s},
        {"SMS without a mobile number", contact(u"Bauer"_s, {}, u"0611 2"_s), ComposeMode::Sms, {}},
        {"fax without a business fax", contact(u"Bauer"_s, u"0171 2"_s, {}), ComposeMode::Fax, {}},
        // The external store's numbers as people write them go out in the
        // form the gateway takes; typed and saved numbers as they stand.
        {"store: SMS", contact(u"C"_s, u"+49 (0)171 123-45 67"_s, {}, ContactSource::Outlook), ComposeMode::Sms,
         u"+491711234567"_s},
        {"store: fax", contact(u"C"_s, {}, u"(0611) 12.34/5"_s, ContactSource::Outlook), ComposeMode::Fax,
         u"061112345"_s},
        {"store: caller-ID code", contact(u"C"_s, u"*31#0171 5"_s, {}, ContactSource::Outlook), ComposeMode::Sms,
         u"01715"_s},
        {"typed", contact(u"0171 1"_s, u"0171 1"_s, {}, ContactSource::Unknown), ComposeMode::Sms, u"0171 1"_s},
    };
    // The name is checked even in the cases without a matching number, where the number is empty
    // but the save-as name still comes through.
    for (const auto& c : cases) {
        const MessageRecipient recipient = MessageRecipient::of(c.entry, c.mode);
        EXPECT_EQ(recipient.number, c.number) << c.what;
        EXPECT_EQ(recipient.name, c.entry.fileAs()) << c.what;
    }
}

TEST(MessageRecipient, carriesWhatThePlaceholdersAreFilledWith)
{
    // Sets the fields the helper leaves out; the SMS mode chosen below has no part in them.
    ContactEntry entry = contact(u"Maier, Eva"_s, u"0171 3"_s, {});
    entry.setFirstName(u"Eva"_s);
    entry.setLastName(u"Maier"_s);
    entry.setSalutation(u"Frau"_s);
    entry.gender = Gender::Female;

    const MessageRecipient recipient = MessageRecipient::of(entry, ComposeMode::Sms);
    EXPECT_EQ(recipient.firstName, u"Eva"_s);
    EXPECT_EQ(recipient.lastName, u"Maier"_s);
    EXPECT_EQ(recipient.salutation, u"Frau"_s);
    EXPECT_EQ(recipient.gender, Gender::Female);

    // A typed number has no names and counts as a man, as its entry does.
    const MessageRecipient typed = MessageRecipient::of(ContactEntry(), ComposeMode::Sms);
    EXPECT_TRUE(typed.firstName.isEmpty());
    EXPECT_TRUE(typed.lastName.isEmpty());
    EXPECT_TRUE(typed.salutation.isEmpty());
    EXPECT_EQ(typed.gender, Gender::Male);
}
