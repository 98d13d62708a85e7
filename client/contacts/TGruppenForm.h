#pragma once

#include "contacts/OwnContactCommands.h"
#include "contacts/TDataSource.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDM1;
class TavrinDatabase;
class UserPrompts;

// The folder dialog: creates or renames one own-contacts folder. A
// database error is shown and the dialog stays open with the typed name.
class TGruppenForm : public QDialog
{
    Q_OBJECT

public:
    TGruppenForm(TDM1& dm, TavrinDatabase& database, UserPrompts& prompts, QWidget* parent = nullptr);

    static bool execFor(const FolderDialogRequest& request, TDM1& dm, TavrinDatabase& database,
                        UserPrompts& prompts, QWidget* parent);

    // OK needs a name that is not only blanks.
    static bool CheckInput(const QString& name) { return !name.trimmed().isEmpty(); }

    TDataSource sourceID = dsMDB;
    qint32 groupID = 0;

    QLineEdit* Edt_gruppenname;
    QPushButton* btn_OK;
    QPushButton* btn_cancel;

    void FormShow();
    void btn_OKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool save();

    TDM1& m_dm;
    TavrinDatabase& m_database;
    UserPrompts& m_prompts;
    bool m_shown = false;
};
