/*
 * Connects contact files to ContactExport and ContactImportPlan. formatOf picks the format from
 * the extension. readPlan reads the whole file and hands its bytes to ContactImportPlan::read.
 * write serialises first and then writes through QSaveFile, whose commit replaces the target only
 * after every byte was written.
 */
#include "transfer/ContactFile.h"

#include "transfer/ContactExport.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace ContactFile {

Format formatOf(const QString& path)
{
    return path.endsWith(u".csv"_s, Qt::CaseInsensitive) ? Format::Csv : Format::VCard;
}

std::optional<ContactImportPlan> readPlan(const QString& path, QString* problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = u"Die Datei %1 kann nicht gelesen werden."_s.arg(path);
        return std::nullopt;
    }
    return ContactImportPlan::read(file.readAll(), problem);
}

bool write(const QString& path, const QList<OwnContactRecord>& contacts, Format format, QString* problem)
{
    const QByteArray bytes = format == Format::Csv ? ContactExport::toCsv(contacts) : ContactExport::toVCard(contacts);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (problem)
        *problem = u"Die Datei %1 kann nicht geschrieben werden."_s.arg(path);
    return false;
}

} // namespace ContactFile
