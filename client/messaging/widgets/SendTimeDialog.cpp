/*
 * Lets the user choose a send moment with date and time pickers preset to the clock's current
 * time. updateValue keeps m_value in SendTime's format after each change of either picker. confirm
 * refreshes m_value, checks it against a new reading of the clock, and either accepts or shows the
 * refusal and keeps the dialog open. runSendTimeDialog is the default runner and shows the dialog
 * modally.
 */
#include "messaging/widgets/SendTimeDialog.h"

#include "base/Clock.h"
#include "base/UserPrompts.h"
#include "base/widgets/WindowTitleFit.h"
#include "messaging/SendTime.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

SendTimeDialog::SendTimeDialog(const Clock& clock, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_clock(clock)
    , m_prompts(prompts)
{
    // A single reading, so the date and the time come from the same instant.
    const QDateTime now = clock.now();
    setObjectName(QStringLiteral("sendTimeDialog"));
    setWindowTitle(QStringLiteral("Versandzeitpunkt"));

    auto* group = new QGroupBox(QStringLiteral("Zeitgesteuerte SMS"), this);
    group->setObjectName(QStringLiteral("sendTimeGroup"));
    // The pickers get their values before the change signals are connected, so updateValue is
    // called once by hand at the end.
    m_dateEdit = new QDateEdit(now.date(), group);
    m_dateEdit->setObjectName(QStringLiteral("dateEdit"));
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_dateEdit->setAccessibleName(QStringLiteral("Datum"));
    m_timeEdit = new QTimeEdit(now.time(), group);
    m_timeEdit->setObjectName(QStringLiteral("timeEdit"));
    m_timeEdit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_timeEdit->setAccessibleName(QStringLiteral("Uhrzeit"));
    auto* form = new QFormLayout(group);
    // QFormLayout makes each label the buddy of its field, so Alt+D and Alt+U jump to the pickers.
    form->addRow(QStringLiteral("&Datum:"), m_dateEdit);
    form->addRow(QStringLiteral("&Uhrzeit:"), m_timeEdit);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // OK goes to confirm rather than accept, so a past moment can be turned down.
    connect(buttons, &QDialogButtonBox::accepted, this, &SendTimeDialog::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    WindowTitleFit::apply(*this);

    connect(m_dateEdit, &QDateEdit::dateChanged, this, &SendTimeDialog::updateValue);
    connect(m_timeEdit, &QTimeEdit::timeChanged, this, &SendTimeDialog::updateValue);
    updateValue();
}

void SendTimeDialog::updateValue()
{
    m_value = SendTime::format(m_dateEdit->date(), m_timeEdit->time());
}

void SendTimeDialog::confirm()
{
    // Reads the pickers once more, also when confirm is called directly.
    updateValue();
    // A moment that has passed would be kept for every following job and
    // go out at once: it is refused here, where it can still be changed.
    if (!SendTime::isInFuture(m_value, m_clock.now())) {
        m_prompts.showError(SendTime::pastRefusal());
        return;
    }
    accept();
}

int runSendTimeDialog(SendTimeDialog& dialog)
{
    return dialog.exec();
}
