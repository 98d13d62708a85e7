#pragma once

#include "contacts/OwnContactCommands.h"

#include <QDialog>
#include <QStringList>

class Database;
class DateField;
class OwnContactStore;
class QComboBox;
class QLineEdit;
class QPushButton;
class UserPrompts;

// The address dialog: creates or edits one own contact. OK saves (own
// contacts only) and closes; a database error is shown and the dialog stays
// open with what was typed. A contact or folder deleted meanwhile at another
// workstation is reported, and the user decides whether what was typed is
// stored anew. Controls carry object names for tests and
// accessibility ("firstNameEdit", "okButton", ...).
class ContactDialog : public QDialog
{
    Q_OBJECT

public:
    struct FileAsChoices
    {
        QStringList items;
        int selected = -1;
    };

    ContactDialog(const ContactDialogRequest& request, Database& database, OwnContactStore& contacts,
                  UserPrompts& prompts, QWidget* parent = nullptr);

    // Shows the dialog modally for the request; true when it was confirmed
    // or found its contact or folder deleted: the tree is to be read again.
    static bool execFor(const ContactDialogRequest& request, Database& database, OwnContactStore& contacts,
                        UserPrompts& prompts, QWidget* parent);

    // The "Speichern unter" choices for the current save-as text and the
    // names typed.
    static FileAsChoices fileAsChoices(const QString& fileAs, const QString& lastName, const QString& firstName,
                                       const QString& company);
    // OK needs a number of some kind and a save-as text of two characters.
    static bool inputComplete(const QString& mobile, const QString& phone, const QString& fax, const QString& fileAs);

    // The save-as text the choices are built around: the stored one, then
    // whatever the user typed or picked.
    const QString& fileAs() const { return m_fileAs; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Caption and, for an own contact being edited, its stored values. Runs
    // once when the dialog is first shown.
    void loadContact();
    void confirm();
    void namesChanged();
    void fileAsEdited(const QString& text);
    void updateOkButton();
    bool save();

    ContactDialogRequest m_request;
    Database& m_database;
    OwnContactStore& m_contacts;
    UserPrompts& m_prompts;
    QString m_fileAs;
    bool m_shown = false;

    QComboBox* m_fileAsCombo;
    QLineEdit* m_companyEdit;
    QComboBox* m_salutationCombo;
    QLineEdit* m_firstNameEdit;
    QLineEdit* m_lastNameEdit;
    QLineEdit* m_mobileEdit;
    QLineEdit* m_phoneEdit;
    QLineEdit* m_faxEdit;
    DateField* m_birthdayEdit;
    QPushButton* m_okButton;
};
