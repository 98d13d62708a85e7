/*
 * Tests the gateway-sim's update answer and its download route. Each test writes an offers folder
 * with three packages and a manifest, starts the sim with --offers pointing at it, and posts
 * update or message requests to see which packages come back. checkOffers compares every member of
 * each offer with the manifest data and the SHA-256 of the bytes written in SetUp, and returns
 * just the names in answer order, so each case compares one list. Further tests fetch each offered
 * URL over both schemes, and probe a set of paths that try to leave the offers folder, all of
 * which must give 404.
 */
#include "GatewaySimFixture.h"
#include "common/TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Builds an update request body with the given text spliced in as the "files" member. The text is
// neither checked nor escaped, so callers must pass a valid JSON array; snr and dnr stay empty, as
// in a plain update query.
std::string updateBody(const std::string& files)
{
    return R"({"apikey":"key","appversion":"1.0.0.1","appid":"1","snr":"","confirmemail":"","dnr":"","files":)" + files
           + R"(,"action":"update"})";
}

} // namespace

// An offers folder with three packages, and a file beside it that must not
// be reachable through the downloads.
class GatewaySimUpdateTest : public GatewaySimFixture
{
protected:
    void SetUp() override
    {
        // The temporary root holds both the offers folder and the file beside it, and all of it is
        // removed with the fixture.
        ASSERT_TRUE(m_root.isValid());
        const QDir root(m_root.path());
        ASSERT_TRUE(root.mkdir(QStringLiteral("offers")));
        m_offersDir = root.filePath(QStringLiteral("offers"));
        const QDir offers(m_offersDir);
        // The second package ends in a zero and a 0xff byte, built with an explicit length so the
        // zero is kept; the third is 300000 bytes, so hashes and downloads also cover a larger
        // body.
        m_files = {
            {"TavrinSMS.zip", QByteArray("PK\x03\x04 client package")},
            {"tavrincomreplace.zip", QByteArray("PK\x03\x04 updater package") + QByteArray("\x00\xff", 2)},
            {"TavrincomIE.zip", QByteArray(300000, 'i')},
        };
        // The written bytes stay in m_files, so checkOffers and the download test can hash exactly
        // what lies on disk.
        for (const auto& [name, content] : m_files)
            ASSERT_TRUE(writeFile(offers.filePath(QString::fromStdString(name)), content));
        // The manifest spells its names in mixed case, and its order is the order the answer must
        // keep, whatever order the request lists them in.
        ASSERT_TRUE(writeFile(offers.filePath(QStringLiteral("offers.json")), R"([
            {"filename": "tavrinsms", "version": "1.0.0.2", "file": "TavrinSMS.zip"},
            {"filename": "TavrincomReplace", "version": "2.0.0.0", "file": "tavrincomreplace.zip"},
            {"filename": "tavrincomie", "version": "1.0.0.10", "file": "TavrincomIE.zip"}
        ])"));
        // secret.txt lies outside the offers folder, and link.txt inside it is a symbolic link to
        // it; the download test expects the link to be refused as well.
        ASSERT_TRUE(writeFile(root.filePath(QStringLiteral("secret.txt")), "secret"));
        ASSERT_TRUE(
            QFile::link(root.filePath(QStringLiteral("secret.txt")), offers.filePath(QStringLiteral("link.txt"))));
    }

    bool startWithOffers() { return startSim({QStringLiteral("--offers"), m_offersDir}); }

    // Checks every member of every offer against the offers folder and
    // returns the offered file names in answer order.
    std::vector<std::string> checkOffers(const json& files) const
    {
        std::vector<std::string> names;
        // A missing or non-array member is reported and gives an empty list, so the caller's list
        // comparison fails as well, with the answer text in the message.
        if (!files.is_array()) {
            ADD_FAILURE() << "\"files\" is not an array: " << files.dump();
            return names;
        }
        // Expected version and "filename" per package, mirroring the manifest written in SetUp.
        const std::map<std::string, std::string> versions = {{"TavrinSMS.zip", "1.0.0.2"},
                                                             {"tavrincomreplace.zip", "2.0.0.0"},
                                                             {"TavrincomIE.zip", "1.0.0.10"}};
        const std::map<std::string, std::string> filenames = {{"TavrinSMS.zip", "tavrinsms"},
                                                              {"tavrincomreplace.zip", "TavrincomReplace"},
                                                              {"TavrincomIE.zip", "tavrincomie"}};
        for (const json& offer : files) {
            // An offer without "name" yields "", which is not in m_files and so counts as unknown;
            // its name is still pushed so the returned list shows it.
            const std::string name = offer.value("name", "");
            names.push_back(name);
            if (!m_files.contains(name)) {
                ADD_FAILURE() << "unknown offer " << offer.dump();
                continue;
            }
            EXPECT_EQ(offer.value("filename", ""), filenames.at(name));
            EXPECT_EQ(offer.value("version", ""), versions.at(name));
            // The URL is the folder only, on the plain HTTP port, even when the update was asked
            // for over HTTPS; the client joins URL and name.
            EXPECT_EQ(offer.value("url", ""), "http://127.0.0.1:" + std::to_string(m_sim->httpPort()) + "/download/");
            EXPECT_EQ(offer.value("hash", ""),
                      QCryptographicHash::hash(m_files.at(name), QCryptographicHash::Sha256).toHex().toStdString());
            // Exactly five members: name, filename, version, url and hash, so any extra member
            // fails.
            EXPECT_EQ(offer.size(), 5u) << offer.dump();
        }
        return names;
    }

    QTemporaryDir m_root;
    QString m_offersDir;
    std::map<std::string, QByteArray> m_files;
};

TEST_F(GatewaySimUpdateTest, offers_onlyFilesNewerThanTheRequestsVersion)
{
    ASSERT_TRUE(startWithOffers());
    const struct
    {
        const char* name;
        std::string files;
        std::vector<std::string> offered;
    } cases[] = {
        {"older version", R"([{"version":"1.0.0.1","filename":"tavrinsms"}])", {"TavrinSMS.zip"}},
        {"same version", R"([{"version":"1.0.0.2","filename":"tavrinsms"}])", {}},
        {"newer version", R"([{"version":"1.0.1.0","filename":"tavrinsms"}])", {}},
        {"numbers, not texts", R"([{"version":"1.0.0.9","filename":"tavrincomie"}])", {"TavrincomIE.zip"}},
        {"ten is newer than nine", R"([{"version":"1.0.0.10","filename":"tavrincomie"}])", {}},
        {"name ignores case", R"([{"version":"1.9.9.9","filename":"TAVRINCOMREPLACE"}])", {"tavrincomreplace.zip"}},
        {"missing version", R"([{"filename":"tavrinsms"}])", {"TavrinSMS.zip"}},
        {"short version", R"([{"version":"1.0","filename":"tavrinsms"}])", {"TavrinSMS.zip"}},
        {"version not a text", R"([{"version":2,"filename":"tavrinsms"}])", {"TavrinSMS.zip"}},
        {"unlisted file", R"([{"version":"0.0.0.0","filename":"tavrinsms.exe"}])", {}},
        {"no files", "[]", {}},
        {"all, in manifest order",
         R"([{"version":"0.0.0.1","filename":"tavrincomie"},{"version":"1.0.0.0","filename":"tavrincomreplace"},{"version":"1.0.0.0","filename":"tavrinsms"}])",
         {"TavrinSMS.zip", "tavrincomreplace.zip", "TavrincomIE.zip"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The update query goes over HTTPS; the sim answers on both schemes.
        const httplib::Result result = post("/api/update/", updateBody(c.files), Scheme::Https);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
        // With exceptions off, an unparsable body gives a discarded value, so is_object fails and
        // the body is printed instead of the test throwing.
        const json answer = json::parse(result->body, nullptr, false);
        ASSERT_TRUE(answer.is_object()) << result->body;
        EXPECT_EQ(answer.value("success", false), true);
        EXPECT_EQ(checkOffers(answer["files"]), c.offered);
    }
}

TEST_F(GatewaySimUpdateTest, offeredFiles_downloadWithTheOfferedHash)
{
    ASSERT_TRUE(startWithOffers());
    const httplib::Result result = post(
        "/api/update/",
        updateBody(
            R"([{"version":"0.0.0.0","filename":"tavrinsms"},{"version":"0.0.0.0","filename":"tavrincomreplace"},{"version":"0.0.0.0","filename":"tavrincomie"}])"),
        Scheme::Https);
    ASSERT_TRUE(result);
    const json answer = json::parse(result->body, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << result->body;
    ASSERT_EQ(checkOffers(answer["files"]).size(), 3u);

    const std::string prefix = "http://127.0.0.1:" + std::to_string(m_sim->httpPort());
    for (const json& offer : answer["files"]) {
        const std::string url = offer.value("url", "") + offer.value("name", "");
        SCOPED_TRACE(url);
        // rfind with position 0 only matches at the start, so this checks that the URL begins with
        // the sim's own address.
        ASSERT_EQ(url.rfind(prefix, 0), 0u);
        for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
            // The prefix is cut off so get() goes to the fixture's host; each file is fetched over
            // HTTP and HTTPS, and both must match the offered hash.
            const httplib::Result download = get(url.substr(prefix.size()), scheme);
            ASSERT_TRUE(download);
            EXPECT_EQ(download->status, 200);
            // Built with the body's size so zero bytes in the package are kept when hashing.
            const QByteArray bytes(download->body.data(), static_cast<qsizetype>(download->body.size()));
            EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
                      offer.value("hash", ""));
        }
    }
}

TEST_F(GatewaySimUpdateTest, messageAnswer_carriesOffersAsWell)
{
    ASSERT_TRUE(startWithOffers());
    // The message endpoint is posted without a scheme, so the fixture's default is used; its
    // answer must carry the offers for the "files" it was sent.
    const httplib::Result result = post(
        "/api/message/",
        R"({"apikey":"key","appid":"1","snr":"","confirmemail":"","dnr":"0171","files":[{"version":"1.0.0.1","filename":"tavrinsms"}],"msg":"Hallo","msgtype":"text"})");
    ASSERT_TRUE(result);
    const json answer = json::parse(result->body, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << result->body;
    EXPECT_EQ(answer.value("success", false), true);
    // Exact comparison of a double: 100.00 less one message at 0.09 is 99.91, the same charges the
    // client tests state for two messages.
    EXPECT_EQ(answer.value("balance", 0.0), 99.91);
    EXPECT_EQ(checkOffers(answer["files"]), std::vector<std::string> {"TavrinSMS.zip"});
}

TEST_F(GatewaySimUpdateTest, downloads_outsideTheOffersOrUnknown_areNotFound)
{
    ASSERT_TRUE(startWithOffers());
    // Encoded and plain "..", an encoded backslash, a nested escape, the symbolic link, an unknown
    // name and an empty name must all give 404.
    for (const char* path :
         {"/download/..%2Fsecret.txt", "/download/../secret.txt", "/download/..", "/download/%2E%2E%2Fsecret.txt",
          "/download/..%5Csecret.txt", "/download/offers%2F..%2F..%2Fsecret.txt", "/download/link.txt",
          "/download/missing.zip", "/download/"}) {
        SCOPED_TRACE(path);
        const httplib::Result result = get(path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404);
        // The secret file holds the text "secret", so this also catches its content leaking in a
        // 404 body.
        EXPECT_EQ(result->body.find("secret"), std::string::npos);
    }
}

TEST_F(GatewaySimUpdateTest, withoutOffers_nothingIsOfferedOrServed)
{
    ASSERT_TRUE(startSim({}));
    const httplib::Result result =
        post("/api/update/", updateBody(R"([{"version":"0.0.0.0","filename":"tavrinsms"}])"), Scheme::Https);
    ASSERT_TRUE(result);
    // Without --offers the answer is compared as exact text: success with an empty files array,
    // even for a version that would otherwise be offered.
    EXPECT_EQ(result->body, R"({"success":true,"files":[]})");
    const httplib::Result download = get("/download/TavrinSMS.zip");
    ASSERT_TRUE(download);
    EXPECT_EQ(download->status, 404);
}
