#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
struct UserOptions;

// "Benutzerdaten": the API key, the older login (customer number and
// password, shown only while one is stored) and the sender.
class UserDataPage : public QWidget
{
    Q_OBJECT

public:
    explicit UserDataPage(QWidget* parent = nullptr);

    void load(const UserOptions& options);
    void store(UserOptions& options) const;

    QLineEdit* apiKeyField() const { return m_apiKey; }
    QLineEdit* userField() const { return m_user; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* senderField() const { return m_sender; }

private:
    QLineEdit* m_apiKey;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_sender;
    QLabel* m_userLabel;
    QLabel* m_passwordLabel;
};
