#pragma once

#include <QColor>
#include <QPushButton>

// A flat push button that paints itself in the colours of its state:
// dark blue border and face while pressed or under the mouse, a lighter
// face while it has the focus, pale when idle, grey when disabled.
class FlatButton : public QPushButton
{
    Q_OBJECT

public:
    enum class State {
        Hot,     // enabled and pressed, or under the mouse
        Focused, // enabled with the focus, the mouse elsewhere
        Idle,    // enabled otherwise
        Disabled,
    };

    struct Look
    {
        QColor border;
        QColor face;
        QColor text;

        bool operator==(const Look&) const = default;
    };

    explicit FlatButton(const QString& text, QWidget* parent = nullptr);

    static State stateOf(bool enabled, bool down, bool underMouse, bool focused);
    static Look lookOf(State state);

    State state() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
