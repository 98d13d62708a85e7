/*
 * A dialog for typing one recipient by hand. An event filter on the number field lets through only
 * digits, '+', Backspace, the clipboard shortcuts and keys that type nothing. OK is enabled while
 * both fields hold more than blanks, and when the Cancel button receives focus it becomes the
 * default button. manKontaktClick runs the dialog through a runner, checks the number with
 * IsPhoneNumber and hands the name and number to the list's man_import.
 */
#include "contacts/TMANForm.h"

#include "contacts/RecipientList.h"
#include "shell/NumberRules.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMANForm::TMANForm(ShowType showType, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TMANForm"));
    const bool fax = showType == stFAX;
    setWindowTitle(fax ? QStringLiteral("Telefaxnummer eingeben") : QStringLiteral("Telefonnummer eingeben"));

    grp_manuell = new QGroupBox(QStringLiteral(" Manueller Kontakt "), this);
    lblName = new QLabel(QStringLiteral("Name"), grp_manuell);
    lblName->setObjectName(QStringLiteral("lblName"));
    // The name starts filled in, so a number alone is enough to enable OK.
    edt_name = new QLineEdit(QStringLiteral("manuelle Eingabe"), grp_manuell);
    edt_name->setObjectName(QStringLiteral("edt_name"));
    lblTelefonnummer = new QLabel(fax ? QStringLiteral("Telefax") : QStringLiteral("Telefon"), grp_manuell);
    lblTelefonnummer->setObjectName(QStringLiteral("lblTelefonnummer"));
    edt_dnr = new QLineEdit(grp_manuell);
    edt_dnr->setObjectName(QStringLiteral("edt_dnr"));
    lblName->setBuddy(edt_name);
    lblTelefonnummer->setBuddy(edt_dnr);

    auto* fields = new QFormLayout(grp_manuell);
    fields->addRow(lblName, edt_name);
    fields->addRow(lblTelefonnummer, edt_dnr);

    SBtnOK = new QPushButton(QStringLiteral("OK"), this);
    SBtnOK->setObjectName(QStringLiteral("SBtnOK"));
    SBtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    SBtnAbbrechen->setObjectName(QStringLiteral("SBtnAbbrechen"));
    // The default button is chosen explicitly, not by focus.
    SBtnOK->setAutoDefault(false);
    SBtnAbbrechen->setAutoDefault(false);
    SBtnOK->setDefault(true);
    // Stays disabled until edt_dnrChange sees both fields filled.
    SBtnOK->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SBtnOK);
    buttons->addWidget(SBtnAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grp_manuell);
    layout->addLayout(buttons);

    // One filter serves both widgets: it filters the number field's keystrokes and reacts to
    // Cancel gaining focus.
    edt_dnr->installEventFilter(this);
    SBtnAbbrechen->installEventFilter(this);
    connect(edt_dnr, &QLineEdit::textChanged, this, &TMANForm::edt_dnrChange);
    // The rule names both fields, so a change of the name counts as well:
    // emptying it must take OK away again.
    connect(edt_name, &QLineEdit::textChanged, this, &TMANForm::edt_dnrChange);
    connect(SBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(SBtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // The number field gets the focus because the name is already filled in.
    edt_dnr->setFocus();
}

QString TMANForm::name() const
{
    return edt_name->text();
}

QString TMANForm::number() const
{
    return edt_dnr->text();
}

// For example, the name " " with "0171" gives false, as does "Anna" with an empty number.
bool TMANForm::okAllowed(const QString& name, const QString& number)
{
    return !TrimBlanksAndControls(name).isEmpty() && !TrimBlanksAndControls(number).isEmpty();
}

// Clipboard shortcuts pass unfiltered, so pasted text is not limited to digits; the number is only
// checked later, in manKontaktClick.
bool TMANForm::acceptsNumberKey(const QKeyEvent& event)
{
    for (QKeySequence::StandardKey clipboardKey : {QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut}) {
        if (event.matches(clipboardKey))
            return true;
    }
    if (event.key() == Qt::Key_Backspace)
        return true;
    const QString text = event.text();
    // Keys that type nothing edit or move; only typed characters are filtered.
    if (text.isEmpty() || (text.size() == 1 && text.at(0).category() == QChar::Other_Control))
        return true;
    // For example, "5" and "+" pass, while "a", "-" and a blank are swallowed.
    return text.size() == 1 && ((text.at(0) >= u'0' && text.at(0) <= u'9') || text.at(0) == u'+');
}

bool TMANForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edt_dnr && event->type() == QEvent::KeyPress)
        return !acceptsNumberKey(*static_cast<QKeyEvent*>(event));
    // Once Cancel has the focus, Enter triggers Cancel instead of OK.
    if (watched == SBtnAbbrechen && event->type() == QEvent::FocusIn)
        SBtnAbbrechenEnter();
    return QDialog::eventFilter(watched, event);
}

void TMANForm::edt_dnrChange()
{
    SBtnOK->setEnabled(okAllowed(edt_name->text(), edt_dnr->text()));
}

void TMANForm::SBtnAbbrechenEnter()
{
    SBtnOK->setDefault(false);
    SBtnAbbrechen->setDefault(true);
}

int runModal(TMANForm& dialog)
{
    return dialog.exec();
}

bool manKontaktClick(RecipientList& list, QWidget* parent, const ManualEntryRunner& runner)
{
    TMANForm dialog(list.showType(), parent);
    // No runner or any answer other than Accepted adds nothing.
    if (!runner || runner(dialog) != QDialog::Accepted)
        return false;
    const QString number = dialog.number();
    // A number that IsPhoneNumber refuses is dropped silently, even though the dialog itself was
    // confirmed.
    if (!IsPhoneNumber(number))
        return false;
    // The result is man_import's own, so its refusal also comes back as false.
    return list.man_import(dialog.name(), number);
}
