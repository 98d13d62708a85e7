/*
 * Tests the protector that turns an API key into a prefixed stored form and back, with a 32-byte
 * key file in a temporary folder and log lines collected in m_log. protect creates the key file on
 * first use. unprotect returns unprefixed values unchanged and gives nothing for changed, cut or
 * foreign forms. Key files with wrong permissions or size, and key paths that are folders or
 * links, are refused with a log line naming the path, and the file is left as it was.
 */
#include "settings/ApiKeyProtector.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ApiKeyProtectorTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString keyPath() const { return m_dir.filePath(QStringLiteral("config/Tavrin/secret.key")); }

    // m_dir and m_log are declared before m_protector, because its initializer calls keyPath and
    // captures m_log.
    QTemporaryDir m_dir;
    QStringList m_log;
    ApiKeyProtector m_protector {keyPath(), [this](const QString& line) { m_log.append(line); }};
};

TEST_F(ApiKeyProtectorTest, protectThenUnprotect_roundTrips)
{
    // The cases are the empty key, non-Latin text with a surrogate pair, and a long value.
    const QStringList plains {QString(), QStringLiteral("abc"), QStringLiteral("Schlüssel-ÄÖÜ-\U0001F600"),
                              QString(1000, QLatin1Char('k'))};
    for (const QString& plain : plains) {
        const std::optional<QString> stored = m_protector.protect(plain);
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(stored->startsWith(ApiKeyProtector::kPrefix));
        EXPECT_TRUE(ApiKeyProtector::isProtected(*stored));
        if (!plain.isEmpty()) {
            // The plain key must not appear anywhere in the stored form.
            EXPECT_FALSE(stored->contains(plain));
        }
        EXPECT_EQ(m_protector.unprotect(*stored), plain);

        // A new protector given only the path reads the key file the first one wrote and must
        // still recover the value.
        ApiKeyProtector sameUser(keyPath());
        EXPECT_EQ(sameUser.unprotect(*stored), plain) << "another process of the same user";
    }
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(ApiKeyProtectorTest, protectingTwice_givesDifferentForms)
{
    QSet<QString> forms;
    for (int i = 0; i < 3; ++i)
        forms.insert(m_protector.protect(QStringLiteral("same key")).value_or(QString()));
    // Three protections of the same key give three different forms, so the stored form does not
    // depend on the key alone.
    EXPECT_EQ(forms.size(), 3);
}

TEST_F(ApiKeyProtectorTest, keyFile_isCreatedOnFirstProtect_privateAnd32Bytes)
{
    // Unprefixed text comes back as it is, and the call creates no key file.
    EXPECT_EQ(m_protector.unprotect(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_FALSE(QFileInfo::exists(keyPath())) << "nothing to protect, no key";

    ASSERT_TRUE(m_protector.protect(QStringLiteral("x")).has_value());
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(keyPath()).constData(), &info), 0);
    // Only the owner's read and write bits (0600) may be set; 07777 also takes in the setuid,
    // setgid and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    // The key folder holds nothing but secret.key, hidden files included.
    EXPECT_EQ(QDir(QFileInfo(keyPath()).absolutePath())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {QStringLiteral("secret.key")})
        << "no temporary file stays behind";
}

TEST_F(ApiKeyProtectorTest, unprotectableValues_giveNothing)
{
    const QString stored = m_protector.protect(QStringLiteral("AK-geheim")).value_or(QString());
    ASSERT_FALSE(stored.isEmpty());
    QString flipped = stored;
    // One character 20 places past the prefix becomes A, or B if it already is A, so the value
    // differs in exactly one position.
    const qsizetype middle = ApiKeyProtector::kPrefix.size() + 20;
    flipped[middle] = flipped[middle] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

    const QString prefix = ApiKeyProtector::kPrefix.toString();
    // The broken forms are one changed character, the last four characters cut off, the prefix
    // alone, text that is not base64, and a very short base64 payload.
    const QStringList broken {flipped, stored.left(stored.size() - 4), prefix, prefix + QStringLiteral("not base64 !"),
                              prefix + QStringLiteral("AAAA")};
    for (const QString& value : broken)
        EXPECT_FALSE(m_protector.unprotect(value).has_value()) << value.toStdString();

    // A protector with its own key file in another folder cannot read a form made with the first
    // key.
    ApiKeyProtector otherUser(m_dir.filePath(QStringLiteral("other/secret.key")));
    ASSERT_TRUE(otherUser.protect(QStringLiteral("other")).has_value());
    EXPECT_FALSE(otherUser.unprotect(stored).has_value());

    // Losing the key file loses the protected value, also after a new key exists.
    ASSERT_TRUE(QFile::remove(keyPath()));
    EXPECT_FALSE(m_protector.unprotect(stored).has_value());
    ASSERT_TRUE(m_protector.protect(QStringLiteral("new")).has_value());
    EXPECT_FALSE(m_protector.unprotect(stored).has_value());
}

TEST_F(ApiKeyProtectorTest, unsafeOrBrokenKeyFile_isRefusedLoggedAndKept)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        QFileDevice::Permissions permissions;
        const char* logged;
    };
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const Case cases[] = {
        {"readable by group and others", QByteArray(32, 'k'), owner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
         "nicht nur für den Benutzer"},
        {"writable by group", QByteArray(32, 'k'), owner | QFileDevice::WriteGroup, "nicht nur für den Benutzer"},
        {"too short", QByteArray(31, 'k'), owner, "falsche Größe"},
        {"too long", QByteArray(33, 'k'), owner, "falsche Größe"},
        {"empty", QByteArray(), owner, "falsche Größe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        QDir().mkpath(QFileInfo(keyPath()).absolutePath());
        QFile::remove(keyPath());
        ASSERT_TRUE(writeFile(keyPath(), c.content));
        ASSERT_TRUE(QFile::setPermissions(keyPath(), c.permissions));

        // With a bad key file, both protect and a well-formed unprotect are refused.
        EXPECT_FALSE(m_protector.protect(QStringLiteral("AK-geheim")).has_value());
        EXPECT_FALSE(
            m_protector
                .unprotect(ApiKeyProtector::kPrefix.toString() + QString::fromLatin1(QByteArray(40, 'A').toBase64()))
                .has_value());
        ASSERT_FALSE(m_log.isEmpty());
        // The first log line gives the reason and the key path, and no line shows the key that was
        // being protected.
        EXPECT_TRUE(m_log.at(0).contains(QString::fromUtf8(c.logged))) << m_log.at(0).toStdString();
        EXPECT_TRUE(m_log.at(0).contains(keyPath()));
        EXPECT_FALSE(m_log.join(QLatin1Char(' ')).contains(QStringLiteral("AK-geheim")));

        EXPECT_EQ(readFile(keyPath()), c.content) << "the key file is never replaced";
    }
}

TEST_F(ApiKeyProtectorTest, keyPathThatIsAFolderOrALink_isRefused)
{
    // A folder at the key path is refused.
    ASSERT_TRUE(QDir().mkpath(keyPath()));
    EXPECT_FALSE(m_protector.protect(QStringLiteral("x")).has_value());
    ASSERT_TRUE(QDir().rmdir(keyPath()));

    const QString target = m_dir.filePath(QStringLiteral("elsewhere.key"));
    ASSERT_TRUE(writeFile(target, QByteArray(32, 'k')));
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A symbolic link to an otherwise valid private 32-byte key file is refused too.
    ASSERT_TRUE(QFile::link(target, keyPath()));
    EXPECT_FALSE(m_protector.protect(QStringLiteral("x")).has_value());
    // There is one log line for each refusal, the folder and the link.
    EXPECT_EQ(m_log.size(), 2);
}

} // namespace
