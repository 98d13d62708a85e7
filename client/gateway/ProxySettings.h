#pragma once

#include <QString>

// Where the gateway traffic goes when the network needs a proxy. Only plain
// HTTP proxies are meant; HTTPS travels through them by CONNECT.
struct ProxySettings
{
    QString server; // empty: no proxy
    int port = 0;
    QString username;
    QString password;

    bool enabled() const { return !server.isEmpty(); }
};
