#pragma once

#include "contacts/ComposeMode.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class RecipientListModel;

// The dialog in which the user types one recipient by hand: a name and a
// number. Its caption and number label follow the compose mode. Controls:
// "nameEdit", "numberEdit", "okButton", "cancelButton".
class ManualEntryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ManualEntryDialog(ComposeMode composeMode, QWidget* parent = nullptr);

    QString name() const;
    QString number() const;

    // OK is offered when both the name and the number hold more than blanks.
    static bool okAllowed(const QString& name, const QString& number);
    // The number field takes digits, '+', Backspace, the clipboard keys and
    // keys that type nothing (cursor movement, Tab, Enter, ...). Text that
    // arrives otherwise (pasted, dropped) keeps only its digits and '+'.
    static bool acceptsNumberKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateOkButton();
    // Once the cancel button has the focus, Enter cancels.
    void makeCancelTheDefault();

    QGroupBox* m_group = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLabel* m_numberLabel = nullptr;
    QLineEdit* m_numberEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

// Shows the dialog and returns its result (QDialog::Accepted or Rejected).
// The window runs it modally; tests fill the fields and answer directly.
using ManualEntryRunner = std::function<int(ManualEntryDialog& dialog)>;
int runModal(ManualEntryDialog& dialog);

// The manual entry command: runs the dialog in the list's compose mode and,
// on OK with an acceptable number, adds name and number as typed to the
// list. True when a recipient was added; a rejected or duplicate number is
// dropped without a message.
bool enterNumberManually(RecipientListModel& list, QWidget* parent, const ManualEntryRunner& runner = runModal);
