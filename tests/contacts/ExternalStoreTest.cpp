/*
 * Checks how ExternalStore lists the folders of a store directory and how StoreFolder reads one
 * folder. The fixture builds two stores in a temporary directory: card files with mixed-case
 * extensions, a displayname file that renames a folder, a folder holding only a non-card file, a
 * symbolic link back up to a store and a dangling link. listFolders gives the named folder tree,
 * while open gives StoreFolder objects that are walked one level at a time with subfolders(). open
 * and subfolders give an empty optional when a directory cannot be read.
 */
#include "contacts/store/ExternalStore.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A minimal vCard 3.0 record with CRLF line ends; every card file of the fixture holds it.
const QByteArray kCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Muster\r\nEND:VCARD\r\n";

// Two stores: "Firma" with nested address books, one named by its
// synchroniser, one without cards, and one below a folder without cards;
// "Privat" with a link back up to itself.
class ExternalStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        card(u"Firma/Kunden/a.vcf"_s);
        // An upper-case extension, still counted as a card file.
        card(u"Firma/Kunden/b.VCF"_s);
        // Names the Kunden folder Kunden Süd in every listing; the trailing newline is not part of
        // the name.
        writeFile(stores() + u"/Firma/Kunden/displayname"_s, "Kunden Süd\n");
        // Archiv holds no cards itself, only Alt below it, and is still listed.
        card(u"Firma/Archiv/Alt/c.vcf"_s);
        QDir().mkpath(stores() + u"/Firma/Leer"_s);
        // Leer holds a file but no card, so it is left out of the listing and holdsContacts is
        // false.
        writeFile(stores() + u"/Firma/Leer/notiz.txt"_s, "keine Karte");
        card(u"Privat/Familie/d.vcf"_s);
        // QFile::link(target, link): zurück points back to the Privat store, a cycle the reader
        // must not follow.
        QFile::link(stores() + u"/Privat"_s, stores() + u"/Privat/Familie/zurück"_s);
        // kaputt points to a path that does not exist.
        QFile::link(stores() + u"/nirgends"_s, stores() + u"/Privat/kaputt"_s);
    }

    QString stores() const { return m_dir.filePath(u"stores"_s); }
    void card(const QString& relative)
    {
        const QString path = stores() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(writeFile(path, kCard));
    }

    QTemporaryDir m_dir;
    QStringList m_log;
    LogSink m_sink = [this](const QString& line) { m_log << line; };
};

// Flattens the folder tree depth-first into slash-joined paths, each parent before its children.
QStringList names(const QList<ContactStoreFolder>& folders, const QString& prefix = {})
{
    QStringList result;
    for (const ContactStoreFolder& folder : folders) {
        result << prefix + folder.name;
        result << names(folder.subfolders, prefix + folder.name + u'/');
    }
    return result;
}

TEST_F(ExternalStoreTest, listsTheFoldersThatHoldCardsOrSubfoldersUnderTheirShownNames)
{
    const std::optional<QList<ContactStoreFolder>> listed = ExternalStore(stores(), m_sink).listFolders();
    ASSERT_TRUE(listed);
    // Leer is missing, Kunden shows under its display name, and neither link adds an entry.
    EXPECT_EQ(names(*listed), (QStringList {u"Firma"_s, u"Firma/Archiv"_s, u"Firma/Archiv/Alt"_s, u"Firma/Kunden Süd"_s,
                                            u"Privat"_s, u"Privat/Familie"_s}));
    // A successful listing logs nothing.
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(ExternalStoreTest, aFolderReadsItsCardFilesAndNeverFollowsALinkBackUp)
{
    StoreFolder kunden(stores() + u"/Firma/Kunden"_s);
    EXPECT_EQ(kunden.name(), u"Kunden Süd"_s);
    const std::optional<QStringList> files = kunden.itemFiles();
    ASSERT_TRUE(files);
    // a.vcf and b.VCF; the displayname file is no card.
    ASSERT_EQ(files->size(), 2);
    EXPECT_TRUE(files->at(0).endsWith(u"a.vcf"_s));
    EXPECT_EQ(StoreFolder(stores() + u"/Firma/Leer"_s).holdsContacts(), std::optional<bool>(false));

    // The local named stores hides the member function, hence this->stores().
    const std::optional<QList<StoreFolder>> stores = ExternalStore(this->stores(), m_sink).open();
    ASSERT_TRUE(stores);
    // Firma and Privat, in that order.
    ASSERT_EQ(stores->size(), 2);
    const std::optional<QList<StoreFolder>> privat = stores->at(1).subfolders();
    ASSERT_TRUE(privat);
    ASSERT_EQ(privat->size(), 1) << "the dangling link is no folder";
    const std::optional<QList<StoreFolder>> family = privat->at(0).subfolders();
    ASSERT_TRUE(family);
    EXPECT_TRUE(family->isEmpty()) << "the link back to the store is not followed";
}

TEST_F(ExternalStoreTest, aMissingStoresFolderIsLogged)
{
    // A missing stores directory gives an empty optional and exactly one log line beginning with
    // the fixed message.
    EXPECT_FALSE(ExternalStore(m_dir.filePath(u"fehlt"_s), m_sink).open());
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log.constFirst().startsWith(u"Outlook OLE Object nicht gefunden! "_s));
}

TEST_F(ExternalStoreTest, aFolderWithoutReadPermissionCannotBeRead)
{
    // Permission bits do not stop the superuser, so the expected failure could not occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    const QString kunden = stores() + u"/Firma/Kunden"_s;
    // Write only, without read or execute, so the folder's contents cannot be listed.
    QFile::setPermissions(kunden, QFileDevice::WriteOwner);
    EXPECT_FALSE(StoreFolder(kunden).holdsContacts());
    EXPECT_FALSE(StoreFolder(kunden).subfolders());
    // Restores the bits so QTemporaryDir can remove the folder when the test ends; EXPECT failures
    // above do not skip this line.
    QFile::setPermissions(kunden, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
