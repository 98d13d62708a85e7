#pragma once

#include "base/LogSink.h"

#include <QString>

#include <optional>

// Support overrides from konfig.ini beside the program. Read once at start;
// the program never writes the file. Every field keeps its default when the
// file, the section or the key is missing or the value does not parse.
struct KonfigIni
{
    QString databaseFile;                               // [db] file
    QString databaseDriver;                             // [db] driver: empty for the file, "postgres" for a server
    QString databaseHost;                               // [db] host
    int databasePort = 5432;                            // [db] port, 1..65535
    QString databaseName;                               // [db] name, the database on the server
    QString databaseUser;                               // [db] user
    QString databaseSslMode = QStringLiteral("prefer"); // [db] sslmode: disable, prefer, require, verify-full
    QString databaseSslRootCert;                        // [db] sslrootcert, the CA file for verify-full
    int debugLevel = 0;                                 // [debug] level
    bool doNotSend = false;                             // [test] donotsend
    QString testUrl;                                    // [test] url
    bool noUpdate = false;                              // [test] noupdate
    int testTimeout = 0;                                // [test] timeout
    QString proxyServer;                                // [proxy] server
    int proxyPort = 80;                                 // [proxy] port, 1..65535
    QString proxyUsername;                              // [proxy] username
    QString proxyPassword;                              // [proxy] password
    bool proxyPasswordRequired = false;                 // [proxy] password_required
    std::optional<QString> gatewayHost;                 // [gateway] host; only a missing key means the maker's host
    QString gatewayCaFile;                              // [gateway] cafile
    int gatewayHttpPort = 0;                            // [gateway] http_port, 0: from host or 80
    int gatewayHttpsPort = 0;                           // [gateway] https_port, 0: from host or 443
    QString contactStores;                              // [contacts] stores: the folder of the external stores

    // A value that does not parse (a trailing "; comment" is part of the
    // value, as it always was in this format) or lies outside its range
    // keeps the default, and gets one line in the log.
    static KonfigIni read(const QString& path, const LogSink& log = {});

    // Whether [db] names a PostgreSQL server instead of the file.
    bool usesDatabaseServer() const { return databaseDriver == u"postgres"; }

    bool operator==(const KonfigIni&) const = default;
};
