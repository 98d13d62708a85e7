#pragma once

#include <QDialog>

class FlatButton;
class QLabel;
class UpdateSequence;
class UserPrompts;

// The updater's one window: a banner, the progress group with the status
// line, and "Abbrechen", which Enter and Escape press as well. Showing the
// window starts the sequence; closing it, by any way, stops the sequence,
// so that nothing more is installed or started. An installation error is
// shown as a message and the window stays until the user closes it.
class UpdaterWindow : public QDialog
{
    Q_OBJECT

public:
    UpdaterWindow(UpdateSequence& sequence, UserPrompts& prompts, QWidget* parent = nullptr);

    QString statusText() const;
    FlatButton* cancelButton() const { return m_cancel; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void centreOnScreen();

    UpdateSequence& m_sequence;
    UserPrompts& m_prompts;
    QLabel* m_status;
    FlatButton* m_cancel;
    bool m_started = false;
};
