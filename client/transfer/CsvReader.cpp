/*
 * Turns file bytes into a CsvTable in three steps. The bytes are decoded as UTF-8 with a
 * byte-order mark, as plain UTF-8, or else byte by byte as Windows-1252. The separator is then
 * guessed from the first line. Finally a quote-aware split makes the rows, after which read takes
 * the first row as the header and fits the others to its width. separatorOf and split share one
 * quote rule: each double quote toggles quoting.
 */
#include "transfer/CsvReader.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

// 0x80..0x9F of Windows-1252; the five unassigned codes keep their value.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only the first record counts; the loop stops at its first line break outside quotes. Example:
// `Vorname;Nachname;"Firma, AG"` has 2 semicolons and 0 commas, since the comma is quoted, so ';'
// wins. A tie, including a line with neither, gives ','.
QChar separatorOf(QStringView text)
{
    qsizetype semicolons = 0;
    qsizetype commas = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
    }
    return semicolons > commas ? u';' : u',';
}

QList<QStringList> split(QStringView text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool rowHasContent = false;
    // A row is kept when a separator or quote appeared or the last field holds text. Blank lines
    // therefore vanish, while a line of just `""` is a row with one empty field. Example: "a,\n"
    // gives ["a", ""].
    const auto endRow = [&] {
        if (rowHasContent || !field.isEmpty()) {
            row << field;
            rows << row;
        }
        row.clear();
        field.clear();
        rowHasContent = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote inside quotes is one literal quote, and a single one ends the
            // quoting. Text after the closing quote joins the same field, so `"ab"c` gives abc.
            if (c != u'"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
            rowHasContent = true;
        } else if (c == separator) {
            row << field;
            field.clear();
            rowHasContent = true;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF is one line break, and a lone CR or LF also ends a row.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRow();
        } else {
            field += c;
        }
    }
    // Flushes the last row, so a file needs no final line break.
    endRow();
    return rows;
}

} // namespace

// Each byte gives exactly one UTF-16 unit, so the string can be sized up front. Bytes below 0x80
// and from 0xA0 keep their value, and only 0x80..0x9F go through the table.
QString CsvReader::fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = (code >= 0x80 && code < 0xA0) ? QChar(kWindows1252High[code - 0x80]) : QChar(char16_t(code));
    }
    return text;
}

CsvTable CsvReader::read(const QByteArray& fileBytes)
{
    CsvTable table;
    QString text;
    // Checked before plain UTF-8 so that the mark does not end up as a character at the start of
    // the first header name.
    if (fileBytes.startsWith("\xEF\xBB\xBF")) {
        table.encoding = CsvTable::Encoding::Utf8WithBom;
        text = QString::fromUtf8(fileBytes.mid(3));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(fileBytes);
        // A single invalid UTF-8 sequence sends the whole file to Windows-1252. The encoding stays
        // Utf8 only when the decode succeeds.
        if (utf8.hasError()) {
            table.encoding = CsvTable::Encoding::Windows1252;
            text = fromWindows1252(fileBytes);
        }
    }
    table.separator = separatorOf(text);
    QList<QStringList> rows = split(text, table.separator);
    // An empty or blank file gives a table with no header and no rows.
    if (rows.isEmpty())
        return table;
    table.header = rows.takeFirst();
    // Only header names are trimmed; field values keep their blanks.
    for (QString& name : table.header)
        name = name.trimmed();
    const qsizetype width = table.header.size();
    for (QStringList& row : rows) {
        if (row.size() > width)
            row.resize(width);
        while (row.size() < width)
            row << QString();
    }
    table.rows = std::move(rows);
    return table;
}
