#pragma once

#include "base/KonfigIni.h"

#include <QString>

// A PostgreSQL database that several workstations share: where it is, who
// logs in, and how the connection is secured.
struct DatabaseServer
{
    QString host;
    int port = 5432;
    QString name; // the database
    QString user;
    QString password;
    QString sslMode = QStringLiteral("prefer"); // disable, prefer, require, verify-full
    QString sslRootCert;                        // the CA file for verify-full

    // The server konfig.ini's [db] names, with the password from the user's
    // settings (konfig.ini never holds one).
    static DatabaseServer fromKonfig(const KonfigIni& konfig, const QString& password);

    // "user@host:port/name", for messages and the log; never the password.
    QString describe() const;

    // The libpq connection options beyond host, port, name, user and
    // password (as Qt's PostgreSQL driver takes them).
    QString connectOptions() const;
};
