#pragma once

#include "contacts/OwnContactCommands.h"
#include "contacts/TDataSource.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TDM1;
class TavrinDatabase;
class UserPrompts;

// The address dialog: creates or edits one own contact. Set the four
// public fields, then show it; OK saves (own contacts only) and closes.
// A database error is shown and the dialog stays open with what was typed.
class TAdressenForm : public QDialog
{
    Q_OBJECT

public:
    struct FileAsChoices
    {
        QStringList items;
        int selected = -1;
    };

    TAdressenForm(TDM1& dm, TavrinDatabase& database, UserPrompts& prompts, QWidget* parent = nullptr);

    // Shows the dialog modally for the request; true when it was confirmed.
    static bool execFor(const AddressDialogRequest& request, TDM1& dm, TavrinDatabase& database,
                        UserPrompts& prompts, QWidget* parent);

    // The "Speichern unter" choices for the current save-as text and the
    // names typed.
    static FileAsChoices BuildFileAsChoices(const QString& myFileas, const QString& lastname,
                                            const QString& firstname, const QString& company);
    // OK needs a number of some kind and a save-as text of two characters.
    static bool CheckInput(const QString& mobil, const QString& festnetz, const QString& fax,
                           const QString& fileas);

    qint32 KontaktID = 0;
    TDataSource sourceID = dsMDB;
    qint32 groupID = 0;
    QString my_fileas;

    QGroupBox* grp_adresse;
    QComboBox* cmb_fileas;
    QLineEdit* Edt_firma;
    QComboBox* Combo_anrede;
    QLineEdit* Edt_vorname;
    QLineEdit* Edt_nachname;
    QLineEdit* Edt_mobil;
    QLineEdit* Edt_festnetz;
    QLineEdit* Edt_fax;
    QDateEdit* DateTimeP_birthday;
    QPushButton* btn_OK;
    QPushButton* btn_cancel;

    // Caption and, for an own contact being edited, its stored values.
    // Runs once when the dialog is first shown.
    void FormShow();
    void btn_OKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void namesChanged();
    void fileasEdited(const QString& text);
    void checkInput();
    bool save();

    TDM1& m_dm;
    TavrinDatabase& m_database;
    UserPrompts& m_prompts;
    bool m_shown = false;
};
