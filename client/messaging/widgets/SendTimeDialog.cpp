#include "messaging/widgets/SendTimeDialog.h"

#include "messaging/ComposeCaptions.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

SendTimeDialog::SendTimeDialog(const QDateTime& now, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("sendTimeDialog"));
    setWindowTitle(QStringLiteral("Versandzeitpunkt"));

    auto* group = new QGroupBox(QStringLiteral("Zeitgesteuerte SMS"), this);
    group->setObjectName(QStringLiteral("sendTimeGroup"));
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
    form->addRow(QStringLiteral("&Datum:"), m_dateEdit);
    form->addRow(QStringLiteral("&Uhrzeit:"), m_timeEdit);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        updateValue();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_dateEdit, &QDateEdit::dateChanged, this, &SendTimeDialog::updateValue);
    connect(m_timeEdit, &QTimeEdit::timeChanged, this, &SendTimeDialog::updateValue);
    updateValue();
}

void SendTimeDialog::updateValue()
{
    m_value = ComposeCaptions::sendTime(m_dateEdit->date(), m_timeEdit->time());
}

int runSendTimeDialog(SendTimeDialog& dialog)
{
    return dialog.exec();
}
