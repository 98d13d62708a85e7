/*
 * Keeps the icon's geometry in constants on a unit square. draw() paints them into a raster image,
 * scalable() writes the same shapes as SVG, and icon() gathers raster sizes as the fallback for
 * the theme icon, so a changed constant changes every form alike.
 */
#include "base/widgets/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

namespace {

// The drawing on a square of side 1.
constexpr QRectF kBubble(0.06, 0.08, 0.88, 0.64);
constexpr qreal kBubbleRadius = 0.16;
constexpr QPointF kTail[] = {{0.26, 0.66}, {0.20, 0.94}, {0.50, 0.68}};
constexpr qreal kDotCentreY = 0.40;
constexpr qreal kDotCentresX[] = {0.25, 0.45, 0.65};
constexpr qreal kDotDiameter = 0.11;
constexpr QColor kBubbleColour(0x1F, 0x6F, 0xB2);

} // namespace

namespace ProgramIcon {

QString themeName()
{
    return QStringLiteral("de.tavrin.Sendora");
}

QImage draw(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling by size lets the unit-square constants be drawn directly: at size 32 the bubble
    // starts at x 1.92.
    painter.scale(size, size);

    QPainterPath bubble;
    bubble.addRoundedRect(kBubble, kBubbleRadius, kBubbleRadius);
    QPainterPath tail;
    tail.moveTo(kTail[0]);
    tail.lineTo(kTail[1]);
    tail.lineTo(kTail[2]);
    tail.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBubbleColour);
    // Bubble and tail are united into one path, so they are filled as a single shape.
    painter.drawPath(bubble.united(tail));

    painter.setBrush(Qt::white);
    for (const qreal x : kDotCentresX)
        painter.drawEllipse(QPointF(x, kDotCentreY), kDotDiameter / 2, kDotDiameter / 2);
    return image;
}

QByteArray scalable()
{
    // Drawn on 256 units so that the numbers read like pixels.
    const auto u = [](qreal value) { return QByteArray::number(value * 256, 'f', 2); };
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"256\" height=\"256\" "
                     "viewBox=\"0 0 256 256\">\n";
    svg += "  <g fill=\"" + kBubbleColour.name().toLatin1() + "\">\n";
    svg += "    <rect x=\"" + u(kBubble.x()) + "\" y=\"" + u(kBubble.y()) + "\" width=\"" + u(kBubble.width())
           + "\" height=\"" + u(kBubble.height()) + "\" rx=\"" + u(kBubbleRadius) + "\"/>\n";
    svg += "    <polygon points=\"";
    for (const QPointF& point : kTail)
        svg += u(point.x()) + ',' + u(point.y()) + ' ';
    // Drops the space after the last point.
    svg.chop(1);
    svg += "\"/>\n  </g>\n  <g fill=\"#ffffff\">\n";
    for (const qreal x : kDotCentresX)
        svg += "    <circle cx=\"" + u(x) + "\" cy=\"" + u(kDotCentreY) + "\" r=\"" + u(kDotDiameter / 2) + "\"/>\n";
    svg += "  </g>\n</svg>\n";
    return svg;
}

QIcon icon()
{
    QIcon drawn;
    // Several pixmap sizes let QIcon choose a close size instead of scaling a single image.
    for (const int size : {16, 22, 32, 48, 64, 128})
        drawn.addPixmap(QPixmap::fromImage(draw(size)));
    // The theme's installed icon wins; the drawn one is used only when the theme lacks this name.
    return QIcon::fromTheme(themeName(), drawn);
}

} // namespace ProgramIcon
