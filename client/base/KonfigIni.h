#pragma once

#include <QString>

// Support overrides from konfig.ini beside the program. Read once at start;
// the program never writes the file. Every field keeps its default when the
// file, the section or the key is missing or the value does not parse.
struct KonfigIni
{
    QString ini_db_file;               // [db] file
    int ini_debuglevel = 0;            // [debug] level
    bool ini_donotsend = false;        // [test] donotsend
    QString ini_url;                   // [test] url
    bool ini_noupdate = false;         // [test] noupdate
    int ini_timeout = 0;               // [test] timeout
    QString ini_proxy_server;          // [proxy] server
    int ini_proxy_port = 80;           // [proxy] port, 1..65535
    QString ini_proxy_username;        // [proxy] username
    QString ini_proxy_password;        // [proxy] password
    bool ini_proxy_pw_required = false; // [proxy] password_required
    QString ini_gateway_host;          // [gateway] host, empty: the maker's host
    QString ini_gateway_cafile;        // [gateway] cafile
    int ini_gateway_http_port = 0;     // [gateway] http_port, 0: from host or 80
    int ini_gateway_https_port = 0;    // [gateway] https_port, 0: from host or 443

    static KonfigIni read(const QString& path);

    bool operator==(const KonfigIni&) const = default;
};
