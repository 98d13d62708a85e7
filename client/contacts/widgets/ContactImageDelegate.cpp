/*
 * Draws four small pictures once, when the delegate is built, and hands one to each tree row by
 * the number the model gives under ContactTreeModel::ImageRole. initStyleOption sets that picture
 * as the row's decoration, as the base class would for a DecorationRole icon, and shrinks the
 * decoration size to the picture's. A number without a picture gives a null icon, and such rows
 * keep what the base class set up.
 */
#include "contacts/widgets/ContactImageDelegate.h"

#include "contacts/ContactTreeModel.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kImageSize = 16;

// Filled transparent so that only what the painter draws shows; a new QPixmap's contents are
// otherwise undefined.
QPixmap blankImage()
{
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon folderImage(bool open)
{
    QPixmap pixmap = blankImage();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x9a, 0x6b, 0x10));
    p.setBrush(QColor(0xf0, 0xc0, 0x40));
    // The .5 offsets put one-pixel pen strokes on pixel centres, so the antialiased outlines stay
    // sharp.
    p.drawRect(QRectF(1.5, 3.5, 6, 3));  // tab
    p.drawRect(QRectF(1.5, 5.5, 13, 9)); // back
    // The open folder adds a lighter front face that leans right: x 3.5 to 15.5 at the top edge,
    // 1.5 to 13.5 at the bottom.
    if (open) {
        QPainterPath front;
        front.moveTo(3.5, 8.5);
        front.lineTo(15.5, 8.5);
        front.lineTo(13.5, 14.5);
        front.lineTo(1.5, 14.5);
        front.closeSubpath();
        p.setBrush(QColor(0xff, 0xdc, 0x70));
        p.drawPath(front);
    }
    return QIcon(pixmap);
}

QIcon contactImage(bool taken)
{
    QPixmap pixmap = blankImage();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = taken ? QColor(0xa0, 0xa0, 0xa0) : QColor(0x30, 0x70, 0xc0);
    p.setPen(body.darker(140));
    p.setBrush(body);
    p.drawEllipse(QRectF(4.5, 1.5, 6, 6));
    p.drawRoundedRect(QRectF(2.5, 8.5, 10, 6), 3, 3);
    if (taken) {
        // A green tick: this contact is in the recipient list.
        QPen tick(QColor(0x00, 0x90, 0x00), 2);
        p.setPen(tick);
        p.drawPolyline(QPolygonF({QPointF(8, 11), QPointF(10.5, 14), QPointF(15, 7)}));
    }
    return QIcon(pixmap);
}

// Small pictures drawn at run time, in the order of the ContactImage
// numbers: folder, open folder, taken contact, contact.
QList<QIcon> drawImages()
{
    // The order must match the ContactImage numbers, because picture() indexes this list by that
    // number; reordering would show the wrong pictures.
    return {folderImage(false), folderImage(true), contactImage(true), contactImage(false)};
}

} // namespace

ContactImageDelegate::ContactImageDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_images(drawImages())
{
}

QIcon ContactImageDelegate::picture(ContactImage image) const
{
    // QList::value gives a null QIcon for any index outside 0 to 3, for example -1 or 4, so such
    // kinds draw nothing.
    return m_images.value(static_cast<int>(image));
}

void ContactImageDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant kind = index.data(ContactTreeModel::ImageRole);
    // A missing role value also ends in a null icon and an early return.
    const QIcon icon = kind.isValid() ? picture(static_cast<ContactImage>(kind.toInt())) : QIcon();
    if (icon.isNull())
        return;
    // What the base class does for a DecorationRole icon.
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = icon;
    // Disabled takes precedence over Selected, so a selected row of a disabled view gets the
    // disabled look.
    const QIcon::Mode mode = !(option->state & QStyle::State_Enabled)   ? QIcon::Disabled
                             : (option->state & QStyle::State_Selected) ? QIcon::Selected
                                                                        : QIcon::Normal;
    const QIcon::State state = (option->state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
    const QSize actual = option->icon.actualSize(option->decorationSize, mode, state);
    // Only ever shrinks: a 16 by 16 picture with a requested 20 by 20 gives 16 by 16.
    option->decorationSize = option->decorationSize.boundedTo(actual);
}
