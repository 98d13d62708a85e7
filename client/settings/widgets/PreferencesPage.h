#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
struct UserOptions;

// "Einstellungen": the confirmation e-mail address and the switches of the
// send and the history.
class PreferencesPage : public QWidget
{
    Q_OBJECT

public:
    explicit PreferencesPage(QWidget* parent = nullptr);

    void load(const UserOptions& options);
    void store(UserOptions& options) const;

    QLineEdit* confirmEmailField() const { return m_confirmEmail; }
    QCheckBox* deliveryConfirmationBox() const { return m_deliveryConfirmation; }
    QCheckBox* secureBox() const { return m_secure; }
    QCheckBox* historyBox() const { return m_history; }
    QCheckBox* clearAfterSendBox() const { return m_clearAfterSend; }
    QComboBox* minCreditsList() const { return m_minCredits; }

private:
    QLineEdit* m_confirmEmail;
    QCheckBox* m_deliveryConfirmation;
    QCheckBox* m_receiptConfirmation; // shows the same switch, never written
    QCheckBox* m_secure;
    QCheckBox* m_history;
    QCheckBox* m_clearAfterSend;
    QComboBox* m_minCredits;
    QCheckBox* m_autostart;
};
