/*
 * Tests CsvReader::read, which decodes bytes into a CsvTable with its header, data rows, separator
 * and detected encoding, together with the Windows-1252 decoder it uses. The cases cover the
 * choice between semicolon and comma, UTF-8 with and without byte order mark against Windows-1252,
 * quoted fields, and rows padded or trimmed to the header's length.
 */
#include "transfer/CsvReader.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CsvReaderTest, detectsSeparatorAndEncoding)
{
    // The header a;b;c,d holds two semicolons against one comma and gives ';'. In the second case
    // the semicolon lies inside quotes, so ',' is chosen. Bytes such as 0xFC, which are invalid as
    // UTF-8, lead to Windows-1252.
    const struct
    {
        QByteArray bytes;
        QChar separator;
        CsvTable::Encoding encoding;
        QStringList firstRow;
    } cases[] = {
        {"a;b;c,d\nx;y;z,w\n", u';', CsvTable::Encoding::Utf8, {u"x"_s, u"y"_s, u"z,w"_s}},
        {"a,\"b;c\"\n1,2\n", u',', CsvTable::Encoding::Utf8, {u"1"_s, u"2"_s}},
        {"\xEF\xBB\xBFName;Ort\nM\xC3\xBCller;K\xC3\xB6ln\n",
         u';',
         CsvTable::Encoding::Utf8WithBom,
         {u"Müller"_s, u"Köln"_s}},
        {"Name;Ort\nM\xFCller \x80;\x84Zitat\x93\n",
         u';',
         CsvTable::Encoding::Windows1252,
         {u"Müller €"_s, u"„Zitat“"_s}},
    };
    for (const auto& c : cases) {
        const CsvTable table = CsvReader::read(c.bytes);
        EXPECT_EQ(table.separator, c.separator) << c.bytes.toStdString();
        EXPECT_EQ(table.encoding, c.encoding) << c.bytes.toStdString();
        ASSERT_EQ(table.rows.size(), 1) << c.bytes.toStdString();
        EXPECT_EQ(table.rows.constFirst(), c.firstRow) << c.bytes.toStdString();
    }
}

TEST(CsvReaderTest, quotedFieldsKeepQuotesSeparatorsAndLineBreaks)
{
    // A doubled quote inside a quoted field stands for one quote, and a quoted field may hold the
    // separator and a CRLF line break.
    const CsvTable table =
        CsvReader::read("A;B;C\r\n\"say \"\"hi\"\"\";\"x;y\";\"one\r\ntwo\"\r\n\r\n\"\";\"\";\"\"\r\n");
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows.at(0), (QStringList {u"say \"hi\""_s, u"x;y"_s, u"one\r\ntwo"_s}));
    // Every field empty but quoted is a row; the blank line is none.
    EXPECT_EQ(table.rows.at(1), (QStringList {QString(), QString(), QString()}));
}

TEST(CsvReaderTest, rowsAreAsLongAsTheHeader)
{
    // The one-field row is padded with null strings, and the four-field row loses its fourth
    // value.
    const CsvTable table = CsvReader::read("A,B,C\n1\n1,2,3,4\n");
    EXPECT_EQ(table.header, (QStringList {u"A"_s, u"B"_s, u"C"_s}));
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows.at(0), (QStringList {u"1"_s, QString(), QString()}));
    EXPECT_EQ(table.rows.at(1), (QStringList {u"1"_s, u"2"_s, u"3"_s}));
}

TEST(CsvReaderTest, windows1252CoversTheWholeHighRange)
{
    QByteArray all;
    for (int code = 0x80; code <= 0xFF; ++code)
        all += static_cast<char>(code);
    const QString text = CsvReader::fromWindows1252(all);
    // One character per byte, since each byte from 0x80 to 0xFF maps to a single UTF-16 unit.
    ASSERT_EQ(text.size(), all.size());
    // 0x80 maps to the euro sign U+20AC and 0x9F to U+0178, the two ends of the range where
    // Windows-1252 differs from Latin-1.
    EXPECT_EQ(text.at(0), QChar(0x20AC));
    EXPECT_EQ(text.at(0x9F - 0x80), QChar(0x0178));
    // From 0xA0 on it is Latin-1.
    EXPECT_EQ(text.mid(0x20), QString::fromLatin1(all.mid(0x20)));
}

} // namespace
