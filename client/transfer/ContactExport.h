#pragma once

#include "database/OwnContactStore.h"

#include <QByteArray>
#include <QList>

// Own contacts written as a file that address books and spreadsheets read,
// and that the import reads back into the same contacts.
namespace ContactExport {

// vCard 4.0, UTF-8, every card with FN (the save-as text), N, ORG, the
// three numbers as cell, work voice and work fax, and BDAY ("--MMDD"
// without a year).
QByteArray toVCard(const QList<OwnContactRecord>& contacts);

// The German office suite's CSV layout: ';', UTF-8 with a byte-order mark,
// CRLF, every field quoted, numbers as numberAsSpreadsheetText() writes
// them, never as a formula. A last column "Speichern unter" keeps the
// save-as text; "0.0.00" stands for no birthday, "TT.MM." for one without
// a year.
QByteArray toCsv(const QList<OwnContactRecord>& contacts);

// A number as a spreadsheet keeps it as text with its leading "+" or "0",
// whatever its import settings: one of digits only gets a blank after its
// country or area code ("01711234567" -> "0171 1234567", "+491711234567"
// -> "+49 1711234567"), which every spreadsheet reads as text and every
// address book as the same number. Others are written as stored.
QString numberAsSpreadsheetText(const QString& number);

} // namespace ContactExport
