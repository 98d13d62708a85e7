#pragma once

#include "database/OwnContactStore.h"
#include "transfer/ContactImportPlan.h"

#include <QList>
#include <QString>

#include <optional>

// Address book files as the window and the command line read and write
// them: one rule for the format a name means and one text for each failure.
namespace ContactFile {

enum class Format { VCard, Csv };

// Without a chosen format the name decides: ".csv" is CSV, anything else
// vCard.
Format formatOf(const QString& path);

// The import plan of a file; none with the German `problem` when it cannot
// be read or is no address book.
std::optional<ContactImportPlan> readPlan(const QString& path, QString* problem);

// Writes the contacts in one go (an existing file is replaced only when
// the new one is complete); false with the German `problem`.
bool write(const QString& path, const QList<OwnContactRecord>& contacts, Format format, QString* problem);

} // namespace ContactFile
