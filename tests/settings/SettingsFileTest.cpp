/*
 * Tests SettingsFile, a store that maps key paths to named text and number values and keeps them
 * as one JSON object in a file. Each top-level member is a normalized key path holding an object
 * of values. Key and value names ignore case and keep their first spelling. Each test works in a
 * fresh temporary folder, and the store's own subfolder does not exist until the first write.
 * Reads go back to the file, so two stores on one path see each other's writes. A damaged file
 * reads as empty until the first write moves it aside, naming the copy from the fixed clock and
 * logging one line.
 */
#include "settings/SettingsFile.h"

#include "base/Clock.h"
#include "common/FixedClock.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The store's folder inside the temporary folder. Nothing creates it before the first write.
    QString folder() const { return m_dir.filePath(QStringLiteral("Tavrin")); }
    QString path() const { return folder() + QStringLiteral("/settings.json"); }

    QTemporaryDir m_dir;
    QStringList m_log;
    // The fixed time becomes the yyyyMMdd-hhmmss part of a damaged copy's name, so the tests can
    // predict that name.
    FixedClock m_clock {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    // Declared after m_clock and m_log, which its initializer uses.
    SettingsFile m_file {path(), [this](const QString& line) { m_log.append(line); }, &m_clock};
};

const QString kRoot = QStringLiteral("\\SOFTWARE\\Tavrin\\SMS");

TEST_F(SettingsFileTest, textAndNumberValues_roundTripThroughTheFile)
{
    // Includes the empty string, control characters, a quote and a backslash, a character above
    // 0x7F and a 300-character text. All must survive JSON escaping.
    const QStringList texts {QString(),
                             QStringLiteral("12345"),
                             QStringLiteral("Grüße aus Köln"),
                             QStringLiteral("\x01\x1f\"\\ \t"),
                             QString(QChar(0xB7)),
                             QString(300, QLatin1Char('x'))};
    // static_cast<quint32>(-5) is 0xFFFFFFFB. It is stored unsigned and turns back into -5 when
    // cast to qint32, as checked below.
    const QList<quint32> numbers {0, 1, 918, static_cast<quint32>(-5), 0x7FFFFFFF, 0xFFFFFFFF};

    for (int i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(m_file.writeText(kRoot, QStringLiteral("text%1").arg(i), texts.at(i)));
    for (int i = 0; i < numbers.size(); ++i)
        ASSERT_TRUE(m_file.writeNumber(kRoot, QStringLiteral("number%1").arg(i), numbers.at(i)));

    // A fresh store without log or clock proves the values came from the file, not from memory.
    const SettingsFile reopened(path());
    for (int i = 0; i < texts.size(); ++i) {
        const TextResult result = reopened.readText(kRoot, QStringLiteral("text%1").arg(i));
        EXPECT_EQ(result.status, ValueStatus::Found) << i;
        EXPECT_EQ(result.value, texts.at(i)) << i;
        // A text read as a number, and a number read as text, report WrongType rather than
        // Missing.
        EXPECT_EQ(reopened.readNumber(kRoot, QStringLiteral("text%1").arg(i)).status, ValueStatus::WrongType);
    }
    for (int i = 0; i < numbers.size(); ++i) {
        const NumberResult result = reopened.readNumber(kRoot, QStringLiteral("number%1").arg(i));
        EXPECT_EQ(result.status, ValueStatus::Found) << i;
        EXPECT_EQ(result.value, numbers.at(i)) << i;
        EXPECT_EQ(reopened.readText(kRoot, QStringLiteral("number%1").arg(i)).status, ValueStatus::WrongType);
    }
    EXPECT_EQ(static_cast<qint32>(reopened.readNumber(kRoot, u"number3").value), -5);
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(SettingsFileTest, missingFileKeyOrValue_readsAsMissing)
{
    // With no file at all, every read is Missing and no key exists.
    EXPECT_EQ(m_file.readText(kRoot, u"User").status, ValueStatus::Missing);
    EXPECT_FALSE(m_file.keyExists(kRoot));
    EXPECT_FALSE(QFileInfo::exists(path())) << "reading must not create the file";

    ASSERT_TRUE(m_file.writeText(kRoot, u"User", QStringLiteral("12345")));
    EXPECT_EQ(m_file.readText(kRoot, u"Password").status, ValueStatus::Missing);
    // A subkey that was never written is Missing even though the file exists.
    EXPECT_EQ(m_file.readNumber(kRoot + QStringLiteral("\\ISDN"), u"OK").status, ValueStatus::Missing);
    EXPECT_FALSE(m_file.readText(kRoot, u"Password").found());
}

TEST_F(SettingsFileTest, keyAndValueNames_ignoreCase_andKeepFirstSpelling)
{
    ASSERT_TRUE(m_file.writeText(kRoot, u"User", QStringLiteral("12345")));
    ASSERT_TRUE(m_file.writeText(u"\\Software\\tavrin\\SMS\\History", u"CustomerName001", QStringLiteral("Anna")));
    // Rewriting under other casing replaces the value, but the key path and value name keep the
    // spelling of the first write.
    ASSERT_TRUE(m_file.writeText(u"\\software\\TAVRIN\\sms", u"USER", QStringLiteral("67890")));

    EXPECT_EQ(m_file.readText(u"\\sOfTwArE\\Tavrin\\sms", u"user").value, QStringLiteral("67890"));
    EXPECT_EQ(m_file.readText(kRoot + QStringLiteral("\\HISTORY"), u"customername001").value, QStringLiteral("Anna"));
    EXPECT_EQ(m_file.valueNames(kRoot), QStringList {QStringLiteral("User")});
    EXPECT_EQ(m_file.subKeyNames(u"software\\tavrin\\sms"), QStringList {QStringLiteral("History")});

    // The saved JSON shows the stored spelling, with the leading backslash dropped.
    const QJsonObject saved = QJsonDocument::fromJson(readFile(path())).object();
    EXPECT_EQ(saved.keys(), (QStringList {QStringLiteral("SOFTWARE\\Tavrin\\SMS"),
                                          QStringLiteral("SOFTWARE\\Tavrin\\SMS\\History")}));
    EXPECT_EQ(saved.value(QStringLiteral("SOFTWARE\\Tavrin\\SMS")).toObject().keys(),
              QStringList {QStringLiteral("User")});
}

// Leading, trailing and repeated backslashes are removed, so all three spellings name the one key
// written above.
TEST_F(SettingsFileTest, keyPaths_ignoreSurplusBackslashes)
{
    ASSERT_TRUE(m_file.writeNumber(QStringLiteral("\\SOFTWARE\\Tavrin\\SMS\\supported data\\") + QStringLiteral("MDB"),
                                   u"useDataOK", 1));
    const QStringList spellings {
        QStringLiteral("SOFTWARE\\Tavrin\\SMS\\supported data\\MDB"),
        QStringLiteral("\\\\SOFTWARE\\\\Tavrin\\SMS\\supported data\\MDB\\"),
        QStringLiteral("SOFTWARE\\Tavrin\\\\\\SMS\\supported data\\\\MDB\\\\"),
    };
    for (const QString& key : spellings) {
        EXPECT_EQ(SettingsFile::normalizedKeyPath(key), QStringLiteral("SOFTWARE\\Tavrin\\SMS\\supported data\\MDB"));
        EXPECT_TRUE(m_file.keyExists(key)) << qPrintable(key);
        EXPECT_EQ(m_file.readNumber(key, u"useDataOK").value, 1u) << qPrintable(key);
    }
    // Only the normalized path is saved in the file.
    EXPECT_EQ(QJsonDocument::fromJson(readFile(path())).object().keys(),
              QStringList {QStringLiteral("SOFTWARE\\Tavrin\\SMS\\supported data\\MDB")});
}

// Creating a deep key makes every key above it exist too, each one without values.
TEST_F(SettingsFileTest, createKey_makesTheKeysAboveExistToo)
{
    ASSERT_TRUE(m_file.createKey(u"\\SOFTWARE\\Tavrin\\SMS\\supported data\\Outlook\\Foldernames"));
    for (const char16_t* key : {u"SOFTWARE", u"SOFTWARE\\Tavrin", u"SOFTWARE\\Tavrin\\SMS",
                                u"SOFTWARE\\Tavrin\\SMS\\supported data\\Outlook\\Foldernames"})
        EXPECT_TRUE(m_file.keyExists(QStringView(key))) << QString::fromUtf16(key).toStdString();
    EXPECT_FALSE(m_file.keyExists(u"SOFTWARE\\Tavrin\\SMS\\History"));
    // Matching works on whole path components, so a partial name is not a key.
    EXPECT_FALSE(m_file.keyExists(u"SOFTWARE\\Tav")) << "a prefix of a name is no key";
    EXPECT_TRUE(m_file.valueNames(u"SOFTWARE\\Tavrin\\SMS\\supported data\\Outlook\\Foldernames").isEmpty());
}

// With MustExist, a write to a missing key fails and the file is not created.
TEST_F(SettingsFileTest, mustExistWrite_failsOnlyWhileTheKeyIsMissing)
{
    EXPECT_FALSE(m_file.writeNumber(kRoot, u"MailToSMS EMailOK", 1, KeyCreation::MustExist));
    EXPECT_FALSE(QFileInfo::exists(path()));

    ASSERT_TRUE(m_file.writeNumber(kRoot + QStringLiteral("\\ISDN"), u"OK", 1));
    // The root now exists because a key below it does.
    EXPECT_TRUE(m_file.writeNumber(kRoot, u"MailToSMS EMailOK", 1, KeyCreation::MustExist));
    EXPECT_EQ(m_file.readNumber(kRoot, u"MailToSMS EMailOK").value, 1u);
}

// Deleting a key removes everything below it. Matching ignores case, and a sibling whose name
// merely starts the same way survives.
TEST_F(SettingsFileTest, deleteKey_removesKeyWithEverythingBelowButKeepsParentAndSiblings)
{
    ASSERT_TRUE(m_file.writeText(kRoot + QStringLiteral("\\History"), u"CustomerName001", QStringLiteral("Anna")));
    ASSERT_TRUE(m_file.writeText(kRoot + QStringLiteral("\\History\\Deeper"), u"x", QStringLiteral("y")));
    ASSERT_TRUE(m_file.writeText(kRoot + QStringLiteral("\\HistoryOld"), u"x", QStringLiteral("y")));
    ASSERT_TRUE(m_file.writeNumber(kRoot + QStringLiteral("\\ISDN"), u"OK", 1));

    EXPECT_TRUE(m_file.deleteKey(u"software\\tavrin\\sms\\history"));
    EXPECT_FALSE(m_file.keyExists(kRoot + QStringLiteral("\\History")));
    EXPECT_FALSE(m_file.keyExists(kRoot + QStringLiteral("\\History\\Deeper")));
    EXPECT_EQ(m_file.subKeyNames(kRoot), (QStringList {QStringLiteral("HistoryOld"), QStringLiteral("ISDN")}));
    // Deleting a key that no longer exists returns false.
    EXPECT_FALSE(m_file.deleteKey(kRoot + QStringLiteral("\\History"))) << "nothing left to delete";

    // The root existed only through keys below it; it stays after they go.
    EXPECT_TRUE(m_file.deleteKey(kRoot + QStringLiteral("\\HistoryOld")));
    EXPECT_TRUE(m_file.deleteKey(kRoot + QStringLiteral("\\ISDN")));
    EXPECT_TRUE(m_file.keyExists(kRoot));
    EXPECT_TRUE(m_file.subKeyNames(kRoot).isEmpty());
}

// writeTexts saves several values in one write. By default it merges with the values already in
// the key.
TEST_F(SettingsFileTest, writeTexts_savesAllAtOnce_andReplaceLeavesOnlyThemInTheKey)
{
    const QString history = kRoot + QStringLiteral("\\History");
    ASSERT_TRUE(m_file.writeText(kRoot, u"User", QStringLiteral("1")));
    ASSERT_TRUE(m_file.writeText(history, u"Old", QStringLiteral("o")));
    ASSERT_TRUE(m_file.writeText(history + QStringLiteral("\\Deeper"), u"x", QStringLiteral("y")));

    const QList<std::pair<QString, QString>> values {{QStringLiteral("A"), QStringLiteral("1")},
                                                     {QStringLiteral("B"), QStringLiteral("2")}};
    ASSERT_TRUE(m_file.writeTexts(history, values));
    EXPECT_EQ(m_file.valueNames(history),
              (QStringList {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Old")}));

    // Replace leaves only the given values in the key and drops its subkeys as well.
    ASSERT_TRUE(m_file.writeTexts(history, {{QStringLiteral("B"), QStringLiteral("3")}}, KeyContents::Replace));
    EXPECT_EQ(m_file.valueNames(history), QStringList {QStringLiteral("B")});
    EXPECT_EQ(m_file.readText(history, u"B").value, QStringLiteral("3"));
    EXPECT_FALSE(m_file.keyExists(history + QStringLiteral("\\Deeper")));
    EXPECT_EQ(m_file.readText(kRoot, u"User").value, QStringLiteral("1")) << "the keys above stay";

    // Replace with an empty list still creates the key.
    ASSERT_TRUE(m_file.writeTexts(u"\\Software\\Tavrin\\SMS\\Empty", {}, KeyContents::Replace));
    EXPECT_TRUE(m_file.keyExists(u"\\Software\\Tavrin\\SMS\\Empty")) << "created even without values";
}

// deleteValue matches the name without regard to case. It returns false once the value is gone or
// the key is missing.
TEST_F(SettingsFileTest, deleteValue_removesOnlyThatValue)
{
    ASSERT_TRUE(m_file.writeText(kRoot, u"User", QStringLiteral("1")));
    ASSERT_TRUE(m_file.writeText(kRoot, u"Password", QStringLiteral("2")));

    EXPECT_TRUE(m_file.deleteValue(kRoot, u"PASSWORD"));
    EXPECT_FALSE(m_file.deleteValue(kRoot, u"Password"));
    EXPECT_FALSE(m_file.deleteValue(kRoot + QStringLiteral("\\Nowhere"), u"User"));
    EXPECT_EQ(m_file.valueNames(kRoot), QStringList {QStringLiteral("User")});
    EXPECT_TRUE(m_file.keyExists(kRoot));
}

// Names are listed sorted without regard to case, so A comes before b. Each direct child appears
// once, even when several keys lie below it.
TEST_F(SettingsFileTest, names_listDirectChildrenOnce_sortedWithoutRegardToCase)
{
    const QString folders = kRoot + QStringLiteral("\\supported data\\Outlook\\Foldernames");
    for (const char16_t* name : {u"003", u"001", u"002"})
        ASSERT_TRUE(m_file.writeText(folders, QStringView(name), QStringLiteral("Kontakte")));
    ASSERT_TRUE(m_file.writeNumber(kRoot + QStringLiteral("\\supported data\\MDB"), u"useDataOK", 1));
    ASSERT_TRUE(m_file.writeNumber(kRoot + QStringLiteral("\\supported data\\Outlook"), u"useDataOK", 1));
    ASSERT_TRUE(m_file.writeText(kRoot, u"b", QString()));
    ASSERT_TRUE(m_file.writeText(kRoot, u"A", QString()));

    EXPECT_EQ(m_file.valueNames(folders),
              (QStringList {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}));
    EXPECT_EQ(m_file.subKeyNames(kRoot + QStringLiteral("\\supported data")),
              (QStringList {QStringLiteral("MDB"), QStringLiteral("Outlook")}));
    EXPECT_EQ(m_file.subKeyNames(u"SOFTWARE\\Tavrin"), QStringList {QStringLiteral("SMS")});
    // An empty path lists the top-level key names.
    EXPECT_EQ(m_file.subKeyNames(QString()), QStringList {QStringLiteral("SOFTWARE")});
    EXPECT_EQ(m_file.valueNames(kRoot), (QStringList {QStringLiteral("A"), QStringLiteral("b")}));
}

TEST_F(SettingsFileTest, save_isAtomicPrivateAndHumanReadable)
{
    ASSERT_TRUE(m_file.writeText(kRoot, u"User", QStringLiteral("12345")));
    ASSERT_TRUE(m_file.writeNumber(kRoot, u"SMSlength", 918));
    ASSERT_TRUE(m_file.writeNumber(kRoot + QStringLiteral("\\supported data\\MDB"), u"useDataOK", 1));

    // After the saves, only settings.json remains in the folder: no temporary or lock file.
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {QStringLiteral("settings.json")})
        << "no temporary or lock file may stay behind";
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
    // Only the owner may read and write the file.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    const QByteArray content = readFile(path());
    EXPECT_TRUE(content.contains("\n")) << "indented for people to read";
    // Numbers are saved as JSON numbers and texts as JSON strings, each under its normalized key
    // path.
    const QJsonObject expected {
        {QStringLiteral("SOFTWARE\\Tavrin\\SMS"),
         QJsonObject {{QStringLiteral("User"), QStringLiteral("12345")}, {QStringLiteral("SMSlength"), 918}}},
        {QStringLiteral("SOFTWARE\\Tavrin\\SMS\\supported data\\MDB"), QJsonObject {{QStringLiteral("useDataOK"), 1}}},
    };
    EXPECT_EQ(QJsonDocument::fromJson(content).object(), expected);
}

// A second store on the same path sees the first store's writes on its next read.
TEST_F(SettingsFileTest, twoStoresOnOneFile_seeEachOthersWrites)
{
    SettingsFile other(path());
    ASSERT_TRUE(m_file.writeText(kRoot, u"User", QStringLiteral("a")));
    EXPECT_EQ(other.readText(kRoot, u"User").value, QStringLiteral("a"));

    // Same size, written at once: the second store must not keep the old one.
    ASSERT_TRUE(m_file.writeText(kRoot, u"User", QStringLiteral("b")));
    EXPECT_EQ(other.readText(kRoot, u"User").value, QStringLiteral("b"));

    // A write from either store merges into what is already in the file.
    ASSERT_TRUE(other.writeNumber(kRoot, u"HistoryOK", 1));
    EXPECT_EQ(m_file.readNumber(kRoot, u"HistoryOK").value, 1u);
    EXPECT_EQ(m_file.readText(kRoot, u"User").value, QStringLiteral("b"))
        << "a write keeps the values it did not touch";

    // A deletion through one store is seen by the other.
    ASSERT_TRUE(other.deleteValue(kRoot, u"User"));
    EXPECT_FALSE(m_file.readText(kRoot, u"User").found());
}

TEST_F(SettingsFileTest, handWrittenFile_acceptsSurplusBackslashesAndSignedNumbers)
{
    QDir().mkpath(folder());
    // A trailing backslash in a hand-written key is accepted.
    ASSERT_TRUE(writeFile(path(), R"({ "\\SOFTWARE\\Tavrin\\SMS\\": { "SMSlength": -1, "big": 4294967295,
                          "whole": 160.0, "User": "x" } })"));
    // -1 wraps to 0xFFFFFFFF, 4294967295 is the largest number accepted, and 160.0 counts as the
    // whole number 160.
    EXPECT_EQ(m_file.readNumber(kRoot, u"SMSlength").value, 0xFFFFFFFFu);
    EXPECT_EQ(m_file.readNumber(kRoot, u"big").value, 0xFFFFFFFFu);
    EXPECT_EQ(m_file.readNumber(kRoot, u"whole").value, 160u);
    EXPECT_EQ(m_file.readText(kRoot, u"User").value, QStringLiteral("x"));
}

// A hand edit that leaves one value of another JSON type hides that value
// alone; the file stays in use and keeps the value until it is written.
TEST_F(SettingsFileTest, valueOfAnotherJsonType_readsAsWrongType_andTheRestOfTheFileIsKept)
{
    // Booleans, null, a fraction, numbers just outside the signed and unsigned 32-bit ranges, an
    // object and an array. Each one must read as WrongType.
    const QByteArray odd[] = {"true", "false", "null", "1.5", "4294967296", "-2147483649", "{}", "[1]"};
    for (const QByteArray& value : odd) {
        SCOPED_TRACE(value.toStdString());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings.json"));
        ASSERT_TRUE(writeFile(file, R"({ "SOFTWARE\\Tavrin\\SMS": { "secureOK": )" + value
                                        + R"(, "SenderNr": "Tavrin", "SMSlength": 160 } })"));
        QStringList log;
        SettingsFile store(
            file, [&log](const QString& line) { log.append(line); }, &m_clock);

        EXPECT_EQ(store.readNumber(kRoot, u"secureOK").status, ValueStatus::WrongType);
        EXPECT_EQ(store.readText(kRoot, u"secureOK").status, ValueStatus::WrongType);
        EXPECT_EQ(store.readText(kRoot, u"SenderNr").value, QStringLiteral("Tavrin"));
        EXPECT_EQ(store.readNumber(kRoot, u"SMSlength").value, 160u);
        // The odd value still shows up among the value names.
        EXPECT_EQ(store.valueNames(kRoot),
                  (QStringList {QStringLiteral("secureOK"), QStringLiteral("SenderNr"), QStringLiteral("SMSlength")}));

        // Writing another value succeeds and logs nothing, because the file as a whole is sound.
        ASSERT_TRUE(store.writeNumber(kRoot, u"HistoryOK", 1));
        EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("settings.json")})
            << "nothing is moved aside";
        const QJsonObject values =
            QJsonDocument::fromJson(readFile(file)).object().value(QStringLiteral("SOFTWARE\\Tavrin\\SMS")).toObject();
        // Each value is wrapped in an array for parsing, because a JSON document must be an object
        // or an array.
        EXPECT_EQ(values.value(QStringLiteral("secureOK")), QJsonDocument::fromJson("[" + value + "]").array().at(0))
            << "kept as it was";
        EXPECT_EQ(values.value(QStringLiteral("SenderNr")).toString(), QStringLiteral("Tavrin"));
        EXPECT_EQ(values.value(QStringLiteral("HistoryOK")).toInt(), 1);

        // Overwriting the odd value stores an ordinary number.
        ASSERT_TRUE(store.writeNumber(kRoot, u"secureOK", 1));
        EXPECT_EQ(store.readNumber(kRoot, u"secureOK").value, 1u) << "a write gives it its type";
    }
}

// Qt's reader refuses numbers beyond a double; such a value alone reads as
// a wrong type, and a write keeps it as null (it has no other form there).
TEST_F(SettingsFileTest, numberBeyondADouble_hidesThatValueAlone)
{
    // Very large, very negative and very small exponents, each also used for HistoryLength.
    for (const QByteArray& value : {QByteArray("1e400"), QByteArray("-1e400"), QByteArray("1e-400")}) {
        SCOPED_TRACE(value.toStdString());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings.json"));
        ASSERT_TRUE(writeFile(file, R"({ "SOFTWARE\\Tavrin\\SMS": { "secureOK": )" + value
                                        + R"(, "SenderNr": "Tavrin", "HistoryLength": )" + value + R"( } })"));
        SettingsFile store(
            file, [](const QString&) {}, &m_clock);

        EXPECT_EQ(store.readNumber(kRoot, u"secureOK").status, ValueStatus::WrongType);
        EXPECT_EQ(store.readNumber(kRoot, u"HistoryLength").status, ValueStatus::WrongType);
        EXPECT_EQ(store.readText(kRoot, u"SenderNr").value, QStringLiteral("Tavrin"));

        ASSERT_TRUE(store.writeNumber(kRoot, u"HistoryOK", 1));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("settings.json")});
        const QJsonObject values =
            QJsonDocument::fromJson(readFile(file)).object().value(QStringLiteral("SOFTWARE\\Tavrin\\SMS")).toObject();
        EXPECT_EQ(values.value(QStringLiteral("SenderNr")).toString(), QStringLiteral("Tavrin"));
        // After a write, the out-of-range value is saved as null.
        EXPECT_TRUE(values.value(QStringLiteral("secureOK")).isNull());
    }
    // A malformed number is still a damaged file.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.json"));
    // 1e is not valid JSON, so the whole file counts as damaged.
    ASSERT_TRUE(writeFile(file, R"({ "SOFTWARE\\Tavrin\\SMS": { "SenderNr": "Tavrin", "secureOK": 1e } })"));
    SettingsFile store(
        file, [](const QString&) {}, &m_clock);
    // A damaged file reads as empty, so even the well-formed SenderNr is Missing.
    EXPECT_EQ(store.readText(kRoot, u"SenderNr").status, ValueStatus::Missing);
}

// One damaged-file case. With folder set, a folder stands at the file's path instead of a file.
struct DamagedCase
{
    const char* name;
    QByteArray content; // ignored for a folder
    bool folder = false;
};

TEST_F(SettingsFileTest, damagedFile_readsEmpty_firstWriteKeepsItAsideAndLogs)
{
    // Among these, two names differing only by case and an empty key path make an otherwise valid
    // JSON file count as damaged.
    const DamagedCase cases[] = {
        {"binary garbage", QByteArray("\x00\xff\xfe\x01garbage\x80", 12)},
        {"not json", "User=12345\n"},
        {"cut off json", R"({ "SOFTWARE\\Tavrin\\SMS": { "User": "1)"},
        {"json array", R"([ { "SOFTWARE\\Tavrin\\SMS": { "User": "1" } } ])"},
        {"key not an object", R"({ "SOFTWARE\\Tavrin\\SMS": 5 })"},
        {"one name spelt twice", R"({ "SOFTWARE\\Tavrin\\SMS": { "User": "1", "USER": "2" } })"},
        {"empty key path", R"({ "\\": { "User": "1" } })"},
        {"empty file", ""},
        {"folder at the path", {}, true},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings.json"));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/inner")));
        } else {
            ASSERT_TRUE(writeFile(file, c.content));
        }
        QStringList log;
        SettingsFile store(
            file, [&log](const QString& line) { log.append(line); }, &m_clock);

        // A damaged file reads as empty and reports nothing.
        EXPECT_FALSE(store.readText(kRoot, u"User").found());
        EXPECT_FALSE(store.readNumber(kRoot, u"SMSlength").found());
        EXPECT_FALSE(store.keyExists(kRoot));
        EXPECT_TRUE(store.valueNames(kRoot).isEmpty());
        EXPECT_TRUE(store.subKeyNames(QString()).isEmpty());
        EXPECT_TRUE(log.isEmpty()) << "reading alone reports nothing";

        ASSERT_TRUE(store.writeText(kRoot, u"SenderNr", QStringLiteral("Tavrin")));

        // The damaged content is kept under the file's path plus .damaged- and the clock's stamp.
        const QString aside = file + QStringLiteral(".damaged-20240305-140709");
        EXPECT_EQ(log, QStringList {QStringLiteral("Einstellungsdatei beschädigt, Kopie gesichert: ") + aside});
        if (c.folder) {
            EXPECT_TRUE(QFileInfo::exists(aside + QStringLiteral("/inner")));
        } else {
            EXPECT_EQ(readFile(aside), c.content);
        }
        // The new file holds only what was written after the damage.
        EXPECT_EQ(store.valueNames(kRoot), QStringList {QStringLiteral("SenderNr")});
        EXPECT_EQ(SettingsFile(file).readText(kRoot, u"SenderNr").value, QStringLiteral("Tavrin"));

        // The second write finds a sound file, so no further copy or log line follows.
        ASSERT_TRUE(store.writeText(kRoot, u"User", QStringLiteral("1")));
        EXPECT_EQ(log.size(), 1) << "a sound file is not moved aside";
    }
}

// A second copy made at the same clock time gets -2 appended, so the first copy is kept.
TEST_F(SettingsFileTest, damagedTwiceWithinOneSecond_neverOverwritesTheEarlierCopy)
{
    QDir().mkpath(folder());
    ASSERT_TRUE(writeFile(path(), "first damage"));
    ASSERT_TRUE(m_file.writeText(kRoot, u"User", QStringLiteral("1")));
    ASSERT_TRUE(writeFile(path(), "second damage"));
    ASSERT_TRUE(m_file.writeText(kRoot, u"User", QStringLiteral("2")));

    const QString base = path() + QStringLiteral(".damaged-20240305-140709");
    EXPECT_EQ(readFile(base), QByteArray("first damage"));
    EXPECT_EQ(readFile(base + QStringLiteral("-2")), QByteArray("second damage"));
    ASSERT_EQ(m_log.size(), 2);
    EXPECT_TRUE(m_log.at(1).endsWith(base + QStringLiteral("-2")));
    EXPECT_EQ(m_file.readText(kRoot, u"User").value, QStringLiteral("2"));
}

TEST_F(SettingsFileTest, unreadableFile_isNeverReplaced)
{
    // Root ignores the permission change below, so the test would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    QDir().mkpath(folder());
    const QByteArray content = R"({ "SOFTWARE\\Tavrin\\SMS": { "User": "keep" } })";
    ASSERT_TRUE(writeFile(path(), content));
    // Write-only permission lets the file exist but not be read.
    QFile::setPermissions(path(), QFileDevice::WriteOwner);

    EXPECT_FALSE(m_file.readText(kRoot, u"User").found());
    // A file that exists but cannot be read is not replaced. The write fails with one log line
    // naming the path.
    EXPECT_FALSE(m_file.writeText(kRoot, u"User", QStringLiteral("new")));
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log.at(0).contains(path()));

    // Restores read permission so the content can be checked and the folder removed.
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(path()), content);
}

// A plain file blocks the folder the store needs. Each failed write logs one line, without the
// value. This store has no clock.
TEST_F(SettingsFileTest, folderThatCannotBeMade_failsTheWriteWithALogLine)
{
    ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("blocker")), "a file, not a folder"));
    SettingsFile store(m_dir.filePath(QStringLiteral("blocker/settings.json")),
                       [this](const QString& line) { m_log.append(line); });

    EXPECT_FALSE(store.writeText(kRoot, u"User", QStringLiteral("secret-value")));
    EXPECT_FALSE(store.createKey(kRoot));
    EXPECT_EQ(m_log.size(), 2);
    EXPECT_FALSE(m_log.join(QLatin1Char('\n')).contains(QStringLiteral("secret-value")));
}

} // namespace
