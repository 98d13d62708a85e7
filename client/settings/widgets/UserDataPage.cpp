/*
 * Holds the API key, the sender and the older customer-number login, and maps them to and from
 * UserOptions. The login fields start hidden, and load shows them only when a customer number is
 * stored. store writes every field back, whether it is shown or not.
 */
#include "settings/widgets/UserDataPage.h"

#include "settings/UserOptions.h"
#include "settings/widgets/FieldLabel.h"
#include "settings/widgets/KeyFilter.h"

#include <QFormLayout>
#include <QLineEdit>

UserDataPage::UserDataPage(QWidget* parent)
    : QWidget(parent)
    , m_apiKey(new QLineEdit(this))
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_sender(new QLineEdit(this))
{
    // The key is masked and limited to digits, letters, the blank and "+".
    m_apiKey->setEchoMode(QLineEdit::Password);
    m_apiKey->setToolTip(QStringLiteral("Erzeugen Sie in Ihrem Kudencenter"));
    applyKeyFilter(m_apiKey, KeyFilter::NumberOrName);

    // The customer number of the older login is shown, never changed.
    m_user->setEnabled(false);
    // Up to six digits.
    m_user->setMaxLength(6);
    applyKeyFilter(m_user, KeyFilter::Digits);
    m_password->setEchoMode(QLineEdit::Password);

    // The sender allows 16 characters of digits, letters, the blank and "+".
    m_sender->setMaxLength(16);
    m_sender->setToolTip(QStringLiteral("Tragen Sie hier Ihre Absender-Telefonnummer ein"));
    applyKeyFilter(m_sender, KeyFilter::NumberOrName);

    auto* form = new QFormLayout(this);
    form->addRow(fieldLabel(QStringLiteral("&API-Key"), m_apiKey), m_apiKey);
    // The labels are kept in members so that load can show and hide them together with their
    // fields.
    m_userLabel = fieldLabel(QStringLiteral("K&undennummer"), m_user);
    form->addRow(m_userLabel, m_user);
    m_passwordLabel = fieldLabel(QStringLiteral("&Passwort"), m_password);
    form->addRow(m_passwordLabel, m_password);
    form->addRow(fieldLabel(QStringLiteral("Absen&der"), m_sender), m_sender);

    for (QWidget* hidden : {static_cast<QWidget*>(m_user), static_cast<QWidget*>(m_password),
                            static_cast<QWidget*>(m_userLabel), static_cast<QWidget*>(m_passwordLabel)})
        hidden->setVisible(false);
}

void UserDataPage::load(const UserOptions& options)
{
    const bool olderLogin = !options.user.isEmpty();
    // With no stored customer number, the login fields are not written and keep their current
    // text, which is empty on a fresh page; store then writes that text back.
    if (olderLogin) {
        m_user->setText(options.user);
        m_password->setText(options.password);
    }
    for (QWidget* field : {static_cast<QWidget*>(m_user), static_cast<QWidget*>(m_password),
                           static_cast<QWidget*>(m_userLabel), static_cast<QWidget*>(m_passwordLabel)})
        field->setVisible(olderLogin);
    m_apiKey->setText(options.apiKey);
    m_sender->setText(options.sender);
}

void UserDataPage::store(UserOptions& options) const
{
    options.apiKey = m_apiKey->text();
    options.user = m_user->text();
    options.password = m_password->text();
    options.sender = m_sender->text();
}
