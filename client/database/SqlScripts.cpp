/*
 * Hands out the schema scripts as function-local statics, built once on first call and then shared
 * by reference for the rest of the run. Each VersionedTable pairs a table name with the query for
 * its row in tabellenversion, the insert of that row, and the scripts of version steps 1 and 2,
 * which splitSqlScript cuts at their "[EXEC]" markers.
 */
#include "database/SqlScripts.h"

using namespace Qt::StringLiterals;

const QString& SqlScripts::tabellenversion()
{
    // The version table holds one row per table name, keyed by TABLENAME, which the other entries'
    // versionQuery and rowInsert texts read and write.
    static const QString script =
        uR"(CREATE TABLE tabellenversion ( TABLENAME VARCHAR (60), VERSION integer, CONSTRAINT PK_tabellenversion PRIMARY KEY (TABLENAME) );)"_s;
    return script;
}

const QList<VersionedTable>& SqlScripts::tables()
{
    // The first three entries have a step 1 only, each ending in a marker so that nothing is
    // dropped. For kontakte, step 1 has no marker and so runs as one statement; step 2 adds three
    // columns and sets the table's version row to 2 itself.
    static const QList<VersionedTable> all {
        {
            u"textbaustein"_s,
            uR"(SELECT * FROM tabellenversion WHERE TABLENAME="textbaustein")"_s,
            uR"(INSERT INTO tabellenversion ([TABLENAME],[VERSION]) VALUES ("textbaustein",1);)"_s,
            uR"( CREATE TABLE textbaustein ( ID COUNTER, bezeichnung VARCHAR (40), nachricht text, CONSTRAINT PK_textbaustein PRIMARY KEY (ID) );[EXEC] CREATE INDEX IX_TB_BEZ ON [textbaustein](bezeichnung);[EXEC])"_s,
            QString(),
        },
        {
            u"verteilerliste"_s,
            uR"(SELECT * FROM tabellenversion WHERE TABLENAME="verteilerliste")"_s,
            uR"(INSERT INTO tabellenversion ([TABLENAME],[VERSION]) VALUES ("verteilerliste",1);)"_s,
            uR"( CREATE TABLE verteilerliste ( ID COUNTER, bezeichnung VARCHAR (40), CONSTRAINT PK_verteilerliste PRIMARY KEY (ID) );[EXEC] CREATE INDEX IX_VL_BEZ ON [verteilerliste](bezeichnung);[EXEC])"_s,
            QString(),
        },
        {
            u"verteilerlistedaten"_s,
            uR"(SELECT * FROM tabellenversion WHERE TABLENAME="verteilerlistedaten")"_s,
            uR"(INSERT INTO tabellenversion ([TABLENAME],[VERSION]) VALUES ("verteilerlistedaten",1);)"_s,
            uR"(CREATE TABLE verteilerlistedaten ( ID COUNTER, verteilerlisteID integer, title VARCHAR (60), firstname VARCHAR (60), lastname VARCHAR (60), fullname VARCHAR (60), companyname VARCHAR (60), fileas VARCHAR (60), phone VARCHAR (60), CONSTRAINT PK_verteilerlistedaten PRIMARY KEY (ID) );[EXEC] CREATE INDEX IX_VL_ID ON [verteilerlistedaten](verteilerlisteID);[EXEC])"_s,
            QString(),
        },
        {
            u"kontakte"_s,
            uR"(SELECT * FROM tabellenversion WHERE TABLENAME="kontakte")"_s,
            uR"(INSERT INTO tabellenversion ([TABLENAME],[VERSION]) VALUES ("kontakte",1);)"_s,
            uR"(CREATE TABLE kontakte ( ID COUNTER, title VARCHAR (60), firstname VARCHAR (60), lastname VARCHAR (60), fullname VARCHAR (60), companyname VARCHAR (60), birthday DATE, fileas VARCHAR (60), phone VARCHAR (60), CONSTRAINT PK_kontakte PRIMARY KEY (ID) );)"_s,
            uR"(ALTER TABLE kontakte ADD COLUMN [group] INTEGER;[EXEC] ALTER TABLE kontakte ADD COLUMN telefon VARCHAR (60);[EXEC] ALTER TABLE kontakte ADD COLUMN telefax VARCHAR (60);[EXEC] UPDATE tabellenversion SET [VERSION]=2 WHERE [TABLENAME]="kontakte";[EXEC])"_s,
        },
    };
    return all;
}

const VersionedTable& SqlScripts::gruppen()
{
    // Both rowInsert and step1 are empty, so nothing is done before step 2; that script creates
    // the table, inserts the folder row with ID 1, and writes the version row with 2.
    static const VersionedTable table {
        u"gruppen"_s,
        uR"(SELECT * FROM tabellenversion WHERE TABLENAME="gruppen")"_s,
        QString(),
        QString(),
        uR"(CREATE TABLE gruppen ( ID COUNTER, groupname VARCHAR (60), CONSTRAINT PK_gruppen PRIMARY KEY (ID) );[EXEC] INSERT INTO gruppen ([ID],[groupname]) VALUES (1, "Kontakte");[EXEC] INSERT INTO tabellenversion ([TABLENAME],[VERSION]) VALUES ("gruppen",2);[EXEC])"_s,
    };
    return table;
}
