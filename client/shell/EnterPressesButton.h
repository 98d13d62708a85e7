#pragma once

#include <QObject>

class QAbstractButton;

// Lets Enter and Return press a focused button as Space does. Qt's buttons
// take those keys only as a dialog's default button; in the main window the
// keyboard user would otherwise find that Enter does nothing.
class EnterPressesButton : public QObject
{
    Q_OBJECT

public:
    explicit EnterPressesButton(QObject* parent = nullptr);

    void watch(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
