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
// CRLF, every field quoted, so that a spreadsheet told to take quoted
// fields as text keeps a leading "+" or "0"; numbers are written as stored,
// never as a formula. A last column "Speichern unter" keeps the save-as
// text; "0.0.00" stands for no birthday, "TT.MM." for one without a year.
QByteArray toCsv(const QList<OwnContactRecord>& contacts);

} // namespace ContactExport
