#pragma once

#include <QObject>

class QWidget;

// On the way out (log-out, shutdown, Ctrl+C) nothing may wait for an
// answer: every open box and dialog is cancelled as its cancel button would
// cancel it (what was typed into it is discarded), and so is any that opens
// later on the way out.
class DialogCloser : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Cancels what is open and every dialog shown from now on.
    void closeFromNowOn();
    bool isActive() const { return m_active; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void cancel(QWidget* widget);

    bool m_active = false;
};
