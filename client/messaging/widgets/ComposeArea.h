#pragma once

#include "contacts/ComposeMode.h"

#include <QWidget>

class LimitedTextEdit;
class QGroupBox;
class QLineEdit;

// Where the message is written: the SMS text (group "messageGroup", edit
// "messageEdit"), or for a fax the subject ("faxSubjectGroup" "Betreff",
// "faxSubjectEdit") above the body ("faxBodyGroup", "faxBodyEdit", at most
// 2000 characters). Only the controls of the compose mode are shown.
class ComposeArea : public QWidget
{
    Q_OBJECT

public:
    explicit ComposeArea(QWidget* parent = nullptr);

    void showMode(ComposeMode mode);

    QGroupBox* smsGroup() const { return m_smsGroup; }
    LimitedTextEdit* smsEdit() const { return m_smsEdit; }
    QGroupBox* faxSubjectGroup() const { return m_faxSubjectGroup; }
    QLineEdit* faxSubjectEdit() const { return m_faxSubjectEdit; }
    QGroupBox* faxBodyGroup() const { return m_faxBodyGroup; }
    LimitedTextEdit* faxBodyEdit() const { return m_faxBodyEdit; }

private:
    QGroupBox* m_smsGroup = nullptr;
    LimitedTextEdit* m_smsEdit = nullptr;
    QGroupBox* m_faxSubjectGroup = nullptr;
    QLineEdit* m_faxSubjectEdit = nullptr;
    QGroupBox* m_faxBodyGroup = nullptr;
    LimitedTextEdit* m_faxBodyEdit = nullptr;
};
