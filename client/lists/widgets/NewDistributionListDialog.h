#pragma once

#include "lists/DistributionLists.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class UserPrompts;

// Asks for the name under which the recipients are stored as a new
// distribution list. OK hands the name as typed to `store`; a refusal or
// failure is shown and the dialog stays open, anything else closes it
// (accepted when a list was created). Controls: "nameEdit", "okButton",
// "cancelButton".
class NewDistributionListDialog : public QDialog
{
    Q_OBJECT

public:
    using Store = std::function<NewListResult(const QString& typedName)>;

    NewDistributionListDialog(Store store, UserPrompts& prompts, QWidget* parent = nullptr);

    QString typedName() const;

private:
    void confirm();

    Store m_store;
    UserPrompts& m_prompts;
    QLineEdit* m_nameEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

// Shows the dialog and returns its result; the window runs it modally,
// tests type and click directly.
using NewDistributionListRunner = std::function<int(NewDistributionListDialog& dialog)>;
