#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>

class QDateEdit;
class QTimeEdit;

// The dialog in which the user picks when a message goes out: a date and a
// time, both starting at now; any moment may be chosen, past ones too.
// Controls: "dateEdit", "timeEdit", "okButton", "cancelButton".
class SendTimeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SendTimeDialog(const QDateTime& now, QWidget* parent = nullptr);

    // The chosen moment as "yyyy-MM-dd hh:mm:ss", kept up to date with every
    // change of either picker.
    const QString& value() const { return m_value; }

private:
    void updateValue();

    QDateEdit* m_dateEdit = nullptr;
    QTimeEdit* m_timeEdit = nullptr;
    QString m_value;
};

// Shows the dialog and returns its result (QDialog::Accepted or Rejected).
// The window runs it modally; tests set the pickers and answer directly.
using SendTimeRunner = std::function<int(SendTimeDialog& dialog)>;
int runSendTimeDialog(SendTimeDialog& dialog);
