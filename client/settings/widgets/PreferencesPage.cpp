/*
 * Lays out the confirmation address and the send and history switches, and maps them to and from
 * UserOptions. The receipt box, the minimum-credits list with its label and the autostart box are
 * built and loaded but stay hidden; all of them except the receipt box are also stored.
 */
#include "settings/widgets/PreferencesPage.h"

#include "settings/UserOptions.h"
#include "settings/widgets/FieldLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

// Every field gets this page as its parent here, which fieldLabel relies on when it parents its
// label.
PreferencesPage::PreferencesPage(QWidget* parent)
    : QWidget(parent)
    , m_confirmEmail(new QLineEdit(this))
    , m_deliveryConfirmation(new QCheckBox(QStringLiteral("&Zustellbestätigung"), this))
    , m_receiptConfirmation(new QCheckBox(QStringLiteral("Empfangsbestätigung"), this))
    , m_secure(new QCheckBox(QStringLiteral("&Sicherer Versand (SSL)"), this))
    , m_history(new QCheckBox(QStringLiteral("&History-Liste aktivieren"), this))
    , m_clearAfterSend(new QCheckBox(QStringLiteral("Nachricht nach &Versand löschen"), this))
    , m_minCredits(new QComboBox(this))
    , m_autostart(new QCheckBox(QStringLiteral("Anwendung mit Outlook starten"), this))
{
    m_confirmEmail->setToolTip(
        QStringLiteral("Tragen Sie hier die eMailadresse ein, an die Sie den SMS Versand bestätigt haben wollen"));
    m_deliveryConfirmation->setToolTip(QStringLiteral("Über Ausgehende SMS vom Tavrin Server informieren"));
    m_receiptConfirmation->setToolTip(QStringLiteral("Aktivieren Sie die Checkbox für eine eMailbestätigung"));
    m_secure->setToolTip(QStringLiteral("versendet die SMS verschlüsselt"));
    m_history->setToolTip(QStringLiteral("Zeigt Ihnen die letzten 10 versendeten Kontakte zur Auswahl"));
    // The list offers exactly the choices UserOptions gives, and load finds the stored value among
    // them by its text.
    m_minCredits->addItems(UserOptions::minCreditsChoices());

    auto* form = new QFormLayout(this);
    form->addRow(fieldLabel(QStringLiteral("E-&Mail Bestätigung"), m_confirmEmail), m_confirmEmail);
    form->addRow(m_deliveryConfirmation);
    form->addRow(m_receiptConfirmation);
    form->addRow(m_secure);
    form->addRow(m_history);
    form->addRow(m_clearAfterSend);
    QLabel* minCreditsLabel = fieldLabel(QStringLiteral("Aufladehinweis bei"), m_minCredits);
    form->addRow(minCreditsLabel, m_minCredits);
    form->addRow(m_autostart);
    // Hiding these does not stop load and store, so the hidden values still pass through the page.
    for (QWidget* hidden : {static_cast<QWidget*>(m_receiptConfirmation), static_cast<QWidget*>(m_minCredits),
                            static_cast<QWidget*>(minCreditsLabel), static_cast<QWidget*>(m_autostart)})
        hidden->setVisible(false);
}

void PreferencesPage::load(const UserOptions& options)
{
    // A stored value the list does not offer shows no entry.
    m_minCredits->setCurrentIndex(int(UserOptions::minCreditsChoices().indexOf(options.minCredits)));
    m_confirmEmail->setText(options.confirmEmailAddress);
    m_deliveryConfirmation->setChecked(options.deliveryConfirmation);
    m_clearAfterSend->setChecked(options.clearAfterSend);
    m_history->setChecked(options.history);
    m_receiptConfirmation->setChecked(options.deliveryConfirmation);
    m_autostart->setChecked(options.autostart);
    m_secure->setChecked(options.secureTransfer);
}

void PreferencesPage::store(UserOptions& options) const
{
    // currentText is empty when load found no matching entry, so a stored value outside the
    // choices comes back as an empty string; blanks around the text are trimmed.
    options.minCredits = m_minCredits->currentText().trimmed();
    // Blanks around the typed address are dropped.
    options.confirmEmailAddress = m_confirmEmail->text().trimmed();
    options.deliveryConfirmation = m_deliveryConfirmation->isChecked();
    options.clearAfterSend = m_clearAfterSend->isChecked();
    options.history = m_history->isChecked();
    // The hidden autostart box gives back what load put in it.
    options.autostart = m_autostart->isChecked();
    options.secureTransfer = m_secure->isChecked();
}
