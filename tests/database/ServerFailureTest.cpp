/*
 * Checks ServerFailure's two steps. causeOf sorts the error text of Qt's PostgreSQL driver into a
 * Cause, and sentence turns a Cause plus the server settings into a German message for the user.
 * The first test feeds English and German driver texts through causeOf. The second builds one
 * DatabaseServer and checks the sentence for each Cause.
 */
#include "database/ServerFailure.h"

#include "database/DatabaseServer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Cause = ServerFailure::Cause;

namespace {

// Pairs a driver text with the cause it must map to.
struct DriverText
{
    // Kept as UTF-8 bytes and converted with QString::fromUtf8, because the German texts contain
    // umlauts and guillemets.
    const char* text;
    Cause cause;
};

// What libpq and the server write, in English and in their German
// translations, as Qt's driver hands it on.
const DriverText kDriverTexts[] = {
    {"connection to server at \"db.firma\" (10.0.0.5), port 5432 failed: Connection refused\n\tIs the server "
     "running on that host and accepting TCP/IP connections?",
     Cause::Refused},
    {"Verbindung zum Server auf »db.firma« (10.0.0.5), Port 5432 fehlgeschlagen: Verbindungsaufbau abgelehnt",
     Cause::Refused},
    {"could not translate host name \"db.firma\" to address: Name or service not known", Cause::UnknownHost},
    {"konnte Hostnamen »db.firma« nicht in Adresse übersetzen: Der Name oder der Dienst ist nicht bekannt",
     Cause::UnknownHost},
    {"connection to server at \"db.firma\" (10.0.0.5), port 5432 failed: timeout expired", Cause::NoAnswer},
    {"Verbindung zum Server auf »db.firma«, Port 5432 fehlgeschlagen: Timeout abgelaufen", Cause::NoAnswer},
    {"connection to server at \"db.firma\" (10.0.0.5), port 5432 failed: fe_sendauth: no password supplied",
     Cause::NoPassword},
    {"connection to server at \"db.firma\", port 5432 failed: FATAL:  password authentication failed for user "
     "\"buero\"",
     Cause::LoginRefused},
    {"FATAL:  Passwort-Authentifizierung für Benutzer »buero« fehlgeschlagen", Cause::LoginRefused},
    {"FATAL:  no pg_hba.conf entry for host \"10.0.0.9\", user \"buero\", database \"sendora\", no encryption",
     Cause::LoginRefused},
    {"FATAL:  database \"sendora\" does not exist", Cause::NoDatabase},
    {"FATAL:  Datenbank »sendora« existiert nicht", Cause::NoDatabase},
    {"root certificate file \"/etc/ca.pem\" does not exist\nEither provide the file or change sslmode",
     Cause::Encryption},
    {"server does not support SSL, but SSL was required", Cause::Encryption},
    {"server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally", Cause::Lost},
    {"FATAL:  terminating connection due to administrator command", Cause::Lost},
    {"something nobody expected", Cause::Other},
};

// Several texts share the same "connection to server ... failed:" prefix yet expect different
// causes, so the cause has to come from what follows it. Text that matches nothing falls back to
// Other.
TEST(ServerFailure, theDriversTextsInEitherLanguageNameTheCause)
{
    for (const DriverText& text : kDriverTexts)
        EXPECT_EQ(ServerFailure::causeOf(QString::fromUtf8(text.text)), text.cause) << text.text;
}

TEST(ServerFailure, theSentenceNamesTheServerAndWhatToCheck)
{
    // One server whose host, port, database name, user and sslmode each appear in at least one
    // expected sentence.
    DatabaseServer server;
    server.host = u"db.firma"_s;
    server.port = 5433;
    server.name = u"sendora"_s;
    server.user = u"buero"_s;
    server.sslMode = u"verify-full"_s;
    const struct
    {
        Cause cause;
        QString sentence;
    } cases[] = {
        {Cause::UnknownHost,
         u"Den Datenbankserver „db.firma“ gibt es im Netzwerk nicht (Name falsch geschrieben oder keine "
         u"Netzwerkverbindung?)."_s},
        {Cause::Refused,
         u"Der Datenbankserver db.firma:5433 nimmt keine Verbindungen an. Läuft der Datenbankdienst, und stimmt der "
         u"Port?"_s},
        {Cause::NoAnswer,
         u"Der Datenbankserver db.firma:5433 antwortet nicht. Ist er eingeschaltet und über das Netzwerk "
         u"erreichbar?"_s},
        {Cause::NoPassword, u"Für die Anmeldung am Datenbankserver db.firma:5433 fehlt das Kennwort des Benutzers "
                            u"„buero“."_s},
        {Cause::LoginRefused, u"Der Datenbankserver db.firma:5433 hat die Anmeldung des Benutzers „buero“ abgelehnt "
                              u"(Kennwort falsch oder Zugang nicht freigegeben)."_s},
        {Cause::NoDatabase, u"Auf dem Datenbankserver db.firma:5433 gibt es die Datenbank „sendora“ nicht."_s},
        {Cause::Encryption, u"Die verschlüsselte Verbindung zum Datenbankserver db.firma:5433 kam nicht zustande "
                            u"(sslmode verify-full, Zertifikat)."_s},
        {Cause::Lost, u"Die Verbindung zum Datenbankserver db.firma:5433 ist abgebrochen."_s},
        {Cause::Other, u"Der Datenbankserver db.firma:5433 kann nicht verwendet werden: something odd"_s},
    };
    // Every cause gets the same detail text, but only Other shows it, with the leading blanks and
    // the trailing newline trimmed.
    for (const auto& c : cases)
        EXPECT_EQ(ServerFailure::sentence(server, c.cause, u"  something odd\n"_s), c.sentence);
    // With no detail, the Other sentence ends at a full stop and has no colon.
    EXPECT_EQ(ServerFailure::sentence(server, Cause::Other, QString()),
              u"Der Datenbankserver db.firma:5433 kann nicht verwendet werden."_s);
}

} // namespace
