/*
 * Checks that ExternalContacts reads chosen folders of a store directory into the tree model under
 * one top-level node, fed by ExternalStore and a card reader function. The fixture writes a store
 * tree into a temporary directory, and readCards turns each line of a file into one contact, so
 * the tests decide exactly which names appear. The last fixture test swaps in readCardFile and
 * real card files. read() builds a fresh ExternalContacts against the same model each time, which
 * lets a second read be compared with the first. A separate test covers how card dates without a
 * year become contact dates.
 */
#include "contacts/store/ExternalContacts.h"

#include "common/TestFiles.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/store/CardFile.h"
#include "contacts/vcard/VCardContact.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A store tree whose card files name their contacts: one contact per line
// of the file, read by a stand-in for the card reader.
class ExternalContactsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Zander comes before Adler in the file, yet the expected tree lists Adler, Müller,
        // Zander: the contacts of a folder are shown sorted by name.
        cards(u"Firma/Kunden/1.vcf"_s, "Zander\nAdler");
        cards(u"Firma/Kunden/2.vcf"_s, "Müller");
        cards(u"Firma/Lieferanten/1.vcf"_s, "Bauer");
        // Two nested folders with no files at all; neither may appear in the tree.
        QDir().mkpath(stores() + u"/Firma/Leer/Auch leer"_s);
        cards(u"Privat/Familie/Eltern/1.vcf"_s, "Mutter");
        // Eltern still shows a count of 1, since an empty file yields no contact.
        cards(u"Privat/Familie/Eltern/2.vcf"_s, ""); // a file without a card
    }

    QString stores() const { return m_dir.filePath(u"stores"_s); }
    // Creates the parent directories first; a failing ASSERT_TRUE in this void helper ends only
    // the helper, not the test.
    void cards(const QString& relative, const QByteArray& names)
    {
        const QString path = stores() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(writeFile(path, names));
    }

    // Static and free of fixture state so its address can serve as the reader; Qt::SkipEmptyParts
    // makes an empty file or a trailing newline yield no entry, and each entry gets a mobile
    // number and the external source.
    static QList<ContactEntryPtr> readCards(const QString& file)
    {
        QList<ContactEntryPtr> entries;
        for (const QString& name : QString::fromUtf8(readFile(file)).split(u'\n', Qt::SkipEmptyParts)) {
            auto entry = std::make_shared<ContactEntry>();
            entry->setFileAs(name);
            entry->setMobile(u"0171");
            entry->source = ContactSource::Outlook;
            entries << entry;
        }
        return entries;
    }

    // The tree below "Outlook" as indented lines of what it shows.
    QStringList shown(const QModelIndex& parent = {}, const QString& indent = {}) const
    {
        QStringList lines;
        for (int row = 0; row < m_tree.rowCount(parent); ++row) {
            const QModelIndex index = m_tree.index(row, 0, parent);
            lines << indent + index.data().toString();
            lines << shown(index, indent + u"  "_s);
        }
        return lines;
    }

    // Hands m_progress to each new reader, so callbacks a test assigns to it before calling read
    // are the ones used.
    bool read(const QStringList& chosen, OwnContactsReadMode mode = OwnContactsReadMode::Background)
    {
        // The log sink appends each store message to m_log, which the failure test counts.
        ExternalContacts external(m_tree, ExternalStore(stores(), [this](const QString& l) { m_log << l; }),
                                  &readCards);
        external.setProgress(m_progress);
        return external.read(mode, chosen);
    }

    QTemporaryDir m_dir;
    ContactTreeModel m_tree;
    QStringList m_log;
    OwnContactsProgress m_progress;
};

TEST_F(ExternalContactsTest, withoutAChoiceEveryContactFolderIsReadAndEmptyFoldersLeaveNoTrace)
{
    // An empty choice list reads every folder with contacts; Leer and Auch leer hold none and
    // vanish, while Firma and Privat show without a count as parents only.
    ASSERT_TRUE(read({}));
    EXPECT_EQ(shown(),
              (QStringList {u"Outlook"_s, u"  Firma"_s, u"    Kunden (3 Einträge)"_s, u"      Adler"_s,
                            u"      Müller"_s, u"      Zander"_s, u"    Lieferanten (1 Einträge)"_s, u"      Bauer"_s,
                            u"  Privat"_s, u"    Familie"_s, u"      Eltern (1 Einträge)"_s, u"        Mutter"_s}));
}

TEST_F(ExternalContactsTest, onlyTheChosenFoldersAreReadAndAnOldCutNameStillMatches)
{
    // Choosing Lieferanten keeps Firma as the path to it but drops Kunden and all of Privat.
    ASSERT_TRUE(read({u"Lieferanten"_s}));
    EXPECT_EQ(shown(), (QStringList {u"Outlook"_s, u"  Firma"_s, u"    Lieferanten (1 Einträge)"_s, u"      Bauer"_s}));

    // A choice cut to 60 characters matches the full 70-character name; a 59-character name does
    // not match it, and a short choice such as Kunden is no prefix match for Kunden Süd.
    const QString longName = QString(70, u'Ä');
    cards(u"Firma/"_s + longName + u"/1.vcf"_s, "Lang");
    EXPECT_TRUE(ExternalContacts::isChosen(longName, {longName.left(60)}));
    EXPECT_FALSE(ExternalContacts::isChosen(longName.left(59), {longName.left(60)}));
    EXPECT_FALSE(ExternalContacts::isChosen(u"Kunden Süd"_s, {u"Kunden"_s}));
    ASSERT_TRUE(read({longName.left(60)}));
    // Four lines: the source root, Firma, the long folder with its count, and Lang.
    EXPECT_EQ(shown().size(), 4) << shown().join(u'\n').toStdString();
    EXPECT_EQ(m_tree.rowCount(), 1) << "a second read replaces the first";
}

TEST_F(ExternalContactsTest, aStoreThatCannotBeOpenedAddsNothingAndProgressReportsBothModes)
{
    QStringList status;
    QList<std::pair<int, int>> bar;
    QStringList details;
    m_progress.setStatus = [&status](const QString& text) { status << text; };
    m_progress.setBar = [&bar](int position, int maximum) { bar << std::pair {position, maximum}; };
    m_progress.setDetail = [&details](const QString& text) { details << text; };

    // Background mode reports through the status text.
    ASSERT_TRUE(read({u"Kunden"_s}));
    EXPECT_TRUE(status.contains(u"Synchronisiere Einträge"_s));
    EXPECT_TRUE(status.contains(u"100% eingelesen"_s));
    EXPECT_EQ(status.constLast(), QString()) << "each folder ends with an empty panel";

    // Start-up mode reports through the detail text and the bar, which ends full.
    ASSERT_TRUE(read({u"Kunden"_s}, OwnContactsReadMode::Startup));
    EXPECT_TRUE(details.contains(u"MS Outlook [Kunden]"_s));
    EXPECT_TRUE(bar.contains(std::pair {2, 2}));

    // With the whole store directory gone, opening fails: read returns false, the model keeps the
    // earlier result, and exactly one line is logged.
    QDir(stores()).removeRecursively();
    EXPECT_FALSE(read({}));
    EXPECT_EQ(m_tree.rowCount(), 1) << "the tree keeps what it showed";
    ASSERT_EQ(m_log.size(), 1);
}

TEST_F(ExternalContactsTest, realCardFilesAreReadIntoTheTreeWithTheirNumbersAsTheCardsHaveThem)
{
    // Every .vcf file of the test data is copied in with an x- prefix so it cannot overwrite the
    // fixture's 1.vcf and 2.vcf.
    const QDir fixtures(QStringLiteral(TAVRIN_TEST_DATA_DIR "/vcard"));
    const QString kunden = stores() + u"/Firma/Kunden"_s;
    for (const QString& name : fixtures.entryList({u"*.vcf"_s}, QDir::Files))
        ASSERT_TRUE(QFile::copy(fixtures.filePath(name), kunden + u"/x-"_s + name));

    // No log sink here, and the real card reader takes the place of readCards.
    ExternalContacts external(m_tree, ExternalStore(stores(), {}), &readCardFile);
    ASSERT_TRUE(external.read(OwnContactsReadMode::Background, {u"Kunden"_s}));
    const ContactNode* root = m_tree.topLevelRoot(ContactSource::Outlook);
    ASSERT_NE(root, nullptr);
    const QList<ContactEntryPtr> read = m_tree.contactsBelow(root);
    // Picks one known card by its fileas and checks that its numbers and salutation come through
    // as the card has them.
    const auto found = std::ranges::find_if(read, [](const ContactEntryPtr& entry) {
        return entry->fileAs() == u"Ayşe Özdemir-Schäfer"_s;
    });
    ASSERT_NE(found, read.end());
    EXPECT_EQ((*found)->mobile(), u"+49 (0)151 23456789"_s);
    EXPECT_EQ((*found)->businessFax(), u"+49 221 5566779"_s);
    EXPECT_EQ((*found)->salutation(), u"Frau"_s);
    EXPECT_EQ((*found)->source, ContactSource::Outlook);
    EXPECT_GT(read.size(), 4) << "the three made-up cards and every card of the fixture files";
}

} // namespace

TEST(CardFileTest, aCardsDatesKeepDayAndMonthWhenTheYearIsUnknown)
{
    struct Case
    {
        const char* what;
        VCardDate date;
        ContactDate expected;
        QString shown;
    };
    // A VCardDate with year 0 has no year and must become ContactDate::withoutYear; 29 February
    // survives though no year makes it valid, and an empty VCardDate gives an unset date with
    // empty text.
    const Case cases[] = {
        {"full date", {1970, 1, 31}, ContactDate(QDate(1970, 1, 31)), u"31.01.1970"_s},
        {"no year", {0, 4, 12}, ContactDate::withoutYear(4, 12), u"12.04."_s},
        {"29 February without a year", {0, 2, 29}, ContactDate::withoutYear(2, 29), u"29.02."_s},
        {"none", {}, ContactDate(), QString()},
    };
    for (const Case& c : cases) {
        VCardContact card;
        card.fileAs = u"X"_s;
        card.birthday = c.date;
        card.anniversary = c.date;
        // The same date goes into birthday and anniversary, so both conversions are checked in
        // each case.
        const ContactEntryPtr entry = entryFromCard(card);
        EXPECT_EQ(entry->birthday, c.expected) << c.what;
        EXPECT_EQ(entry->anniversary, c.expected) << c.what;
        EXPECT_EQ(entry->birthday.toText(), c.shown) << c.what;
        EXPECT_EQ(entry->birthday.hasYear(), c.date.hasYear()) << c.what;
    }
}
