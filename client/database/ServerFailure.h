#pragma once

#include <QString>

struct DatabaseServer;

// Why a database server could not be used, in words an office can act on:
// the server's name and port and what is wrong. The driver's own text
// (English, or German where the system has its translations) is read for
// the cause; it stays in the log for the administrator.
namespace ServerFailure {

enum class Cause {
    UnknownHost, // the name does not resolve
    Refused,     // nothing listens on the port: the service is down
    NoAnswer,    // the connection attempt timed out
    NoPassword,
    LoginRefused, // wrong password, or the server lets the user not in
    NoDatabase,
    Encryption, // sslmode, certificate
    Lost,       // an open connection ended
    Other,
};

Cause causeOf(const QString& driverText);

// The German sentence for the user.
QString sentence(const DatabaseServer& server, Cause cause, const QString& driverText);
inline QString describe(const DatabaseServer& server, const QString& driverText)
{
    return sentence(server, causeOf(driverText), driverText);
}

} // namespace ServerFailure
