/*
 * Turns Enter and Return on watched buttons into a click: watch installs this object as each
 * button's event filter, which consumes the matching key presses and passes every other event on.
 */
#include "shell/EnterPressesButton.h"

#include <QAbstractButton>
#include <QKeyEvent>

EnterPressesButton::EnterPressesButton(QObject* parent)
    : QObject(parent)
{
}

void EnterPressesButton::watch(QAbstractButton* button)
{
    button->installEventFilter(this);
}

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* button = qobject_cast<QAbstractButton*>(watched);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad flag is masked out so that keypad Enter still counts; any other modifier, a
    // disabled button or a watched object that is not a button lets the key pass.
    if (!button || !enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !button->isEnabled())
        return QObject::eventFilter(watched, event);
    // Pressed and released as the eye can follow; a held key clicks once.
    if (!key->isAutoRepeat())
        button->animateClick();
    return true;
}
