#pragma once

#include <QRect>

#include <functional>

class QPainter;

// The close button of a notice's caption strip: 18 × 18 pixels drawn by the
// notice window itself, which hands it the pointer's moves and presses.
// Highlighted while the pointer is over it, darker while pressed.
class NotifierCloseButton
{
public:
    enum class Style { Custom, Close, Pin };
    using CustomPainter = std::function<void(QPainter&, const QRect&)>;

    void setRect(const QRect& rect) { m_rect = rect; }
    const QRect& rect() const { return m_rect; }

    Style style() const { return m_style; }
    void setStyle(Style style) { m_style = style; }
    // Without a background of its own, the strip shows behind the picture.
    bool transparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    // Stays highlighted while a button is held, even off the button.
    void setKeepHighlighted(bool keep) { m_keepHighlighted = keep; }
    bool down() const { return m_down; }
    void setDown(bool down) { m_down = down; }
    void setCustomPainter(CustomPainter painter) { m_customPainter = std::move(painter); }

    // The pointer moved to `point` (window coordinates); true when the
    // button must be drawn again.
    bool pointerAt(QPoint point);
    bool pointerGone();
    void pressed(QPoint point);
    // True when the release lies on the button that was pressed: a click.
    bool released(QPoint point);

    bool highlighted() const;
    void paint(QPainter& painter) const;

private:
    QRect m_rect;
    Style m_style = Style::Close;
    bool m_transparent = true;
    bool m_keepHighlighted = false;
    bool m_down = false;
    bool m_hovered = false;
    bool m_pressed = false;
    CustomPainter m_customPainter;
};
