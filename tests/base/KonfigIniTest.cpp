/*
 * Checks KonfigIni::read, which starts from a default-constructed KonfigIni, fills the fields of
 * each recognised section and key of an INI file, and can report each value it rejects to a log
 * callback. Expectations are built with defaultsWith, which names only the fields that differ from
 * the defaults, and are compared as whole structs; PrintTo lets gtest print every field when two
 * differ. Tables cover the rules for numbers, booleans, quotes, comments, case, line ends and
 * encodings. Further tests cover logging, the database settings, the README example and hostile
 * input.
 */
#include "base/KonfigIni.h"

#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace Qt::StringLiterals;

// Readable failure messages: the whole struct, field by field.
void PrintTo(const KonfigIni& ini, std::ostream* os)
{
    *os << "{db_file=" << ini.databaseFile.toStdString() << " debuglevel=" << ini.debugLevel
        << " donotsend=" << ini.doNotSend << " url=" << ini.testUrl.toStdString() << " noupdate=" << ini.noUpdate
        << " timeout=" << ini.testTimeout << " proxy_server=" << ini.proxyServer.toStdString()
        << " proxy_port=" << ini.proxyPort << " proxy_username=" << ini.proxyUsername.toStdString()
        << " proxy_password=" << ini.proxyPassword.toStdString() << " proxy_pw_required=" << ini.proxyPasswordRequired
        << " gateway_host=" << (ini.gatewayHost ? ini.gatewayHost->toStdString() : "(none)")
        << " gateway_cafile=" << ini.gatewayCaFile.toStdString() << " gateway_ports=" << ini.gatewayHttpPort << "/"
        << ini.gatewayHttpsPort << "}";
}

namespace {

class KonfigIniTest : public ::testing::Test
{
protected:
    // Every call overwrites the same konfig.ini in the fixture's temporary folder; the :: reaches
    // the global helper that this member hides.
    QString writeFile(const QByteArray& content)
    {
        const QString path = m_dir.filePath(u"konfig.ini"_s);
        EXPECT_TRUE(::writeFile(path, content));
        return path;
    }

    // Applies the change to a default-constructed KonfigIni, so an expectation lists only what the
    // file should alter.
    static KonfigIni defaultsWith(const std::function<void(KonfigIni&)>& change)
    {
        KonfigIni ini;
        change(ini);
        return ini;
    }

    QTemporaryDir m_dir;
};

// The gateway host is an optional that defaults to absent, which the table later keeps apart from
// a present but empty host.
TEST_F(KonfigIniTest, defaults_matchTheDocumentedValues)
{
    const KonfigIni ini;
    EXPECT_TRUE(ini.databaseFile.isEmpty());
    EXPECT_EQ(ini.debugLevel, 0);
    EXPECT_FALSE(ini.doNotSend);
    EXPECT_FALSE(ini.noUpdate);
    EXPECT_EQ(ini.testTimeout, 0);
    EXPECT_TRUE(ini.proxyServer.isEmpty());
    EXPECT_EQ(ini.proxyPort, 80);
    EXPECT_FALSE(ini.proxyPasswordRequired);
    EXPECT_FALSE(ini.gatewayHost.has_value());
}

TEST_F(KonfigIniTest, read_missingFileOrDirectoryGivesDefaults)
{
    // A missing file, an empty path and a folder with the file's name all yield plain defaults,
    // with no error.
    EXPECT_EQ(KonfigIni::read(m_dir.filePath(u"fehlt.ini"_s)), KonfigIni());
    EXPECT_EQ(KonfigIni::read(QString()), KonfigIni());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"konfig.ini"_s));
    EXPECT_EQ(KonfigIni::read(m_dir.filePath(u"konfig.ini"_s)), KonfigIni());
}

TEST_F(KonfigIniTest, read_fullFileFillsEveryField)
{
    const KonfigIni expected = defaultsWith([](KonfigIni& i) {
        i.databaseFile = u"/srv/sendora/daten/tavrinsms.mdb"_s;
        i.debugLevel = 2;
        i.doNotSend = true;
        i.testUrl = u"https://test.example/api/"_s;
        i.noUpdate = true;
        i.testTimeout = 30;
        i.proxyServer = u"proxy.firma.local"_s;
        i.proxyPort = 3128;
        i.proxyUsername = u"müller"_s;
        i.proxyPassword = u"geheim ;#= "_s;
        i.proxyPasswordRequired = true;
        i.gatewayHost = u"127.0.0.1:8443"_s;
        i.gatewayCaFile = u"/srv/sendora/ca.pem"_s;
        i.gatewayHttpPort = 8080;
        i.gatewayHttpsPort = 0; // outside the TCP range
    });
    EXPECT_EQ(KonfigIni::read(testDataDir() + u"/base/konfig_full.ini"_s), expected);
}

// The euro sign exists in Windows-1252 but not in Latin-1, so this expectation holds only if the
// bytes are decoded as Windows-1252.
TEST_F(KonfigIniTest, read_windows1252FileKeepsUmlautsAndEuro)
{
    const KonfigIni expected = defaultsWith([](KonfigIni& i) {
        i.databaseFile = u"C:\\Daten\\Grüße.mdb"_s;
        i.proxyUsername = u"Jörg"_s;
        i.proxyPassword = u"€uroä"_s;
    });
    EXPECT_EQ(KonfigIni::read(testDataDir() + u"/base/konfig_latin1.ini"_s), expected);
}

TEST_F(KonfigIniTest, read_tableOfFiles)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        std::function<void(KonfigIni&)> expected;
    };
    // Each case writes its bytes to the file; an empty lambda means every field keeps its default.
    // A number keeps the default when it is blank, a bare sign, followed by text, split by a blank
    // or too large, as 99999999999 and 0x1ffffffff are; a proxy port of 0 or 70000 falls back to
    // 80.
    const Case cases[] = {
        {"empty file", "", [](KonfigIni&) {}},
        {"missing port gives 80", "[proxy]\nserver=proxy\n", [](KonfigIni& i) { i.proxyServer = u"proxy"_s; }},
        {"non-numeric integers keep defaults", "[debug]\nlevel=abc\n[test]\ntimeout=12abc\n[proxy]\nport=achtzig\n",
         [](KonfigIni&) {}},
        {"blank, signed-only and spaced numbers keep defaults",
         "[debug]\nlevel=\n[test]\ntimeout=-\n[proxy]\nport=81 81\n", [](KonfigIni&) {}},
        {"booleans 0, 7 and -1", "[test]\ndonotsend=0\nnoupdate=7\n[proxy]\npassword_required=-1\n",
         [](KonfigIni& i) {
             // Any non-zero integer counts as true, so 7 and -1 both do, while 0 leaves donotsend
             // false; text such as abc or true keeps the default.
             i.noUpdate = true;
             i.proxyPasswordRequired = true;
         }},
        {"boolean text keeps default", "[test]\ndonotsend=abc\nnoupdate=true\n", [](KonfigIni&) {}},
        {"signed and hexadecimal integers",
         "[debug]\nlevel=0x10\n[test]\ntimeout=$1f\n[proxy]\nport=+0X1F90\n[test]\ndonotsend=$0\n",
         [](KonfigIni& i) {
             // Hexadecimal takes 0x, 0X or $ with an optional sign: 0x10 gives 16, $1f gives 31
             // and +0X1F90 gives 8080, while donotsend=$0 is a false zero.
             i.debugLevel = 16;
             i.testTimeout = 31;
             i.proxyPort = 8080;
         }},
        {"negative integers", "[debug]\nlevel=-3\n[test]\ntimeout=-$10\n",
         [](KonfigIni& i) {
             // The minus goes before the $ prefix, so -$10 gives -16.
             i.debugLevel = -3;
             i.testTimeout = -16;
         }},
        {"out-of-range numbers keep defaults", "[debug]\nlevel=99999999999\n[test]\ntimeout=0x1ffffffff\n",
         [](KonfigIni&) {}},
        {"port outside the TCP range gives 80", "[proxy]\nserver=p\nport=70000\n",
         [](KonfigIni& i) { i.proxyServer = u"p"_s; }},
        {"port 0 gives 80", "[proxy]\nport=0\n", [](KonfigIni&) {}},
        {"matching double quotes are removed",
         "[proxy]\npassword=\"  a b  \"\nusername=\"\"\nserver=\"proxy\n[test]\nurl='x'\n",
         [](KonfigIni& i) {
             // Only a matching pair of double quotes is stripped, keeping the blanks inside and
             // turning "" into an empty username; a lone opening quote and single quotes stay in
             // the value. Quotes go before number parsing, as level="4" in the next case shows.
             i.proxyPassword = u"  a b  "_s;
             i.proxyServer = u"\"proxy"_s;
             i.testUrl = u"'x'"_s;
         }},
        {"quoted number", "[debug]\nlevel=\"4\"\n", [](KonfigIni& i) { i.debugLevel = 4; }},
        {"section and key names ignore case", "[PROXY]\nSERVER=gross\nPort=8080\n[Debug]\nLEVEL=2\n[GateWay]\nHOST=h\n",
         [](KonfigIni& i) {
             // Section and key names match whatever their case.
             i.proxyServer = u"gross"_s;
             i.proxyPort = 8080;
             i.debugLevel = 2;
             i.gatewayHost = u"h"_s;
         }},
        {"comment lines are skipped", "[debug]\n;level=5\n  # level=6\nlevel=1\n",
         [](KonfigIni& i) { i.debugLevel = 1; }},
        {"first occurrence wins, also across repeated sections",
         "[debug]\nlevel=2\nlevel=3\n[test]\n[debug]\nlevel=4\n", [](KonfigIni& i) { i.debugLevel = 2; }},
        {"keys outside a section and lines without = are ignored",
         "level=9\n[debug]\nlevel\nDas ist kein Schlüssel\nlevel=1\n", [](KonfigIni& i) { i.debugLevel = 1; }},
        {"keys under a broken header are ignored", "[proxy\nserver=x\n[debug]\nlevel=1\n",
         [](KonfigIni& i) { i.debugLevel = 1; }},
        {"blanks around names and values; split at the first =",
         "  [ proxy ]  \n\t server \t=  p1  \npassword = a=b \n",
         [](KonfigIni& i) {
             // Blanks and tabs are trimmed around header names, keys and values, and a line splits
             // at its first =, so a=b stays the password. The nearby cases show further rules. The
             // first occurrence of a key wins, even across a repeated section or with an empty
             // value. Keys before any section, lines without = and keys under an unclosed header
             // are ignored.
             i.proxyServer = u"p1"_s;
             i.proxyPassword = u"a=b"_s;
         }},
        {"first occurrence wins even when empty", "[db]\nfile=\nfile=/x\n", [](KonfigIni&) {}},
        {"an empty host is a host", "[gateway]\nhost=\n", [](KonfigIni& i) { i.gatewayHost = u""_s; }},
        {"CRLF and CR line ends", "[debug]\r\nlevel=2\r\n[test]\rtimeout=5\r",
         [](KonfigIni& i) {
             // A lone CR also ends a line, so the [test] header and timeout=5 are seen.
             i.debugLevel = 2;
             i.testTimeout = 5;
         }},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBF[proxy]\nusername=G\xC3\xBCnther\n",
         [](KonfigIni& i) { i.proxyUsername = u"Günther"_s; }},
        {"NUL inside a value makes it no number",
         QByteArray("[debug]\nlevel=3\0x\n", sizeof("[debug]\nlevel=3\0x\n") - 1), [](KonfigIni&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KonfigIni expected;
        c.expected(expected);
        EXPECT_EQ(KonfigIni::read(writeFile(c.content)), expected);
    }
}

// A ; after a value starts no comment. It makes level and donotsend invalid, but it stays part of
// the string values server and password. Each rejected value yields one line naming the section,
// the key, the raw value and the default now in force; accepted values such as https_port=18443
// log nothing.
TEST_F(KonfigIniTest, read_logsOneLinePerValueThatKeepsItsDefault)
{
    const QByteArray content = "[debug]\nlevel=2   ; mehr Zeilen\n"
                               "[test]\ndonotsend=1 ; kein Versand\nnoupdate=1\ntimeout=\n"
                               "[proxy]\nserver=p ; Kommentar\nport=70000\npassword=geheim ; x\npassword_required=ja\n"
                               "[gateway]\nhttp_port=-1\nhttps_port=18443\n";
    QStringList log;
    const KonfigIni ini = KonfigIni::read(writeFile(content), [&log](const QString& line) { log << line; });
    EXPECT_EQ(ini, defaultsWith([](KonfigIni& i) {
                  i.noUpdate = true;
                  i.proxyServer = u"p ; Kommentar"_s;
                  i.proxyPassword = u"geheim ; x"_s;
                  i.gatewayHttpsPort = 18443;
              }));
    EXPECT_EQ(log, (QStringList {u"konfig.ini [debug] level=2   ; mehr Zeilen ist ungültig, es gilt 0"_s,
                                 u"konfig.ini [test] donotsend=1 ; kein Versand ist ungültig, es gilt 0"_s,
                                 u"konfig.ini [test] timeout= ist ungültig, es gilt 0"_s,
                                 u"konfig.ini [proxy] port=70000 ist ungültig, es gilt 80"_s,
                                 u"konfig.ini [proxy] password_required=ja ist ungültig, es gilt 0"_s,
                                 u"konfig.ini [gateway] http_port=-1 ist ungültig, es gilt 0"_s}));
    // The password's text must never reach the log, not even inside another line.
    EXPECT_FALSE(log.join(u'\n').contains(u"geheim"));

    log.clear();
    KonfigIni::read(testDataDir() + u"/base/konfig_latin1.ini"_s, [&log](const QString& line) { log << line; });
    EXPECT_TRUE(log.isEmpty()) << "values that parse log nothing";
}

// Driver and SSL mode are lowercased, so PostgreS becomes postgres and Verify-Full becomes
// verify-full. A password key is reported by name in one log line but is never stored or logged.
TEST_F(KonfigIniTest, read_databaseServerWithoutEverTakingAPassword)
{
    const QByteArray content = "[db]\ndriver=PostgreS\nhost=db.buero.lan\nport=5433\nname=sendora\nuser=kasse\n"
                               "sslmode=Verify-Full\nsslrootcert=/etc/ssl/buero-ca.pem\npassword=geheim\n";
    QStringList log;
    const KonfigIni ini = KonfigIni::read(writeFile(content), [&log](const QString& line) { log << line; });
    EXPECT_TRUE(ini.usesDatabaseServer());
    EXPECT_EQ(ini, defaultsWith([](KonfigIni& i) {
                  i.databaseDriver = u"postgres"_s;
                  i.databaseHost = u"db.buero.lan"_s;
                  i.databasePort = 5433;
                  i.databaseName = u"sendora"_s;
                  i.databaseUser = u"kasse"_s;
                  i.databaseSslMode = u"verify-full"_s;
                  i.databaseSslRootCert = u"/etc/ssl/buero-ca.pem"_s;
              }));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().startsWith(u"konfig.ini [db] password wird nicht gelesen"_s));
    EXPECT_FALSE(log.join(u'\n').contains(u"geheim"_s));

    // An unknown driver keeps the file; a mistyped mode never weakens the connection.
    log.clear();
    // An unknown driver leaves usesDatabaseServer false, a port of 0 falls back to 5432, and three
    // log lines result.
    const KonfigIni odd = KonfigIni::read(writeFile("[db]\ndriver=mysql\nsslmode=verify_full\nport=0\n"),
                                          [&log](const QString& line) { log << line; });
    EXPECT_FALSE(odd.usesDatabaseServer());
    EXPECT_EQ(odd.databaseSslMode, u"verify-full"_s);
    EXPECT_EQ(odd.databasePort, 5432);
    EXPECT_EQ(log.size(), 3) << log.join(u'\n').toStdString();
}

// The example of the README is what people copy: it must mean what it says.
TEST_F(KonfigIniTest, readmeExample_meansWhatItsCommentsSay)
{
    // Finds the konfig.ini heading, then the first ini code fence after it; begin + 7 skips the
    // seven characters of the opening fence line, and end marks the closing fence.
    const QString readme = QString::fromUtf8(readFile(testDataDir() + u"/../../README.md"_s));
    const qsizetype section = readme.indexOf(u"## konfig.ini"_s);
    ASSERT_GE(section, 0);
    const qsizetype begin = readme.indexOf(u"```ini\n"_s, section);
    const qsizetype end = readme.indexOf(u"```"_s, begin + 7);
    ASSERT_TRUE(begin > 0 && end > begin);
    QStringList log;
    const KonfigIni ini = KonfigIni::read(writeFile(readme.mid(begin + 7, end - begin - 7).toUtf8()),
                                          [&log](const QString& line) { log << line; });
    // The example must parse without a single rejected value.
    EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
    EXPECT_EQ(ini, defaultsWith([](KonfigIni& i) {
                  i.databaseFile = u"/path/to/other.mdb"_s;
                  i.debugLevel = 1;
                  i.doNotSend = true;
                  i.noUpdate = true;
                  i.proxyServer = u"proxy.example"_s;
                  i.proxyPort = 3128;
                  i.proxyUsername = u"user"_s;
                  i.proxyPassword = u"secret"_s;
                  i.gatewayHost = u"127.0.0.1:8443"_s;
                  i.gatewayHttpPort = 18080;
                  i.gatewayHttpsPort = 18443;
                  i.gatewayCaFile = u"/path/to/ca.pem"_s;
                  i.contactStores = u"/srv/adressbuecher"_s;
              }));
}

// 64 KiB from a fixed-seed linear congruential generator, keeping the top byte of each state, so
// every run feeds the same bytes and the read must still end in plain defaults.
TEST_F(KonfigIniTest, read_binaryGarbageGivesDefaults)
{
    QByteArray garbage;
    quint32 state = 12345;
    for (int i = 0; i < 64 * 1024; ++i) {
        state = state * 1103515245u + 12345u;
        garbage.append(static_cast<char>(state >> 24));
    }
    EXPECT_EQ(KonfigIni::read(writeFile(garbage)), KonfigIni());
}

TEST_F(KonfigIniTest, read_veryLongLinesDoNotHideLaterKeys)
{
    // A 1 MiB value must come back whole. A 512 KiB line of only = signs, which splits into an
    // empty key, must not swallow the level=7 after it.
    QByteArray content = "[proxy]\nserver=" + QByteArray(1024 * 1024, 'x') + "\n";
    content += "[debug]\n" + QByteArray(512 * 1024, '=') + "\nlevel=7\n";
    const KonfigIni ini = KonfigIni::read(writeFile(content));
    EXPECT_EQ(ini.proxyServer.size(), 1024 * 1024);
    EXPECT_EQ(ini.debugLevel, 7);
}

TEST_F(KonfigIniTest, read_neverWritesTheFile)
{
    const QByteArray content = "[debug]\nlevel=1\n";
    const QString path = writeFile(content);
    // read takes only a path and must leave the file's bytes unchanged.
    KonfigIni::read(path);
    EXPECT_EQ(readFile(path), content);
}

} // namespace
