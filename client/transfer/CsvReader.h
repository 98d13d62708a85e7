#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A CSV file as address books export it: the first row is the header.
struct CsvTable
{
    enum class Encoding { Utf8, Utf8WithBom, Windows1252 };

    QStringList header;
    QList<QStringList> rows; // each exactly as long as the header
    QChar separator = u',';
    Encoding encoding = Encoding::Utf8;
};

// Reads the whole file at once. The separator is ';' or ',' (whichever the
// header row holds more of outside quotes); the text is UTF-8 (with or
// without a byte-order mark) when it decodes as such, else Windows-1252.
// Quoted fields may hold doubled quotes, separators and line breaks. Rows
// shorter than the header are padded with empty fields, longer ones cut;
// blank lines are no rows.
class CsvReader
{
public:
    static CsvTable read(const QByteArray& fileBytes);

    // Windows-1252 by hand: Qt without ICU knows only Latin-1, which puts
    // control characters where the euro sign and the typographic quotes are.
    static QString fromWindows1252(QByteArrayView bytes);
};
