/*
 * Paints a flat push button itself. state turns the button's enabled, pressed, hover and focus
 * flags into a State, lookOf maps that State to border, face and text colours, and paintEvent
 * draws with them.
 */
#include "updater/widgets/FlatButton.h"

#include <QPainter>

FlatButton::FlatButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setFlat(true);
    // Entering and leaving must repaint, for the colours under the mouse.
    setAttribute(Qt::WA_Hover);
}

FlatButton::State FlatButton::stateOf(bool enabled, bool down, bool underMouse, bool focused)
{
    // The order of the tests sets the priority: disabled beats everything, and pressed or hovered
    // beats focus. For example, enabled, not down, under the mouse and focused gives Hot.
    if (!enabled)
        return State::Disabled;
    if (down || underMouse)
        return State::Hot;
    if (focused)
        return State::Focused;
    return State::Idle;
}

FlatButton::Look FlatButton::lookOf(State state)
{
    switch (state) {
    case State::Hot:
        return {QColor(0x08246B), QColor(0x8492B5), QColor(Qt::black)};
    case State::Focused:
        return {QColor(0x08246B), QColor(0xB5BACE), QColor(Qt::black)};
    case State::Idle:
        return {QColor(0x9CA6C6), QColor(0xCED3E7), QColor(Qt::black)};
    case State::Disabled:
        break;
    }
    // The Disabled case breaks out to here, and so does any value outside the enum.
    return {QColor(0xC9C7BA), QColor(0xEAE9E1), QColor(0x808080)};
}

FlatButton::State FlatButton::state() const
{
    return stateOf(isEnabled(), isDown(), underMouse(), hasFocus());
}

void FlatButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    const Look look = lookOf(state());
    QPainter painter(this);
    painter.fillRect(rect(), look.face);
    painter.setPen(look.border);
    // Shrinking the rectangle by one pixel keeps the right and bottom border lines inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(look.text);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}
