/*
 * Tests ContactImportPlan, which reads an exported contact file, maps each row to an
 * OwnContactRecord and marks the rows to skip with a reason. planOf reads a fixture from the test
 * data folder and runs check against the contacts already present, which is the step that adds
 * duplicate reasons. summary flattens one row into a pipe-joined string, so a whole file can be
 * compared as a list. The tests cover each supported format, notes of what was dropped or
 * shortened, matching against an existing folder, files with no known columns, and the date forms
 * the exports write.
 */
#include "transfer/ContactImportPlan.h"

#include "common/QtPrinters.h"
#include "common/TestFiles.h"
#include "contacts/ContactDate.h"
#include "transfer/ContactImportMapping.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray fixture(const QString& name)
{
    // TAVRIN_TEST_DATA_DIR is a string literal that is pasted before the subfolder, giving the
    // full path of the fixture.
    return readFile(QStringLiteral(TAVRIN_TEST_DATA_DIR "/transfer/") + name);
}

std::optional<ContactImportPlan> planOf(const QString& name, const QList<OwnContactRecord>& present = {})
{
    QString problem;
    // read gives the reason for refusing a file through problem; the EXPECT prints it, so a failed
    // fixture shows why.
    std::optional<ContactImportPlan> plan = ContactImportPlan::read(fixture(name), &problem);
    EXPECT_TRUE(plan) << problem.toStdString();
    if (plan)
        plan->check(present);
    return plan;
}

// "fileas|title|first|last|company|mobile|telefon|telefax|birthday|skip reason"
QString summary(const ContactImportPlan::Row& row)
{
    // A record without a birthday gives empty text through ContactDate, which is why most
    // summaries have an empty ninth field.
    const OwnContactRecord& c = row.contact.record;
    return QStringList {c.fileAs,        c.salutation,  c.firstName,
                        c.lastName,      c.companyName, c.mobile,
                        c.businessPhone, c.fax,         ContactDate(c.birthday).toText(),
                        row.skipReason}
        .join(u'|');
}

TEST(ContactImportPlanTest, eachFormatMapsItsRowsAndReasons)
{
    // The company name of the English file after it has been shortened;
    // saysWhatIsNotKeptAndWhatIsCut expects that row to list Firma as cut.
    const QString cutCompany = u"Smith, Sons & Partners Holding International Limited Liabili"_s;
    // Each case names a fixture, the format name read should detect, and the expected summary of
    // every row in file order. Skipped rows stay in the list with their reason, while an empty
    // last field means the row is accepted.
    const struct
    {
        const char16_t* file;
        const char16_t* format;
        QStringList rows;
    } cases[] = {
        {u"office-de.csv",
         u"Office-Export (deutsch)",
         {u"Müller, Jürgen|Herr|Jürgen|Müller|Bäckerei \"Müller\" €|0171 1234567|089 123456|089 123457|03.04.1965|"_s,
          u"Schmidt, Anna|Frau|Anna|Schmidt||+49 (0)160 7654321||||"_s,
          u"|||||0171 2222||||kein Name und keine Firma"_s, u"Ohne, Otto||Otto|Ohne||||||keine Telefonnummer"_s,
          u"Land, Lena||Lena|Land|Büro zweite Zeile||0228 1111||24.12.|"_s,
          u"MÜLLER, jürgen|Herr|jürgen|MÜLLER||0049 171 1234567||||bereits im Ordner vorhanden"_s,
          u"Kurz, Karl||Karl|Kurz||0170 3333||||"_s}},
        {u"office-en.csv",
         u"Office-Export (englisch)",
         {u"Smith, John|Mr.|John|Smith|"_s + cutCompany + u"|0151 1234||0211 555|03.04.1965|"_s,
          u"Nur Firma GmbH||||Nur Firma GmbH|||0211 777||"_s}},
        {u"webmail.csv",
         u"Web-Mail-Export",
         {u"Eva Weiß||Eva|Weiß|Weiß & Co|0171 111|||24.12.1980|"_s, u"Paul Ost||Paul|Ost|||0228 2|0228 3|17.05.|"_s}},
        {u"mailclient.csv",
         u"Adressbuch eines Mail-Programms",
         {u"Maria Meier (Praxis)||Maria|Meier||0172 4444||||"_s, u"|||||||||kein Name und keine Firma"_s}},
        {u"cards.vcf",
         u"vCard",
         {u"Vogel, Hans|Herr|Hans|Vogel||0176 5555|||31.01.1970|"_s,
          u"Ute Kraus||Ute|Kraus|Kraus KG||0711 9|0711 8||"_s, u"Nur Name||Nur|Name||||||keine Telefonnummer"_s}},
    };
    for (const auto& c : cases) {
        const QString file = QStringView(c.file).toString();
        const std::optional<ContactImportPlan> plan = planOf(file);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->formatName(), QStringView(c.format).toString()) << file.toStdString();
        QStringList rows;
        for (const ContactImportPlan::Row& row : plan->rows())
            rows << summary(row);
        EXPECT_EQ(rows, c.rows) << file.toStdString();
    }
}

TEST(ContactImportPlanTest, saysWhatIsNotKeptAndWhatIsCut)
{
    // notKept holds values that have no field in the record, written as column label and value;
    // cut names the fields that were shortened; row indexes into rows() of that file.
    const struct
    {
        const char16_t* file;
        int row;
        QStringList notKept;
        QStringList cut;
    } cases[] = {
        {u"office-de.csv", 0, {u"Telefon privat: 089 999"_s}, {}},
        {u"office-de.csv", 1, {u"Jahrestag: 12.6.1990"_s}, {}},
        {u"office-en.csv", 0, {}, {u"Firma"_s}},
        {u"webmail.csv", 0, {u"Phone 1 (* Mobile): 0171 222"_s, u"Phone 2 (Home): 030 1"_s}, {}},
        {u"mailclient.csv", 0, {u"Home Phone: 040 1"_s, u"Notes: Termine nur vormittags"_s}, {}},
        {u"cards.vcf", 0, {u"Telefon privat: 030 2"_s}, {}},
        {u"cards.vcf", 1, {u"Jahrestag: 01.06.2001"_s}, {}},
    };
    for (const auto& c : cases) {
        const std::optional<ContactImportPlan> plan = planOf(QStringView(c.file).toString());
        ASSERT_TRUE(plan);
        const ImportedContact& contact = plan->rows().at(c.row).contact;
        EXPECT_EQ(contact.notKept, c.notKept) << QStringView(c.file).toString().toStdString() << " row " << c.row;
        EXPECT_EQ(contact.cut, c.cut) << QStringView(c.file).toString().toStdString() << " row " << c.row;
    }
}

TEST(ContactImportPlanTest, contactsOfTheFolderCountAsPresent)
{
    // present matches the second office-de row, Schmidt, Anna, only once letter case and the
    // separators in the mobile number are ignored. otherNumber is Kurz, Karl, with the row's
    // mobile digits placed in the fax field.
    OwnContactRecord present;
    present.firstName = u"ANNA"_s;
    present.lastName = u"schmidt"_s;
    present.mobile = u"0160/7654321"_s;
    OwnContactRecord otherNumber = present;
    otherNumber.firstName = u"Karl"_s;
    otherNumber.lastName = u"Kurz"_s;
    otherNumber.mobile = QString();
    otherNumber.fax = u"0170 3333"_s; // the same digits, but another kind of number
    const std::optional<ContactImportPlan> plan = planOf(u"office-de.csv"_s, {present, otherNumber});
    ASSERT_TRUE(plan);
    // Row 1 is Schmidt, Anna, now found in the folder.
    EXPECT_EQ(plan->rows().at(1).skipReason, u"bereits im Ordner vorhanden"_s);
    // Row 6, Kurz, Karl, stays accepted, because the fax number does not match the row's mobile
    // number.
    EXPECT_TRUE(plan->rows().at(6).accepted());
    // Of the seven office-de rows, only Müller, Land and Kurz remain accepted; the others lack a
    // name or a number, or are already present.
    EXPECT_EQ(plan->acceptedCount(), 3);
}

TEST(ContactImportPlanTest, refusesFilesWithoutKnownColumns)
{
    // An empty file, a header without any known column, and binary bytes are each refused with a
    // non-empty problem text.
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("Ort;Strasse\nBonn;Weg 1\n"), QByteArray("\x00\x01\x02", 3)}) {
        QString problem;
        EXPECT_FALSE(ContactImportPlan::read(bytes, &problem));
        EXPECT_FALSE(problem.isEmpty());
    }
}

// parseDate gives an empty ContactDate for empty text and for the zero dates 0.0.00 and 0/0/00.
// Forms such as --04-03 and 03.04. give a date without year, 03.04.65 reads as 1965, and 4/3/1965
// is month first. An impossible day such as 31.02. or text that is no date gives nullopt.
TEST(ContactImportPlanTest, readsTheDatesTheExportsWrite)
{
    const struct
    {
        const char16_t* text;
        std::optional<ContactDate> date;
    } cases[] = {
        {u"0.0.00", ContactDate()},
        {u"0/0/00", ContactDate()},
        {u"", ContactDate()},
        {u"3.4.1965", ContactDate(QDate(1965, 4, 3))},
        {u"03.04.65", ContactDate(QDate(1965, 4, 3))},
        {u"4/3/1965", ContactDate(QDate(1965, 4, 3))},
        {u"1965-04-03", ContactDate(QDate(1965, 4, 3))},
        {u"--04-03", ContactDate::withoutYear(4, 3)},
        {u"03.04.", ContactDate::withoutYear(4, 3)},
        {u"31.02.1965", std::nullopt},
        {u"irgendwann", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContactImportMapping::parseDate(QStringView(c.text).toString()), c.date)
            << QStringView(c.text).toString().toStdString();
}

} // namespace
