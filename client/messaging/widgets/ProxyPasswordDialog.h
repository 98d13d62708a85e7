#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QToolButton;

// Asks for the proxy password that konfig.ini requires but does not hold.
// Controls: "passwordEdit" (masked with "*"), "showPasswordButton" (shows
// the password in clear while it is down), "okButton". Only OK hands a
// password back; the dialog neither checks, logs nor stores it.
class ProxyPasswordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ProxyPasswordDialog(QWidget* parent = nullptr);

    // What was typed when OK was clicked; empty otherwise.
    const QString& password() const { return m_password; }

private:
    void showInClear(bool clear);

    QLineEdit* m_edit = nullptr;
    QToolButton* m_showButton = nullptr;
    QString m_password;
};

// Shows the dialog modally; tests answer it through their own runner.
using ProxyPasswordRunner = std::function<int(ProxyPasswordDialog& dialog)>;
int runProxyPasswordDialog(ProxyPasswordDialog& dialog);
