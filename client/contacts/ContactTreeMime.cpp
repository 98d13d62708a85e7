/*
 * Packs entry IDs into a new mime object under the tree's own format, as decimal numbers joined by
 * commas; IDs 3 and 17 give the bytes "3,17".
 */
#include "contacts/ContactTreeMime.h"

#include <QMimeData>
#include <QStringList>

namespace ContactTreeMime {

QString format()
{
    return QStringLiteral("application/x-tavrinsms-contact-tree");
}

QMimeData* encode(const QList<qint32>& entryIds)
{
    // No IDs, no mime object.
    if (entryIds.isEmpty())
        return nullptr;
    QStringList ids;
    ids.reserve(entryIds.size());
    for (const qint32 id : entryIds)
        ids.append(QString::number(id));
    auto* data = new QMimeData;
    data->setData(format(), ids.join(QLatin1Char(',')).toUtf8());
    return data;
}

} // namespace ContactTreeMime
