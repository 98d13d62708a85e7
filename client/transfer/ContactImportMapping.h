#pragma once

#include "transfer/ImportedContact.h"

#include <QString>
#include <QStringList>

#include <optional>

class ContactDate;
struct VCardContact;

// How the rows of an address book file turn into own contacts. CSV columns
// are known by their header, in the layouts of the German office suite and
// its English variant, a web mail provider's export and a mail client's
// address book; vCards come through the vCard reader.
namespace ContactImportMapping {

enum class Layout { OfficeGerman, OfficeEnglish, WebMail, MailClient };

// The layout of a CSV header; nullopt when the header names no column of
// a name, company or number that the mapping knows.
std::optional<Layout> layoutOf(const QStringList& header);
QString layoutName(Layout layout);

// What each column of a CSV header holds, worked out once per file.
struct CsvColumn
{
    enum class Kind { Known, PhoneType, PhoneValue, Other };
    Kind kind = Kind::Other;
    int field = 0; // the column's field, for Known
    int phone = 0; // the pair's number, for PhoneType and PhoneValue
    QString name;  // as the header writes it
};
QList<CsvColumn> columnsOf(const QStringList& header);

ImportedContact fromCsvRow(const QList<CsvColumn>& columns, const QStringList& row);
ImportedContact fromCard(const VCardContact& card);

// The save-as text as the address dialog offers it first ("Last, First"),
// else the one name there is, else the company.
QString formFileAs(const QString& lastName, const QString& firstName, const QString& companyName);

// A date as the exports write it ("24.12.1980", "24.12.80", "12/24/1980",
// "1980-12-24", "--12-24"); "0.0.00", "0/0/00" and empty are none. Unreadable text
// gives nullopt.
std::optional<ContactDate> parseDate(const QString& text);

} // namespace ContactImportMapping
