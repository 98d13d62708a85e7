/*
 * Checks the rules that decide which tree nodes show in each compose mode, which image a node
 * gets, and which contacts a selection yields or a lookup by ID finds. RulesFixture builds one
 * small tree with a hidden contact and a recipient, and every test but the first reads it. The
 * recipient set lives in the fixture and is reached only through the isRecipient lambda, so
 * whatever the set holds is what each check reports. Each table row carries a label that is
 * streamed into the failure message.
 */
#include "contacts/ContactTreeRules.h"

#include "common/ContactNodeFixtures.h"
#include "common/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// root
//   Adler      visible
//   Verein     folder (entry ID 10)
//     Bauer    visible
//     Cramer   hidden
//     Dorn     visible, a recipient
//   Eck        visible
struct RulesFixture
{
    // Builds the tree drawn above; childNode appends to the given parent and returns the new node,
    // and the trailing false on Cramer gives the hidden node of the diagram.
    RulesFixture()
    {
        root.entry = folderEntry(u"eigene Kontaktdaten"_s, ContactSource::OwnContacts);
        adler = childNode(root, contactEntry(1, u"Adler"_s, u"0171"_s));
        verein = childNode(root, folderEntry(u"Verein"_s, ContactSource::OwnContacts, 10));
        bauer = childNode(*verein, contactEntry(2, u"Bauer"_s, u"0172"_s));
        // Cramer has no mobile and only a fax number, the fourth argument, as in the withNumbers
        // helper below.
        cramer = childNode(*verein, contactEntry(3, u"Cramer"_s, {}, u"0611"_s), false);
        dorn = childNode(*verein, contactEntry(4, u"Dorn"_s, u"0174"_s));
        eck = childNode(root, contactEntry(5, u"Eck"_s, u"0175"_s));
        // Recipients are matched by address, so the check accepts this exact entry object and not
        // an equal copy of it.
        recipients.insert(dorn->entry.get());
    }

    QSet<const ContactEntry*> recipients;
    // Captures this, so a copied or moved fixture would still read the original's set; each test
    // uses its fixture in place.
    const ContactTreeRules::RecipientCheck isRecipient = [this](const ContactEntry& e) {
        return recipients.contains(&e);
    };
    ContactNode root;
    // Non-owning pointers into root's subtree, valid only while root lives.
    ContactNode *adler, *verein, *bauer, *cramer, *dorn, *eck;
};

} // namespace

TEST(ContactTreeRules, foldersAlwaysShowAndContactsOnlyWithTheNumberOfTheMode)
{
    const auto withNumbers = [](const QString& mobile, const QString& fax) {
        ContactEntryPtr e = contactEntry(1, u"X"_s, mobile, fax);
        e->setBusinessPhone(u"030 1"_s); // other numbers never count
        e->setHomeFax(u"030 2"_s);
        return e;
    };
    // Each row gives the expected visibility for SMS and for fax mode; a folder has no numbers yet
    // is shown in both.
    const struct
    {
        const char* what;
        ContactEntryPtr entry;
        bool sms;
        bool fax;
    } cases[] = {
        {"folder", folderEntry(u"Kunden"_s, ContactSource::Outlook), true, true},
        {"mobile and fax", withNumbers(u"0171"_s, u"0611"_s), true, true},
        {"mobile only", withNumbers(u"0171"_s, {}), true, false},
        {"fax only", withNumbers({}, u"0611"_s), false, true},
        {"neither", withNumbers({}, {}), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContactTreeRules::isShown(*c.entry, ComposeMode::Sms), c.sms) << c.what;
        EXPECT_EQ(ContactTreeRules::isShown(*c.entry, ComposeMode::Fax), c.fax) << c.what;
    }
}

TEST(ContactTreeRules, imageFollowsTheFolderStateAndTheRecipientMark)
{
    RulesFixture f;
    // Even a check that takes everything leaves folders as folders.
    const ContactTreeRules::RecipientCheck everyone = [](const ContactEntry&) { return true; };
    // A default-constructed node carries no entry; the last case expects None for it.
    ContactNode noEntry;
    const struct
    {
        const char* what;
        const ContactNode* node;
        bool expanded;
        ContactTreeRules::RecipientCheck check;
        ContactImage image;
    } cases[] = {
        {"closed folder", f.verein, false, everyone, ContactImage::Folder},
        {"open folder", f.verein, true, everyone, ContactImage::OpenFolder},
        {"free contact", f.bauer, false, f.isRecipient, ContactImage::Contact},
        {"recipient", f.dorn, false, f.isRecipient, ContactImage::Recipient},
        {"without a check nobody is a recipient", f.dorn, false, {}, ContactImage::Contact},
        {"no node", nullptr, false, f.isRecipient, ContactImage::None},
        {"a node without entry", &noEntry, false, f.isRecipient, ContactImage::None},
    };
    // Verein is the only folder in the table, so its expanded flag decides the folder rows and is
    // ignored by the others.
    for (const auto& c : cases) {
        f.verein->expanded = c.expanded;
        EXPECT_EQ(ContactTreeRules::image(c.node, c.check), c.image) << c.what;
    }
}

TEST(ContactTreeRules, aFolderGivesItsVisibleFreeContactsAtAnyDepthInTreeOrder)
{
    RulesFixture f;
    // Expected lists are in depth-first tree order: Bauer sits between Adler and Eck because
    // Verein does.
    const struct
    {
        const char* what;
        const ContactNode* selected;
        bool withCheck;
        QList<ContactEntryPtr> taken;
    } cases[] = {
        {"root", &f.root, true, {f.adler->entry, f.bauer->entry, f.eck->entry}},
        {"subfolder", f.verein, true, {f.bauer->entry}},
        {"a free contact itself", f.adler, true, {f.adler->entry}},
        {"a hidden contact", f.cramer, true, {}},
        {"a recipient", f.dorn, true, {}},
        {"nothing selected", nullptr, true, {}},
        {"without a check", &f.root, false, {f.adler->entry, f.bauer->entry, f.dorn->entry, f.eck->entry}},
    };
    for (const auto& c : cases) {
        // An empty RecipientCheck means no check: the last case then takes Dorn too, while hidden
        // Cramer stays out.
        const ContactTreeRules::RecipientCheck check = c.withCheck ? f.isRecipient : ContactTreeRules::RecipientCheck();
        EXPECT_EQ(ContactTreeRules::contactsToTake(c.selected, check), c.taken) << c.what;
    }
}

TEST(ContactTreeRules, findTakeableContactMatchesFreeContactsVisibleOrNot)
{
    RulesFixture f;
    // Unlike contactsToTake, the lookup ignores visibility, so hidden Cramer is found by ID 3;
    // folders and contacts share one ID range, and ID 10 must not return the folder.
    const struct
    {
        const char* what;
        qint32 id;
        ContactEntryPtr found;
    } cases[] = {
        {"visible", 2, f.bauer->entry}, {"hidden", 3, f.cramer->entry},
        {"a recipient", 4, nullptr},    {"a folder with an ID from the same counter", 10, nullptr},
        {"unknown", 99, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContactTreeRules::findTakeableContact(&f.root, c.id, f.isRecipient), c.found) << c.what;
    // A null root finds nothing.
    EXPECT_EQ(ContactTreeRules::findTakeableContact(nullptr, 2, f.isRecipient), nullptr);
    // isTakeable agrees with the lookup: a hidden free contact counts, the folder does not.
    EXPECT_TRUE(ContactTreeRules::isTakeable(f.cramer, f.isRecipient));
    EXPECT_FALSE(ContactTreeRules::isTakeable(f.verein, f.isRecipient));
}

TEST(ContactTreeRules, contactsBelowIncludeHiddenAndTakenOnes)
{
    RulesFixture f;
    // contactsBelow takes no recipient check and ignores visibility, so all five contacts come
    // back in tree order, without the folders themselves.
    EXPECT_EQ(ContactTreeRules::contactsBelow(&f.root),
              (QList<ContactEntryPtr> {f.adler->entry, f.bauer->entry, f.cramer->entry, f.dorn->entry, f.eck->entry}));
    EXPECT_EQ(ContactTreeRules::contactsBelow(f.verein),
              (QList<ContactEntryPtr> {f.bauer->entry, f.cramer->entry, f.dorn->entry}));
    // A contact node yields itself; a null node yields an empty list.
    EXPECT_EQ(ContactTreeRules::contactsBelow(f.cramer), QList<ContactEntryPtr> {f.cramer->entry});
    EXPECT_TRUE(ContactTreeRules::contactsBelow(nullptr).isEmpty());
}
