/*
 * Checks the display text and the tooltip the tree gives a node. For a folder both are its name,
 * with the item count appended only when the node shows counts and the count is above zero. For a
 * contact the display text is its fileas value and the tooltip lists labelled values line by line,
 * skipping empty ones except the name.
 */
#include "contacts/ContactTreeText.h"

#include "common/ContactNodeFixtures.h"
#include "common/QtPrinters.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

TEST(ContactTreeText, aFolderNamesItsCountOnlyWhenItShowsOneAndHoldsContacts)
{
    // The count word is not made singular: a count of 1 still reads Einträge, and a count of 0
    // drops the suffix.
    const struct
    {
        bool showsItemCount;
        int itemCount;
        const char* text;
    } cases[] = {
        {true, 3, "Kunden (3 Einträge)"},
        {true, 1, "Kunden (1 Einträge)"},
        {true, 0, "Kunden"},
        {false, 3, "Kunden"},
    };
    // A fresh node each round keeps one case's settings from reaching the next.
    for (const auto& c : cases) {
        ContactNode folder;
        folder.entry = folderEntry(u"Kunden"_s, ContactSource::Outlook);
        folder.showsItemCount = c.showsItemCount;
        folder.itemCount = c.itemCount;
        EXPECT_EQ(ContactTreeText::displayText(folder), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(ContactTreeText::toolTip(folder), QString::fromUtf8(c.text)) << "a folder's hint is its text";
    }
    // A node without an entry gives empty text for both.
    EXPECT_TRUE(ContactTreeText::displayText(ContactNode()).isEmpty());
    EXPECT_TRUE(ContactTreeText::toolTip(ContactNode()).isEmpty());
}

TEST(ContactTreeText, aContactShowsItsSaveAsNameAndListsOnlyFilledValuesInItsHint)
{
    // Each case fills an entry whose full name was cleared first and states the tooltip it should
    // give; the display text stays the fileas in every case.
    struct Case
    {
        const char* what;
        std::function<void(ContactEntry&)> fill;
        const char* expected;
    };
    const Case cases[] = {
        {"name only", [](ContactEntry& e) { e.setFullName(u"Max Muster"_s); }, "Name: Max Muster"},
        {"empty name still has its line", [](ContactEntry&) {}, "Name: "},
        {"all values",
         [](ContactEntry& e) {
             e.setFullName(u"Max Muster"_s);
             e.setCompanyName(u"ACME"_s);
             e.setMobile(u"0171 1"_s);
             e.setBusinessFax(u"0301"_s);
             // Dates show as dd.MM.yyyy, so 4 March 1970 reads 04.03.1970.
             e.birthday = ContactDate(QDate(1970, 3, 4));
             e.anniversary = ContactDate(QDate(2001, 12, 24));
         },
         "Name: Max Muster\nFirma: ACME\nMobil: 0171 1\nFax: 0301\nGeburtstag: 04.03.1970\nJahrestag: 24.12.2001"},
        {"gaps are skipped",
         [](ContactEntry& e) {
             e.setFullName(u"Eva"_s);
             e.setBusinessFax(u"0302"_s);
             e.anniversary = ContactDate(QDate(1999, 1, 2));
         },
         "Name: Eva\nFax: 0302\nJahrestag: 02.01.1999"},
        {"a date that is not set is not shown",
         [](ContactEntry& e) {
             e.setFullName(u"Eva"_s);
             // An invalid QDate makes a date that is not set, so no Geburtstag line appears.
             e.birthday = ContactDate(QDate());
         },
         "Name: Eva"},
        {"a birthday without a year shows day and month",
         [](ContactEntry& e) {
             e.setFullName(u"Eva"_s);
             // A date without a year keeps the dot after the month: 29 February reads 29.02.
             e.birthday = ContactDate::withoutYear(2, 29);
         },
         "Name: Eva\nGeburtstag: 29.02."},
        {"other numbers are not shown",
         [](ContactEntry& e) {
             e.setFullName(u"Eva"_s);
             e.setBusinessPhone(u"030 1"_s);
             e.setHomePhone(u"030 2"_s);
             e.setHomeFax(u"030 3"_s);
         },
         "Name: Eva"},
    };
    for (const Case& c : cases) {
        ContactNode contact;
        contact.entry = contactEntry(1, u"Muster, Max"_s, {});
        // Clears whatever full name contactEntry set, so only the case's fill decides the Name
        // line.
        contact.entry->setFullName({});
        c.fill(*contact.entry);
        contact.showsItemCount = true; // never matters for a contact
        // A nonzero count with showsItemCount would add a suffix to a folder; for a contact the
        // text must stay as it is.
        contact.itemCount = 4;
        EXPECT_EQ(ContactTreeText::displayText(contact), u"Muster, Max"_s) << c.what;
        EXPECT_EQ(ContactTreeText::toolTip(contact), QString::fromUtf8(c.expected)) << c.what;
    }
}
