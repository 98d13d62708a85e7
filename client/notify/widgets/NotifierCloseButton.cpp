/*
 * Keeps the hover and press state of a button that the notice window draws itself. The window
 * passes on pointer moves and presses; pointerAt and pointerGone report whether a redraw is
 * needed, and released reports a click. paint() draws the background for that state and then the
 * picture chosen by the style.
 */
#include "notify/widgets/NotifierCloseButton.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPen>

namespace {

const QColor kHoverBackground(0xFFEFC6);
const QColor kPressedBackground(0xFF8239);
const QColor kFrame(0x000084);
const QColor kCross(0x1A1A1A);

void paintCross(QPainter& painter, const QRect& rect)
{
    // A small bold "×", centred.
    const QRectF cross = QRectF(rect).adjusted(5.5, 5.5, -5.5, -5.5);
    QPen pen(kCross, 2.0);
    pen.setCapStyle(Qt::SquareCap);
    painter.save();
    // Without antialiasing the 2 px strokes stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    painter.restore();
}

} // namespace

bool NotifierCloseButton::pointerAt(QPoint point)
{
    const bool hovered = m_rect.contains(point);
    // A move within or outside the button asks for no redraw; only crossing its edge does.
    if (hovered == m_hovered)
        return false;
    m_hovered = hovered;
    return true;
}

bool NotifierCloseButton::pointerGone()
{
    const bool changed = m_hovered;
    m_hovered = false;
    return changed;
}

void NotifierCloseButton::pressed(QPoint point)
{
    m_pressed = m_rect.contains(point);
}

bool NotifierCloseButton::released(QPoint point)
{
    // A click needs both the press and the release inside the button; a press outside never
    // clicks.
    const bool click = m_pressed && m_rect.contains(point);
    m_pressed = false;
    return click;
}

bool NotifierCloseButton::highlighted() const
{
    // Without keep-highlighted, a held press that moved off the button shows no highlight.
    return m_hovered || (m_keepHighlighted && m_pressed);
}

void NotifierCloseButton::paint(QPainter& painter) const
{
    if (highlighted()) {
        // The frame is drawn one pixel in from the right and bottom so that it stays inside the
        // rectangle.
        painter.fillRect(m_rect, (m_pressed || m_down) ? kPressedBackground : kHoverBackground);
        painter.setPen(kFrame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_rect.adjusted(0, 0, -1, -1));
    } else if (!m_transparent) {
        QLinearGradient face(m_rect.topLeft(), m_rect.bottomLeft());
        face.setColorAt(0, QApplication::palette().color(QPalette::Button));
        face.setColorAt(1, QColor(0x808080));
        painter.fillRect(m_rect, face);
    }
    switch (m_style) {
    case Style::Close:
        paintCross(painter, m_rect);
        break;
    case Style::Custom:
        if (m_customPainter)
            m_customPainter(painter, m_rect);
        break;
    // Pin draws no picture, only the background.
    case Style::Pin:
        break;
    }
}
