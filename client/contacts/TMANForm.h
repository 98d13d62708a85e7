#pragma once

#include "shell/ShowType.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class RecipientList;

// The dialog in which the user types one recipient by hand: a name and a
// number. Its caption and number label follow the compose mode.
class TMANForm : public QDialog
{
    Q_OBJECT

public:
    explicit TMANForm(ShowType showType, QWidget* parent = nullptr);

    QString name() const;
    QString number() const;

    // OK is offered when both the name and the number hold more than blanks.
    static bool okAllowed(const QString& name, const QString& number);
    // The number field takes digits, '+', Backspace, the clipboard keys and
    // keys that type nothing (cursor movement, Tab, Enter, ...).
    static bool acceptsNumberKey(const QKeyEvent& event);

    QGroupBox* grp_manuell = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* edt_name = nullptr;
    QLabel* lblTelefonnummer = nullptr;
    QLineEdit* edt_dnr = nullptr;
    QPushButton* SBtnOK = nullptr;
    QPushButton* SBtnAbbrechen = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edt_dnrChange();
    void SBtnAbbrechenEnter();
};

// Shows the dialog and returns its result (QDialog::Accepted or Rejected).
// The window runs it modally; tests fill the fields and answer directly.
using ManualEntryRunner = std::function<int(TMANForm& dialog)>;
int runModal(TMANForm& dialog);

// The manual entry command: runs the dialog in the list's compose mode and,
// on OK with an acceptable number, adds name and number as typed to the
// list. True when a recipient was added; a rejected or duplicate number is
// dropped without a message.
bool manKontaktClick(RecipientList& list, QWidget* parent, const ManualEntryRunner& runner = runModal);
