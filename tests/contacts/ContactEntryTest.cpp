/*
 * Tests how ContactEntry stores its texts. Each of the twelve texts reads back what was last set
 * to it. The texts lie packed one after another in a single string, and equal texts are stored
 * once. Overlong content is cut at a character boundary.
 */
#include "contacts/ContactEntry.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Text = ContactEntry::Text;

// Collects the texts in Text order, giving the twelve-element lists the steps compare against.
QStringList allTexts(const ContactEntry& entry)
{
    QStringList texts;
    for (const QStringView text : entry.texts().values)
        texts << text.toString();
    return texts;
}

} // namespace

TEST(ContactEntry, everyTextKeepsItsOwnValueWhateverIsSetAroundIt)
{
    // The steps run in order on one entry and check all texts after each, so a change that shifts
    // or overwrites a neighbour shows up.
    struct Step
    {
        const char* what;
        std::function<void(ContactEntry&)> change;
        QStringList expected; // by Text
    };
    const QString e;
    const Step steps[] = {
        {"a new entry has no texts", [](ContactEntry&) {}, {e, e, e, e, e, e, e, e, e, e, e, e}},
        {"one text",
         [](ContactEntry& c) { c.setLastName(u"Muster"_s); },
         {e, e, e, u"Muster"_s, e, e, e, e, e, e, e, e}},
        {"the first and the last text around it",
         [](ContactEntry& c) {
             c.setFileAs(u"Muster, Max"_s);
             c.setFolderName(u"Kunden"_s);
         },
         {u"Muster, Max"_s, e, e, u"Muster"_s, e, e, e, e, e, e, e, u"Kunden"_s}},
        {"a text grows in the middle",
         [](ContactEntry& c) { c.setLastName(u"Mustermann-Lüdenscheidt 😀"_s); },
         {u"Muster, Max"_s, e, e, u"Mustermann-Lüdenscheidt 😀"_s, e, e, e, e, e, e, e, u"Kunden"_s}},
        {"a text emptied",
         [](ContactEntry& c) { c.setFileAs({}); },
         {e, e, e, u"Mustermann-Lüdenscheidt 😀"_s, e, e, e, e, e, e, e, u"Kunden"_s}},
        {"a text set from a part of another of the same entry",
         [](ContactEntry& c) { c.setFirstName(c.lastName().left(6)); },
         {e, e, u"Muster"_s, u"Mustermann-Lüdenscheidt 😀"_s, e, e, e, e, e, e, e, u"Kunden"_s}},
        {"equal texts, then one of them changed",
         [](ContactEntry& c) {
             c.setMobile(u"0171 1"_s);
             c.setBusinessFax(u"0171 1"_s);
             // BusinessFax took the same value as Mobile; when Mobile changes, the fax must keep
             // the old value even if the two shared characters.
             c.setMobile(u"0171 2"_s);
         },
         {e, e, u"Muster"_s, u"Mustermann-Lüdenscheidt 😀"_s, e, e, u"0171 2"_s, e, e, u"0171 1"_s, e, u"Kunden"_s}},
    };
    ContactEntry entry;
    for (const Step& step : steps) {
        step.change(entry);
        EXPECT_EQ(allTexts(entry), step.expected) << step.what;
    }
    // Sms reads the Mobile text and Fax reads BusinessFax, positions 6 and 9 of the list above.
    EXPECT_EQ(entry.number(ComposeMode::Sms), u"0171 2"_s);
    EXPECT_EQ(entry.number(ComposeMode::Fax), u"0171 1"_s);

    // A copy is a value of its own.
    ContactEntry copy = entry;
    copy.setFolderName(u"Lieferanten"_s);
    EXPECT_EQ(entry.folderName(), u"Kunden"_s);
    EXPECT_EQ(copy.folderName(), u"Lieferanten"_s);
    EXPECT_EQ(copy.lastName(), entry.lastName());
}

TEST(ContactEntry, textsAreKeptInOneStringThatHoldsEqualTextsOnce)
{
    ContactEntry entry;
    ContactEntry::Texts texts;
    texts[Text::FileAs] = u"Muster, Max";
    texts[Text::FullName] = u"Muster, Max";
    texts[Text::LastName] = u"Muster";
    texts[Text::Mobile] = u"0171";
    entry.setTexts(texts);
    EXPECT_EQ(entry.fullName(), u"Muster, Max"_s);
    EXPECT_EQ(entry.fullName().data(), entry.fileAs().data()) << "equal texts share their characters";
    // "Muster, Max" is 11 code units, and FullName adds none because it equals FileAs, so LastName
    // starts 11 units in. Mobile follows the 6 units of "Muster".
    EXPECT_EQ(entry.lastName().data(), entry.fileAs().data() + 11) << "the texts lie one after the other";
    EXPECT_EQ(entry.mobile().data(), entry.lastName().data() + 6);

    // An entry without texts holds no characters at all.
    entry.setTexts({});
    for (const QStringView text : entry.texts().values) {
        EXPECT_TRUE(text.isEmpty());
        // An empty entry's views have no characters behind them at all, not just zero length.
        EXPECT_EQ(text.data(), nullptr);
    }
}

TEST(ContactEntry, overlongTextsAreCutWithoutSplittingACharacter)
{
    ContactEntry entry;
    entry.setFileAs(QString(65531, u'x'));
    // After 65531 units there is room for four more. "abc" plus the emoji's first half would make
    // four, but the emoji's second half would not fit, so the cut falls back to 3.
    entry.setLastName(u"abc😀def"_s); // four code units still fit
    EXPECT_EQ(entry.fileAs().size(), 65531);
    EXPECT_EQ(entry.lastName(), u"abc"_s) << "the emoji would be cut in half";
    // Shortening FileAs to 4 units frees room, so Max fits. LastName stays cut because it is not
    // set again.
    entry.setFileAs(u"kurz"_s);
    entry.setFirstName(u"Max"_s);
    EXPECT_EQ(entry.firstName(), u"Max"_s) << "room again once a text got shorter";
    EXPECT_EQ(entry.lastName(), u"abc"_s);
}
