#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <string>

// Everything the command line decides. Keys and numbers are kept as UTF-8
// texts, the form in which they arrive in the requests.
struct SimConfig
{
    QString dataDir;
    QString offersDir; // empty: no offers
    int httpPort = 0;  // 0: any free port
    int httpsPort = 0;
    QString certFile; // empty: no HTTPS server
    QString keyFile;
    qint64 balanceCents = 10000;
    qint64 priceCents = 9;

    std::set<std::string> invalidKeys;
    std::set<std::string> noCreditKeys;
    // The key and credit refusals for one destination, so that a single job
    // can meet every refusal.
    std::set<std::string> invalidKeyNumbers;
    std::set<std::string> noCreditNumbers;
    std::set<std::string> invalidNumbers;
    std::set<std::string> unknownNumbers;

    std::map<std::string, int> slowNumbers; // destination -> delay in ms
    std::set<std::string> garbageNumbers;
    std::map<std::string, int> statusNumbers; // destination -> HTTP status
    std::set<std::string> closeNumbers;

    bool hasHttps() const { return !certFile.isEmpty(); }

    // Reads the arguments after the program name. On a bad command line
    // returns nothing and says why in error.
    static std::optional<SimConfig> fromArguments(const QStringList& arguments, QString& error);

    static const char* usage();
};
