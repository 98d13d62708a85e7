/*
 * Tests RecipientHistory against a settings file in a temporary folder. The fixture writes
 * HistoryLength and numbered name/phone pairs straight into the user file. The test then reads
 * them, offers new recipients with add(), writes them back with store() and checks the file again.
 * Together the cases fix the length rules, the 255-character cut, the skipping of broken pairs,
 * the 999 cap, and that store() writes nothing before read().
 */
#include "history/RecipientHistory.h"

#include "base/AppPaths.h"
#include "history/HistoryStore.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using SettingsKeys::kHistoryKey;

// Each fixture owns a fresh temporary folder, so every case starts from an empty file. Member
// order matters because each initializer uses the members declared before it.
struct HistoryFixture
{
    QTemporaryDir dir;
    // All four folders lie inside the temporary folder, so no real configuration is touched.
    AppPaths paths = [this] {
        AppPaths p;
        p.programDir = dir.filePath(QStringLiteral("program"));
        p.userConfigDir = dir.filePath(QStringLiteral("config"));
        p.machineConfigDir = dir.filePath(QStringLiteral("machine"));
        p.userDataDir = dir.filePath(QStringLiteral("data"));
        return p;
    }();
    SettingsStore store {paths, {}};
    Settings& settings = store.settings();
    SettingsFile& file = settings.userFile();

    // nullopt writes nothing, so the value stays missing; a negative length is cast to quint32, so
    // -1 is written as 4294967295.
    void setLength(std::optional<qint32> length)
    {
        if (length) {
            ASSERT_TRUE(file.writeNumber(SettingsKeys::kRootKey, u"HistoryLength", static_cast<quint32>(*length)));
        }
    }

    // Stores numbers "n" under names "Name n" as entry numbers 1, 2, ...
    void storeNumbers(const QStringList& numbers)
    {
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            // List index 0 becomes entry number 1, matching value names such as CustomerName001
            // used below.
            const int number = static_cast<int>(i) + 1;
            ASSERT_TRUE(
                file.writeText(kHistoryKey, HistoryStore::nameValue(number), QStringLiteral("Name ") + numbers.at(i)));
            ASSERT_TRUE(file.writeText(kHistoryKey, HistoryStore::phoneValue(number), numbers.at(i)));
        }
    }

    // The stored numbers in entry order, straight from the file.
    QStringList storedNumbers() const
    {
        QStringList numbers;
        // Scans entries 1 to 1000 and skips absent ones, so gaps do not appear; 1000 lies one past
        // the 999 that store() writes at most.
        for (int number = 1; number <= 1000; ++number) {
            const TextResult phone = file.readText(kHistoryKey, HistoryStore::phoneValue(number));
            if (phone.found())
                numbers << phone.value;
        }
        return numbers;
    }
};

QStringList numbersOf(const RecipientHistory& history)
{
    QStringList numbers;
    for (const HistoryEntry& entry : history.entries())
        numbers << entry.customerPhone;
    return numbers;
}

QStringList strings(std::initializer_list<const char*> items)
{
    QStringList result;
    for (const char* item : items)
        result << QString::fromUtf8(item);
    return result;
}

// For example, range(4, 1) gives "4", "3", "2", "1".
QStringList range(int from, int to) // from down to `to`, newest first
{
    QStringList numbers;
    for (int n = from; n >= to; --n)
        numbers << QString::number(n);
    return numbers;
}

} // namespace

TEST(RecipientHistory, addTakesOneBeyondTheLimitAndStoreKeepsTheNewest)
{
    struct Case
    {
        const char* what;
        std::optional<qint32> length; // "HistoryLength", nullopt: missing
        QStringList stored;           // newest first
        QStringList offered;          // in the order the send job offers them
        QStringList inMemory;         // afterwards, newest first
        QStringList storedAtClose;
    };
    // First case: with length 3 and three stored, "4" is still taken (four in memory) but "5" is
    // refused, and store keeps the newest three: 4, 3, 2. Missing or 0 length acts as 20, -1
    // empties the history, and a repeated offer is taken once.
    const Case cases[] = {
        {"a full list takes one more, a second is refused", 3, range(3, 1), strings({"4", "5"}), range(4, 1),
         range(4, 2)},
        {"missing length counts as 20", std::nullopt, range(20, 1), strings({"21", "22"}), range(21, 1), range(21, 2)},
        {"length 0 counts as 20", 0, range(20, 1), strings({"21"}), range(21, 1), range(21, 2)},
        {"a known number changes nothing, not its place", 20, range(3, 1), strings({"1", "3"}), range(3, 1),
         range(3, 1)},
        {"negative length keeps the history empty", -1, range(3, 1), strings({"4"}), {}, {}},
        {"one offer per number in one job", 20, {}, strings({"7", "8", "7"}), strings({"8", "7"}), strings({"8", "7"})},
    };
    for (const Case& c : cases) {
        HistoryFixture f;
        // The file is filled before the history is built and read.
        f.setLength(c.length);
        f.storeNumbers(c.stored);
        RecipientHistory history(f.settings);
        history.read();
        for (const QString& number : c.offered)
            history.add(QStringLiteral("Neu ") + number, number);
        EXPECT_EQ(numbersOf(history), c.inMemory) << c.what;
        history.store();
        EXPECT_EQ(f.storedNumbers(), c.storedAtClose) << c.what;
    }
}

TEST(RecipientHistory, aKnownNumberKeepsItsNameAndTwoNumbersMayShareOne)
{
    HistoryFixture f;
    RecipientHistory history(f.settings);
    QSignalSpy changed(&history, &RecipientHistory::changed);
    EXPECT_TRUE(history.add(QStringLiteral("Muster, Max"), QStringLiteral("01711")));
    EXPECT_TRUE(history.add(QStringLiteral("Muster, Max"), QStringLiteral("01712")));
    // "01711" is known, so the offer is refused and the entry keeps the name "Muster, Max".
    EXPECT_FALSE(history.add(QStringLiteral("Anders"), QStringLiteral("01711")));
    EXPECT_EQ(changed.count(), 2) << "the menus are rebuilt only for an entry taken";
    ASSERT_EQ(history.entries().size(), 2);
    // Index 1 is the first entry added, because the newest comes first.
    EXPECT_EQ(history.entries().at(1), (HistoryEntry {QStringLiteral("Muster, Max"), QStringLiteral("01711")}));
}

TEST(RecipientHistory, namesAndNumbersAreCutTo255Characters)
{
    HistoryFixture f;
    RecipientHistory history(f.settings);
    history.read();
    const QString longNumber = QString(255, QLatin1Char('1'));
    // A 300-character name is cut to 255, and so is a 258-digit number.
    ASSERT_TRUE(history.add(QString(300, u'ä'), longNumber + QStringLiteral("234")));
    EXPECT_EQ(history.entries().at(0).customerName, QString(255, u'ä'));
    EXPECT_EQ(history.entries().at(0).customerPhone, longNumber);
    // Both numbers share their first 255 digits, so they are equal after the cut.
    EXPECT_FALSE(history.add(QStringLiteral("B"), longNumber + QStringLiteral("999")))
        << "equal once cut, so the same number";
    history.store();
    // The newest entry is stored as entry 001.
    EXPECT_EQ(f.file.readText(kHistoryKey, u"CustomerName001").value, QString(255, u'ä'));
}

TEST(RecipientHistory, halfPairsAndGapsAreSkippedAndStoredAgainWithoutThem)
{
    HistoryFixture f;
    f.storeNumbers(strings({"1", "2", "3", "4", "5"}));
    // Of entries 1 to 5, entry 2 loses its phone, entry 3 its name and entry 4 both, leaving only
    // 1 and 5 complete.
    ASSERT_TRUE(f.file.deleteValue(kHistoryKey, u"CustomerPhone002")); // only the name left
    ASSERT_TRUE(f.file.deleteValue(kHistoryKey, u"CustomerName003"));  // only the number left
    ASSERT_TRUE(f.file.deleteValue(kHistoryKey, u"CustomerPhone004"));
    ASSERT_TRUE(f.file.deleteValue(kHistoryKey, u"CustomerName004")); // a gap

    RecipientHistory history(f.settings);
    history.read();
    EXPECT_EQ(numbersOf(history), strings({"1", "5"}));
    history.store();
    // Store renumbers the two complete entries as 001 and 002 and writes no half pairs.
    EXPECT_EQ(f.file.valueNames(kHistoryKey),
              strings({"CustomerName001", "CustomerName002", "CustomerPhone001", "CustomerPhone002"}));
    EXPECT_EQ(f.file.readText(kHistoryKey, u"CustomerName002").value, QStringLiteral("Name 5"));
}

TEST(RecipientHistory, aLimitAbove999StoresAndReadsAtMost999)
{
    HistoryFixture f;
    f.setLength(5000);
    RecipientHistory history(f.settings);
    history.read();
    // All 1001 offers are taken because the limit of 5000 is higher; only storing cuts them to the
    // newest 999, so 1001 comes first and entry 999 is the last name written.
    for (int n = 1; n <= 1001; ++n)
        history.add(QStringLiteral("N"), QString::number(n));
    EXPECT_EQ(history.entries().size(), 1001);
    history.store();
    const QStringList stored = f.storedNumbers();
    EXPECT_EQ(stored.size(), 999);
    EXPECT_EQ(stored.first(), QStringLiteral("1001"));
    EXPECT_EQ(f.file.valueNames(kHistoryKey).last(), QStringLiteral("CustomerPhone999"));

    RecipientHistory again(f.settings);
    again.read();
    // Reading back yields the 999 stored entries.
    EXPECT_EQ(again.entries().size(), 999);
}

TEST(RecipientHistory, deletingRemovesTheKeyAndAnUnreadHistoryIsNeverStored)
{
    HistoryFixture f;
    f.storeNumbers(strings({"1", "2"}));
    {
        // store() on a history that was never read leaves the file as it was.
        RecipientHistory unread(f.settings); // the program ended before it read the history
        unread.store();
        EXPECT_EQ(f.storedNumbers(), strings({"1", "2"}));
    }

    RecipientHistory history(f.settings);
    history.read();
    // deleteStored() removes the key but keeps the entries in memory; a later store() writes them
    // with the new entry first.
    history.deleteStored();
    EXPECT_FALSE(f.file.keyExists(kHistoryKey));
    EXPECT_EQ(numbersOf(history), strings({"1", "2"})) << "memory keeps the entries";
    history.add(QStringLiteral("Neu"), QStringLiteral("3"));
    history.store();
    EXPECT_EQ(f.storedNumbers(), strings({"3", "1", "2"})) << "the run's history is stored at its end";
}
