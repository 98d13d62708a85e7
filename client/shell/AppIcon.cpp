/*
 * Paints the program icon at six square sizes, from 16 to 128 pixels, and collects them in one
 * QIcon, so each use can get a pixmap drawn for its own size instead of a scaled one.
 */
#include "shell/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Every coordinate is a fraction of size, so all sizes show the same figure. At 32, for example,
// the dots are 3.52 px across with centres at x 8, 14.4 and 20.8. Bubble and tail are united into
// one path, so they fill as one shape.
QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // A speech bubble: the product sends short messages.
    const qreal s = size;
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(s * 0.06, s * 0.08, s * 0.88, s * 0.64), s * 0.16, s * 0.16);
    QPainterPath tail;
    tail.moveTo(s * 0.26, s * 0.66);
    tail.lineTo(s * 0.20, s * 0.94);
    tail.lineTo(s * 0.50, s * 0.68);
    tail.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F, 0x6F, 0xB2));
    painter.drawPath(bubble.united(tail));

    painter.setBrush(Qt::white);
    const qreal dot = s * 0.11;
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QRectF(s * (0.25 + 0.2 * i) - dot / 2, s * 0.40 - dot / 2, dot, dot));
    return pixmap;
}

} // namespace

QIcon appIcon()
{
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64, 128})
        icon.addPixmap(drawIcon(size));
    return icon;
}
