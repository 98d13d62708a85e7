#include "base/KonfigIni.h"
#include "common/TestFiles.h"

#include "common/TestEnvironment.h"
#include "common/QtPrinters.h"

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
    *os << "{db_file=" << ini.ini_db_file.toStdString() << " debuglevel=" << ini.ini_debuglevel
        << " donotsend=" << ini.ini_donotsend << " url=" << ini.ini_url.toStdString()
        << " noupdate=" << ini.ini_noupdate << " timeout=" << ini.ini_timeout
        << " proxy_server=" << ini.ini_proxy_server.toStdString()
        << " proxy_port=" << ini.ini_proxy_port
        << " proxy_username=" << ini.ini_proxy_username.toStdString()
        << " proxy_password=" << ini.ini_proxy_password.toStdString()
        << " proxy_pw_required=" << ini.ini_proxy_pw_required
        << " gateway_host=" << ini.ini_gateway_host.toStdString()
        << " gateway_cafile=" << ini.ini_gateway_cafile.toStdString()
        << " gateway_ports=" << ini.ini_gateway_http_port << "/" << ini.ini_gateway_https_port << "}";
}

namespace {

class KonfigIniTest : public ::testing::Test
{
protected:
    QString writeFile(const QByteArray& content)
    {
        const QString path = m_dir.filePath(u"konfig.ini"_s);
        EXPECT_TRUE(::writeFile(path, content));
        return path;
    }

    static KonfigIni defaultsWith(const std::function<void(KonfigIni&)>& change)
    {
        KonfigIni ini;
        change(ini);
        return ini;
    }

    QTemporaryDir m_dir;
};

TEST_F(KonfigIniTest, defaults_matchTheDocumentedValues)
{
    const KonfigIni ini;
    EXPECT_TRUE(ini.ini_db_file.isEmpty());
    EXPECT_EQ(ini.ini_debuglevel, 0);
    EXPECT_FALSE(ini.ini_donotsend);
    EXPECT_FALSE(ini.ini_noupdate);
    EXPECT_EQ(ini.ini_timeout, 0);
    EXPECT_TRUE(ini.ini_proxy_server.isEmpty());
    EXPECT_EQ(ini.ini_proxy_port, 80);
    EXPECT_FALSE(ini.ini_proxy_pw_required);
    EXPECT_TRUE(ini.ini_gateway_host.isEmpty());
}

TEST_F(KonfigIniTest, read_missingFileOrDirectoryGivesDefaults)
{
    EXPECT_EQ(KonfigIni::read(m_dir.filePath(u"fehlt.ini"_s)), KonfigIni());
    EXPECT_EQ(KonfigIni::read(QString()), KonfigIni());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"konfig.ini"_s));
    EXPECT_EQ(KonfigIni::read(m_dir.filePath(u"konfig.ini"_s)), KonfigIni());
}

TEST_F(KonfigIniTest, read_fullFileFillsEveryField)
{
    const KonfigIni expected = defaultsWith([](KonfigIni& i) {
        i.ini_db_file = u"/srv/sendora/daten/tavrinsms.mdb"_s;
        i.ini_debuglevel = 2;
        i.ini_donotsend = true;
        i.ini_url = u"https://test.example/api/"_s;
        i.ini_noupdate = true;
        i.ini_timeout = 30;
        i.ini_proxy_server = u"proxy.firma.local"_s;
        i.ini_proxy_port = 3128;
        i.ini_proxy_username = u"müller"_s;
        i.ini_proxy_password = u"geheim ;#= "_s;
        i.ini_proxy_pw_required = true;
        i.ini_gateway_host = u"127.0.0.1:8443"_s;
        i.ini_gateway_cafile = u"/srv/sendora/ca.pem"_s;
        i.ini_gateway_http_port = 8080;
        i.ini_gateway_https_port = 0; // outside the TCP range
    });
    EXPECT_EQ(KonfigIni::read(testDataDir() + u"/base/konfig_full.ini"_s), expected);
}

TEST_F(KonfigIniTest, read_windows1252FileKeepsUmlautsAndEuro)
{
    const KonfigIni expected = defaultsWith([](KonfigIni& i) {
        i.ini_db_file = u"C:\\Daten\\Grüße.mdb"_s;
        i.ini_proxy_username = u"Jörg"_s;
        i.ini_proxy_password = u"€uroä"_s;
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
    const Case cases[] = {
        {"empty file", "", [](KonfigIni&) {}},
        {"missing port gives 80", "[proxy]\nserver=proxy\n",
         [](KonfigIni& i) { i.ini_proxy_server = u"proxy"_s; }},
        {"non-numeric integers keep defaults",
         "[debug]\nlevel=abc\n[test]\ntimeout=12abc\n[proxy]\nport=achtzig\n", [](KonfigIni&) {}},
        {"blank, signed-only and spaced numbers keep defaults",
         "[debug]\nlevel=\n[test]\ntimeout=-\n[proxy]\nport=81 81\n", [](KonfigIni&) {}},
        {"booleans 0, 7 and -1", "[test]\ndonotsend=0\nnoupdate=7\n[proxy]\npassword_required=-1\n",
         [](KonfigIni& i) {
             i.ini_noupdate = true;
             i.ini_proxy_pw_required = true;
         }},
        {"boolean text keeps default", "[test]\ndonotsend=abc\nnoupdate=true\n", [](KonfigIni&) {}},
        {"signed and hexadecimal integers",
         "[debug]\nlevel=0x10\n[test]\ntimeout=$1f\n[proxy]\nport=+0X1F90\n[test]\ndonotsend=$0\n",
         [](KonfigIni& i) {
             i.ini_debuglevel = 16;
             i.ini_timeout = 31;
             i.ini_proxy_port = 8080;
         }},
        {"negative integers", "[debug]\nlevel=-3\n[test]\ntimeout=-$10\n",
         [](KonfigIni& i) {
             i.ini_debuglevel = -3;
             i.ini_timeout = -16;
         }},
        {"out-of-range numbers keep defaults",
         "[debug]\nlevel=99999999999\n[test]\ntimeout=0x1ffffffff\n", [](KonfigIni&) {}},
        {"port outside the TCP range gives 80", "[proxy]\nserver=p\nport=70000\n",
         [](KonfigIni& i) { i.ini_proxy_server = u"p"_s; }},
        {"port 0 gives 80", "[proxy]\nport=0\n", [](KonfigIni&) {}},
        {"matching double quotes are removed",
         "[proxy]\npassword=\"  a b  \"\nusername=\"\"\nserver=\"proxy\n[test]\nurl='x'\n",
         [](KonfigIni& i) {
             i.ini_proxy_password = u"  a b  "_s;
             i.ini_proxy_server = u"\"proxy"_s;
             i.ini_url = u"'x'"_s;
         }},
        {"quoted number", "[debug]\nlevel=\"4\"\n", [](KonfigIni& i) { i.ini_debuglevel = 4; }},
        {"section and key names ignore case",
         "[PROXY]\nSERVER=gross\nPort=8080\n[Debug]\nLEVEL=2\n[GateWay]\nHOST=h\n",
         [](KonfigIni& i) {
             i.ini_proxy_server = u"gross"_s;
             i.ini_proxy_port = 8080;
             i.ini_debuglevel = 2;
             i.ini_gateway_host = u"h"_s;
         }},
        {"comment lines are skipped", "[debug]\n;level=5\n  # level=6\nlevel=1\n",
         [](KonfigIni& i) { i.ini_debuglevel = 1; }},
        {"first occurrence wins, also across repeated sections",
         "[debug]\nlevel=2\nlevel=3\n[test]\n[debug]\nlevel=4\n",
         [](KonfigIni& i) { i.ini_debuglevel = 2; }},
        {"keys outside a section and lines without = are ignored",
         "level=9\n[debug]\nlevel\nDas ist kein Schlüssel\nlevel=1\n",
         [](KonfigIni& i) { i.ini_debuglevel = 1; }},
        {"keys under a broken header are ignored", "[proxy\nserver=x\n[debug]\nlevel=1\n",
         [](KonfigIni& i) { i.ini_debuglevel = 1; }},
        {"blanks around names and values; split at the first =",
         "  [ proxy ]  \n\t server \t=  p1  \npassword = a=b \n", [](KonfigIni& i) {
             i.ini_proxy_server = u"p1"_s;
             i.ini_proxy_password = u"a=b"_s;
         }},
        {"first occurrence wins even when empty", "[db]\nfile=\nfile=/x\n", [](KonfigIni&) {}},
        {"CRLF and CR line ends", "[debug]\r\nlevel=2\r\n[test]\rtimeout=5\r",
         [](KonfigIni& i) {
             i.ini_debuglevel = 2;
             i.ini_timeout = 5;
         }},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBF[proxy]\nusername=G\xC3\xBCnther\n",
         [](KonfigIni& i) { i.ini_proxy_username = u"Günther"_s; }},
        {"NUL inside a value makes it no number", QByteArray("[debug]\nlevel=3\0x\n", sizeof("[debug]\nlevel=3\0x\n") - 1),
         [](KonfigIni&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KonfigIni expected;
        c.expected(expected);
        EXPECT_EQ(KonfigIni::read(writeFile(c.content)), expected);
    }
}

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
    QByteArray content = "[proxy]\nserver=" + QByteArray(1024 * 1024, 'x') + "\n";
    content += "[debug]\n" + QByteArray(512 * 1024, '=') + "\nlevel=7\n";
    const KonfigIni ini = KonfigIni::read(writeFile(content));
    EXPECT_EQ(ini.ini_proxy_server.size(), 1024 * 1024);
    EXPECT_EQ(ini.ini_debuglevel, 7);
}

TEST_F(KonfigIniTest, read_neverWritesTheFile)
{
    const QByteArray content = "[debug]\nlevel=1\n";
    const QString path = writeFile(content);
    KonfigIni::read(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
}

} // namespace
