#include "database/DatabaseServer.h"

DatabaseServer DatabaseServer::fromKonfig(const KonfigIni& konfig, const QString& password)
{
    DatabaseServer server;
    server.host = konfig.databaseHost;
    server.port = konfig.databasePort;
    server.name = konfig.databaseName;
    server.user = konfig.databaseUser;
    server.password = password;
    server.sslMode = konfig.databaseSslMode;
    server.sslRootCert = konfig.databaseSslRootCert;
    return server;
}

QString DatabaseServer::describe() const
{
    return QStringLiteral("%1@%2:%3/%4").arg(user, host).arg(port).arg(name);
}

QString DatabaseServer::connectOptions() const
{
    // A server that does not answer is reported after a few seconds, not
    // after the system's TCP time-out.
    QString options = QStringLiteral("connect_timeout=5;application_name=Sendora;sslmode=") + sslMode;
    if (!sslRootCert.isEmpty()) {
        // Quoted as libpq reads values, so that blanks in the path stay.
        QString path = sslRootCert;
        path.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        options += QStringLiteral(";sslrootcert='") + path + u'\'';
    }
    return options;
}
