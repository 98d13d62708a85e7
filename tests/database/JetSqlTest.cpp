/*
 * Checks JetSql, which rewrites statements written in the program's Jet dialect for SQLite and for
 * PostgreSQL and registers helper functions on a SQLite connection. The plain TEST cases compare
 * translated text case by case without a connection. The fixture tests run the translated
 * statements on a private in-memory SQLite database built from the program's schema statements, so
 * they show that the output really executes: binding, Lcase on umlauts, counters that never reuse
 * numbers, and length limits on VARCHAR columns. registerFunctions() is called on each connection
 * before any statement runs, since the SQLite output keeps Lcase calls and adds the jet_german_ci
 * collation.
 */
#include "database/JetSql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// An in-memory SQLite connection of its own for each test.
class JetSqlTest : public ::testing::Test
{
protected:
    // A fresh UUID as connection name keeps each test's connection apart in QSqlDatabase's
    // process-wide registry.
    JetSqlTest()
        : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        JetSql::registerFunctions(db);
    }
    // No QSqlDatabase handle is kept as a member; db() hands out a new one each time, so the
    // connection is unused when it is removed here.
    ~JetSqlTest() override { QSqlDatabase::removeDatabase(m_name); }

    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }

    // Runs one Jet statement; the error text, empty on success.
    QString exec(const QString& jet, const QVariantMap& parameters = {})
    {
        QSqlQuery query(db());
        // Prepare and execution errors both append the translated statement, so a failure shows
        // what SQLite actually saw.
        if (!query.prepare(JetSql::toSqlite(jet)))
            return query.lastError().text() + QStringLiteral(" in ") + JetSql::toSqlite(jet);
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
        if (!query.exec())
            return query.lastError().text() + QStringLiteral(" in ") + JetSql::toSqlite(jet);
        return {};
    }

    // Returns the first column of the first row, or an invalid QVariant when there is no row or
    // the statement fails.
    QVariant value(const QString& jet)
    {
        QSqlQuery query(db());
        query.exec(JetSql::toSqlite(jet));
        return query.next() ? query.value(0) : QVariant();
    }

    // The program's own schema statements, with leading spaces and trailing semicolons as written;
    // they create the tables, add three kontakte columns, insert the group with ID 1 and raise the
    // kontakte version to 2.
    void createSchema()
    {
        for (const char* statement : {
                 "CREATE TABLE tabellenversion ( TABLENAME VARCHAR (60), VERSION integer, CONSTRAINT "
                 "PK_tabellenversion PRIMARY KEY (TABLENAME) );",
                 " CREATE TABLE textbaustein ( ID COUNTER, bezeichnung VARCHAR (40), nachricht text, CONSTRAINT "
                 "PK_textbaustein PRIMARY KEY (ID) );",
                 " CREATE INDEX IX_TB_BEZ ON [textbaustein](bezeichnung);",
                 " CREATE TABLE verteilerliste ( ID COUNTER, bezeichnung VARCHAR (40), CONSTRAINT "
                 "PK_verteilerliste PRIMARY KEY (ID) );",
                 " CREATE INDEX IX_VL_BEZ ON [verteilerliste](bezeichnung);",
                 "CREATE TABLE verteilerlistedaten ( ID COUNTER, verteilerlisteID integer, title VARCHAR (60), "
                 "firstname VARCHAR (60), lastname VARCHAR (60), fullname VARCHAR (60), companyname VARCHAR (60), "
                 "fileas VARCHAR (60), phone VARCHAR (60), CONSTRAINT PK_verteilerlistedaten PRIMARY KEY (ID) );",
                 " CREATE INDEX IX_VL_ID ON [verteilerlistedaten](verteilerlisteID);",
                 "CREATE TABLE kontakte ( ID COUNTER, title VARCHAR (60), firstname VARCHAR (60), lastname "
                 "VARCHAR (60), fullname VARCHAR (60), companyname VARCHAR (60), birthday DATE, fileas VARCHAR "
                 "(60), phone VARCHAR (60), CONSTRAINT PK_kontakte PRIMARY KEY (ID) );",
                 "ALTER TABLE kontakte ADD COLUMN [group] INTEGER;",
                 " ALTER TABLE kontakte ADD COLUMN telefon VARCHAR (60);",
                 " ALTER TABLE kontakte ADD COLUMN telefax VARCHAR (60);",
                 "CREATE TABLE gruppen ( ID COUNTER, groupname VARCHAR (60), CONSTRAINT PK_gruppen PRIMARY KEY "
                 "(ID) );",
                 " INSERT INTO gruppen ([ID],[groupname]) VALUES (1, \"Kontakte\");",
                 "INSERT INTO tabellenversion ([TABLENAME],[VERSION]) VALUES (\"kontakte\",1);",
                 "UPDATE tabellenversion SET [VERSION]=2 WHERE [TABLENAME]=\"kontakte\";",
             })
            ASSERT_EQ(exec(QString::fromUtf8(statement)), QString()) << statement;
    }

    QString m_name;
};

} // namespace

// For example, "it's ""quoted""" becomes 'it''s "quoted"' while single-quoted strings and
// bracketed names stay as they are. COUNTER becomes an AUTOINCREMENT key, and VARCHAR (n) gains a
// length CHECK. Each ORDER BY term gains COLLATE jet_german_ci, but "order by x" inside a string
// literal does not.
TEST(JetSql, translatesLiteralsCountersAndLengths)
{
    struct Case
    {
        const char* jet;
        const char* sqlite;
    };
    const Case cases[] = {
        {R"(SELECT * FROM tabellenversion WHERE TABLENAME="textbaustein")",
         R"(SELECT * FROM tabellenversion WHERE TABLENAME='textbaustein')"},
        {R"(SELECT "it's ""quoted""", 'keep "this"', [a "b"] FROM t)",
         R"(SELECT 'it''s "quoted"', 'keep "this"', [a "b"] FROM t)"},
        {R"(SELECT * FROM t WHERE a = 'x''y' AND b = "z")", R"(SELECT * FROM t WHERE a = 'x''y' AND b = 'z')"},
        {"CREATE TABLE gruppen ( ID COUNTER, groupname VARCHAR (60), CONSTRAINT PK_gruppen PRIMARY KEY (ID) );",
         "CREATE TABLE gruppen (ID INTEGER CONSTRAINT PK_gruppen PRIMARY KEY AUTOINCREMENT, groupname VARCHAR(60) "
         "CHECK (length(groupname) <= 60))"},
        {"CREATE TABLE t ( K VARCHAR (60), V integer, CONSTRAINT PK_t PRIMARY KEY (K) );",
         "CREATE TABLE t (K VARCHAR(60) CHECK (length(K) <= 60), V integer, CONSTRAINT PK_t PRIMARY KEY (K))"},
        {"ALTER TABLE kontakte ADD COLUMN telefon VARCHAR (60);",
         "ALTER TABLE kontakte ADD COLUMN telefon VARCHAR(60) CHECK (length(telefon) <= 60)"},
        {"ALTER TABLE kontakte ADD COLUMN [group] INTEGER;", "ALTER TABLE kontakte ADD COLUMN [group] INTEGER"},
        {"SELECT ID FROM verteilerliste WHERE Lcase(bezeichnung) = Lcase(:param1);",
         "SELECT ID FROM verteilerliste WHERE Lcase(bezeichnung) = Lcase(:param1);"},
        {"SELECT * FROM kontakte\nWHERE [group]=:GROUPID\nORDER BY lastname",
         "SELECT * FROM kontakte\nWHERE [group]=:GROUPID\nORDER BY lastname COLLATE jet_german_ci"},
        {"SELECT * FROM t WHERE a = \"order by x\" ORDER BY [b c] DESC, Lcase(d, e) asc;",
         "SELECT * FROM t WHERE a = 'order by x' ORDER BY [b c] COLLATE jet_german_ci DESC, Lcase(d, e) COLLATE "
         "jet_german_ci asc;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JetSql::toSqlite(QString::fromUtf8(c.jet)).toStdString(), c.sqlite) << c.jet;
}

// Bracketed names become lower-case double-quoted identifiers, as [TABLENAME] gives "tablename".
// INSERT gains RETURNING *, and Lcase becomes lower() outside string literals. In ORDER BY,
// ascending terms get NULLS FIRST and descending ones NULLS LAST; the collation is added to [b c]
// and name but not to ID or t.[group].
TEST(JetSql, translatesForPostgres)
{
    struct Case
    {
        const char* jet;
        const char* postgres;
    };
    const Case cases[] = {
        {R"(INSERT INTO tabellenversion ([TABLENAME],[VERSION]) VALUES ("textbaustein",1);)",
         R"(INSERT INTO tabellenversion ("tablename","version") VALUES ('textbaustein',1) RETURNING *)"},
        {"CREATE TABLE gruppen ( ID COUNTER, groupname VARCHAR (60), CONSTRAINT PK_gruppen PRIMARY KEY (ID) );",
         "CREATE TABLE gruppen (ID INTEGER GENERATED BY DEFAULT AS IDENTITY, groupname VARCHAR (60), CONSTRAINT "
         "PK_gruppen PRIMARY KEY (ID))"},
        {"ALTER TABLE kontakte ADD COLUMN [group] INTEGER;", R"(ALTER TABLE kontakte ADD COLUMN "group" INTEGER)"},
        {"SELECT ID FROM verteilerliste WHERE Lcase(bezeichnung) = Lcase(:param1);",
         "SELECT ID FROM verteilerliste WHERE lower(bezeichnung) = lower(:param1)"},
        {R"(SELECT 'Lcase([x])', "[y]" FROM t WHERE [Verteilerliste].[id] = 1)",
         R"(SELECT 'Lcase([x])', '[y]' FROM t WHERE "verteilerliste"."id" = 1)"},
        {"SELECT * FROM t ORDER BY [b c] DESC, name, ID, t.[group] DESC",
         R"(SELECT * FROM t ORDER BY "b c" COLLATE jet_german_ci DESC NULLS LAST, name COLLATE jet_german_ci )"
         R"(NULLS FIRST, ID NULLS FIRST, t."group" DESC NULLS LAST)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JetSql::toPostgres(QString::fromUtf8(c.jet)).toStdString(), c.postgres) << c.jet;
}

TEST_F(JetSqlTest, statementsOfTheProgramRunAsWritten)
{
    createSchema();
    // The last name carries a quote, a semicolon, SQL text and an emoji; as a bound value it must
    // come back unchanged.
    const QVariantMap contact {{QStringLiteral("group"), QVariant()},
                               {QStringLiteral("title"), QStringLiteral("Herr")},
                               {QStringLiteral("firstname"), QStringLiteral("Max")},
                               {QStringLiteral("lastname"), QStringLiteral("O'Brien; DROP TABLE kontakte; \"😀\"")},
                               {QStringLiteral("companyname"), QStringLiteral("Müller & Söhne")},
                               {QStringLiteral("birthday"), QDate(1980, 3, 15)},
                               {QStringLiteral("phone"), QStringLiteral("+49171")},
                               {QStringLiteral("telefon"), QString()},
                               {QStringLiteral("telefax"), QString()},
                               {QStringLiteral("fileas"), QStringLiteral("O'Brien, Max")}};
    EXPECT_EQ(exec(QStringLiteral("INSERT INTO kontakte\n([group],title,firstname,lastname,companyname,birthday,phone,"
                                  "telefon,telefax,fileas)\nVALUES (\n:group,\n:title,\n:firstname,\n:lastname,\n"
                                  ":companyname,\n:birthday,\n:phone,\n:telefon,\n:telefax,\n:fileas\n)"),
                   contact),
              QString());
    // The row matches through "[group] is null", because the group was bound as a null QVariant.
    EXPECT_EQ(value(QStringLiteral("SELECT lastname FROM kontakte\nWHERE ([group] is null) \nOR ([group]=1) \n"
                                   "ORDER BY lastname"))
                  .toString(),
              contact[QStringLiteral("lastname")].toString());
    // The QDate comes back as ISO text and parses to the same day.
    EXPECT_EQ(QDate::fromString(value(QStringLiteral("SELECT birthday FROM kontakte")).toString(), Qt::ISODate),
              QDate(1980, 3, 15));

    EXPECT_EQ(exec(QStringLiteral("Insert into verteilerliste ([bezeichnung]) VALUES (:param1);"),
                   {{QStringLiteral("param1"), QStringLiteral("Kunden Über")}}),
              QString());
    // Finds the list only if Lcase lowers Ü the same way on both sides.
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM verteilerliste WHERE Lcase(bezeichnung) = "
                                   "Lcase(\"KUNDEN ÜBER\");"))
                  .toInt(),
              1)
        << "Lcase lowers umlauts as Jet's does";
    // Adds two members to list 1, so the grouped count below must be 2.
    for (const char* member : {"a", "b"})
        EXPECT_EQ(exec(QStringLiteral("INSERT INTO verteilerlistedaten ([verteilerlisteID],[fullname],[phone]) "
                                      "VALUES (:vID, :vfullname, :vphone);"),
                       {{QStringLiteral("vID"), 1},
                        {QStringLiteral("vfullname"), QString::fromLatin1(member)},
                        {QStringLiteral("vphone"), QStringLiteral("0171")}}),
                  QString());
    QSqlQuery lists(db());
    // An implicit cross join filtered in HAVING, with names in mixed case such as
    // [Verteilerliste].[id], as the program writes it; SQLite matches the names regardless of
    // case.
    ASSERT_TRUE(lists.exec(JetSql::toSqlite(QStringLiteral(
        "SELECT verteilerliste.ID, verteilerliste.bezeichnung, Count(verteilerlistedaten.VerteilerlisteID) AS "
        "[Anzahlcontacts] FROM verteilerliste, verteilerlistedaten GROUP BY verteilerliste.ID, "
        "verteilerliste.bezeichnung, verteilerlistedaten.VerteilerlisteID having "
        "(((verteilerlistedaten.VerteilerlisteID)=[Verteilerliste].[id]))"))))
        << lists.lastError().text().toStdString();
    ASSERT_TRUE(lists.next());
    EXPECT_EQ(lists.value(QStringLiteral("Anzahlcontacts")).toInt(), 2);
    // textbaustein has no rows here, so this only shows that the statement with the mixed-case
    // column Nachricht is accepted.
    EXPECT_EQ(exec(QStringLiteral("UPDATE textbaustein SET Nachricht = :param1 WHERE ID= :param2 ;"),
                   {{QStringLiteral("param1"), QStringLiteral("x")}, {QStringLiteral("param2"), 1}}),
              QString());
}

TEST_F(JetSqlTest, counterNumbersAreNeverReused)
{
    createSchema();
    // The schema's group already holds ID 1, so these three get IDs 2 to 4.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(exec(QStringLiteral("INSERT INTO gruppen\n(groupname)\nVALUES (\n:groupname\n)"),
                       {{QStringLiteral("groupname"), QStringLiteral("Ordner %1").arg(i)}}),
                  QString());
    EXPECT_EQ(value(QStringLiteral("SELECT max(ID) FROM gruppen")).toInt(), 4);
    ASSERT_EQ(exec(QStringLiteral("DELETE FROM gruppen WHERE ID=4")), QString());
    // After deleting 4, the next ID is 5; AUTOINCREMENT never hands out a deleted highest number
    // again.
    ASSERT_EQ(exec(QStringLiteral("INSERT INTO gruppen (groupname) VALUES (\"neu\")")), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT ID FROM gruppen WHERE groupname=\"neu\"")).toInt(), 5);
}

TEST_F(JetSqlTest, valuesLongerThanTheirColumnFail)
{
    createSchema();
    const QString insert = QStringLiteral("Insert into verteilerliste ([bezeichnung]) VALUES (:param1);");
    // 40 characters fit VARCHAR (40); 41 break the length CHECK.
    EXPECT_EQ(exec(insert, {{QStringLiteral("param1"), QString(40, QLatin1Char('x'))}}), QString());
    EXPECT_NE(exec(insert, {{QStringLiteral("param1"), QString(41, QLatin1Char('x'))}}), QString());
    // length(NULL) is NULL, and SQLite lets a CHECK that yields NULL pass.
    EXPECT_EQ(exec(insert, {{QStringLiteral("param1"), QVariant()}}), QString()) << "NULL has no length";
    // telefon was added by ALTER TABLE and carries its CHECK as well.
    EXPECT_NE(exec(QStringLiteral("INSERT INTO kontakte (telefon) VALUES (:t)"),
                   {{QStringLiteral("t"), QString(61, u'9')}}),
              QString())
        << "added columns are limited too";
    // The rejected insert left no row behind.
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM kontakte")).toInt(), 0);
}

TEST(JetSql, functionsNeedAnOpenSqliteConnection)
{
    // A default-constructed QSqlDatabase is neither valid nor open, so registration is refused.
    EXPECT_FALSE(JetSql::registerFunctions(QSqlDatabase()));
}
