#pragma once

#include "contacts/OwnContactCommands.h"

#include <QDialog>

class Database;
class FolderStore;
class QLineEdit;
class QPushButton;
class UserPrompts;

// The folder dialog: creates or renames one own-contacts folder. A database
// error is shown and the dialog stays open with the typed name. Controls:
// "folderNameEdit", "okButton", "cancelButton".
class FolderDialog : public QDialog
{
    Q_OBJECT

public:
    FolderDialog(const FolderDialogRequest& request, Database& database, FolderStore& folders, UserPrompts& prompts,
                 QWidget* parent = nullptr);

    static bool execFor(const FolderDialogRequest& request, Database& database, FolderStore& folders,
                        UserPrompts& prompts, QWidget* parent);

    // OK needs a name that is not only blanks.
    static bool nameAcceptable(const QString& name) { return !name.trimmed().isEmpty(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadFolder();
    void confirm();
    bool save();

    FolderDialogRequest m_request;
    Database& m_database;
    FolderStore& m_folders;
    UserPrompts& m_prompts;
    bool m_shown = false;

    QLineEdit* m_nameEdit;
    QPushButton* m_okButton;
};
