/*
 * Turns a driver's error text into a German sentence for the user in two steps. causeOf searches
 * the text for known fragments, ignoring case, and walks an ordered list of causes, taking the
 * first cause that has any fragment present. sentence then picks a fixed wording for that cause
 * and fills in the server's host, port, user, database name or sslmode. Text that matches nothing
 * becomes Other, and its sentence carries the trimmed driver text itself.
 */
#include "database/ServerFailure.h"

#include "database/DatabaseServer.h"

#include <QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The driver's texts as libpq and the server write them, in English and in
// their German translation; checked in this order (a missing root
// certificate "does not exist" as a database may not).
using CauseTexts = QList<std::pair<ServerFailure::Cause, QStringList>>;

const CauseTexts& causeTexts()
{
    // The list is built once, on the first call. Matching is by substring, so a short fragment
    // such as "SSL" also matches inside longer words, and a text that holds fragments of two
    // causes resolves to the one listed first here.
    static const CauseTexts texts = {
        {ServerFailure::Cause::NoPassword, {u"no password supplied"_s, u"kein Passwort angegeben"_s}},
        {ServerFailure::Cause::LoginRefused,
         {u"password authentication failed"_s, u"Passwort-Authentifizierung"_s, u"pg_hba.conf"_s,
          u"authentication failed"_s, u"Authentifizierung"_s}},
        {ServerFailure::Cause::Encryption, {u"SSL"_s, u"certificate"_s, u"Zertifikat"_s, u"sslmode"_s}},
        {ServerFailure::Cause::NoDatabase, {u"does not exist"_s, u"existiert nicht"_s}},
        {ServerFailure::Cause::UnknownHost,
         {u"could not translate host name"_s, u"konnte Hostnamen"_s, u"Name or service not known"_s}},
        {ServerFailure::Cause::Refused, {u"Connection refused"_s, u"Verbindungsaufbau abgelehnt"_s}},
        {ServerFailure::Cause::NoAnswer, {u"timeout expired"_s, u"Timeout abgelaufen"_s, u"timed out"_s}},
        {ServerFailure::Cause::Lost,
         {u"server closed the connection"_s, u"Server beendete die Verbindung"_s, u"terminating connection"_s,
          u"Verbindung wird abgebrochen"_s, u"no connection to the server"_s, u"keine Verbindung mit dem Server"_s,
          u"could not receive data"_s, u"konnte keine Daten vom Server empfangen"_s}},
    };
    return texts;
}

} // namespace

ServerFailure::Cause ServerFailure::causeOf(const QString& driverText)
{
    // Example: "FATAL: password authentication failed for user" matches no NoPassword fragment and
    // then matches LoginRefused.
    for (const auto& [cause, texts] : causeTexts()) {
        for (const QString& text : texts) {
            if (driverText.contains(text, Qt::CaseInsensitive))
                return cause;
        }
    }
    // An empty text matches nothing and ends here.
    return Cause::Other;
}

QString ServerFailure::sentence(const DatabaseServer& server, Cause cause, const QString& driverText)
{
    // Example: host "db1" and port 5432 give "db1:5432".
    const QString where = server.host + u':' + QString::number(server.port);
    switch (cause) {
    case Cause::UnknownHost:
        // This sentence names the host alone, without the port.
        return u"Den Datenbankserver „%1“ gibt es im Netzwerk nicht (Name falsch geschrieben oder keine "
               u"Netzwerkverbindung?)."_s.arg(server.host);
    case Cause::Refused:
        return u"Der Datenbankserver %1 nimmt keine Verbindungen an. Läuft der Datenbankdienst, und stimmt der "
               u"Port?"_s.arg(where);
    case Cause::NoAnswer:
        return u"Der Datenbankserver %1 antwortet nicht. Ist er eingeschaltet und über das Netzwerk erreichbar?"_s.arg(
            where);
    case Cause::NoPassword:
        // The two-argument arg() fills %1 and %2 in one pass, so a "%2" inside the host text is
        // not replaced again.
        return u"Für die Anmeldung am Datenbankserver %1 fehlt das Kennwort des Benutzers „%2“."_s.arg(where,
                                                                                                       server.user);
    case Cause::LoginRefused:
        return u"Der Datenbankserver %1 hat die Anmeldung des Benutzers „%2“ abgelehnt (Kennwort falsch oder "
               u"Zugang nicht freigegeben)."_s.arg(where, server.user);
    case Cause::NoDatabase:
        return u"Auf dem Datenbankserver %1 gibt es die Datenbank „%2“ nicht."_s.arg(where, server.name);
    case Cause::Encryption:
        return u"Die verschlüsselte Verbindung zum Datenbankserver %1 kam nicht zustande (sslmode %2, "
               u"Zertifikat)."_s.arg(where, server.sslMode);
    case Cause::Lost:
        return u"Die Verbindung zum Datenbankserver %1 ist abgebrochen."_s.arg(where);
    case Cause::Other:
        break;
    }
    // Driver text made only of whitespace counts as none and gives the shorter sentence.
    const QString reason = driverText.trimmed();
    if (reason.isEmpty())
        return u"Der Datenbankserver %1 kann nicht verwendet werden."_s.arg(where);
    return u"Der Datenbankserver %1 kann nicht verwendet werden: %2"_s.arg(where, reason);
}
