#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>

class Clock;
class QDateEdit;
class QTimeEdit;
class UserPrompts;

// The dialog in which the user picks when a message goes out: a date and a
// time, both starting at now. OK takes only a moment that is still ahead
// then; an earlier one is refused with a message and the dialog stays open.
// Controls: "dateEdit", "timeEdit", "okButton", "cancelButton".
class SendTimeDialog : public QDialog
{
    Q_OBJECT

public:
    SendTimeDialog(const Clock& clock, UserPrompts& prompts, QWidget* parent = nullptr);

    // The chosen moment as "yyyy-MM-dd hh:mm:ss", kept up to date with every
    // change of either picker.
    const QString& value() const { return m_value; }

    // OK: accepts a moment in the future, refuses any other.
    void confirm();

private:
    void updateValue();

    const Clock& m_clock;
    UserPrompts& m_prompts;
    QDateEdit* m_dateEdit = nullptr;
    QTimeEdit* m_timeEdit = nullptr;
    QString m_value;
};

// Shows the dialog and returns its result (QDialog::Accepted or Rejected).
// The window runs it modally; tests set the pickers and answer directly.
using SendTimeRunner = std::function<int(SendTimeDialog& dialog)>;
int runSendTimeDialog(SendTimeDialog& dialog);
