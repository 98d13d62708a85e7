#pragma once

#include <QList>
#include <QString>

class QMimeData;

// What a drag out of the contact tree carries: the entry IDs of the dragged
// nodes, comma-separated, under the tree's own format. The recipient list
// and the tree itself accept a drop by that format; what is taken or copied
// then follows the tree's selection.
namespace ContactTreeMime {

QString format();

// A new mime object for these entry IDs (the caller owns it); null when
// there are none.
QMimeData* encode(const QList<qint32>& entryIds);

} // namespace ContactTreeMime
