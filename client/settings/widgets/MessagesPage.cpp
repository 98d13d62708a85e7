/*
 * Offers the SMS lengths from UserOptions, each entry holding its length as item data, and maps
 * the list and the flash box to and from UserOptions.
 */
#include "settings/widgets/MessagesPage.h"

#include "settings/UserOptions.h"
#include "settings/widgets/FieldLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>

MessagesPage::MessagesPage(QWidget* parent)
    : QWidget(parent)
    , m_length(new QComboBox(this))
    , m_flash(new QCheckBox(QStringLiteral("&Flash-SMS Option aktivieren"), this))
{
    for (const qint32 length : UserOptions::smsLengthChoices())
        m_length->addItem(QStringLiteral("%1 Zeichen").arg(length), length);
    // The list is chosen from with the mouse and the arrow keys; a typed
    // character would jump to an entry that starts with it.
    m_length->installEventFilter(this);

    auto* form = new QFormLayout(this);
    form->addRow(fieldLabel(QStringLiteral("&Max. Nachrichtenlänge pro SMS"), m_length), m_length);
    form->addRow(m_flash);
}

bool MessagesPage::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the key, so a typed letter, digit or space never reaches the list;
    // arrow keys carry no text and pass through.
    if (watched == m_length && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MessagesPage::load(const UserOptions& options)
{
    const int index = m_length->findData(options.smsLength);
    // A stored length that is not one of the choices selects the first entry.
    m_length->setCurrentIndex(index >= 0 ? index : 0);
    m_flash->setChecked(options.flashSms);
}

void MessagesPage::store(UserOptions& options) const
{
    // With no entry selected, the first choice is stored.
    options.smsLength =
        m_length->currentIndex() >= 0 ? m_length->currentData().toInt() : UserOptions::smsLengthChoices().constFirst();
    options.flashSms = m_flash->isChecked();
}
