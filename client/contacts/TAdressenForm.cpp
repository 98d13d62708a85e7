/*
 * A modal dialog that creates or edits one row of the kontakte table. execFor copies the request
 * into the public fields before exec, so the first showEvent can run FormShow, which loads the
 * stored row for an existing own (dsMDB) contact. Each change to the first name, last name or
 * company rebuilds the "Speichern unter" list around my_fileas with BuildFileAsChoices. Each
 * change to a number or to the save-as text re-runs CheckInput, which enables or disables OK. OK
 * checks again, writes through save() only for dsMDB and closes only when that write succeeds;
 * FormShow and save share the data module's ADOkontakte query.
 */
#include "contacts/TAdressenForm.h"

#include "database/TDM1.h"
#include "database/TavrinDatabase.h"
#include "shell/UserPrompts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TAdressenForm::TAdressenForm(TDM1& dm, TavrinDatabase& database, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_database(database)
    , m_prompts(prompts)
{
    setWindowTitle(u"Eigener Kontakt"_s);

    grp_adresse = new QGroupBox(u"Adressenbearbeitung"_s, this);
    cmb_fileas = new QComboBox(grp_adresse);
    cmb_fileas->setEditable(true);
    // An empty list until the names give choices: offering the salutations
    // here would file a contact as "Frau".
    cmb_fileas->setInsertPolicy(QComboBox::NoInsert);
    Edt_firma = new QLineEdit(grp_adresse);
    Combo_anrede = new QComboBox(grp_adresse);
    Combo_anrede->setEditable(true);
    Combo_anrede->setInsertPolicy(QComboBox::NoInsert);
    // The salutations are offered as choices, but the edit text is then cleared, so a new contact
    // starts without one.
    Combo_anrede->addItems({u"Frau"_s, u"Herr"_s});
    Combo_anrede->setEditText(QString());
    Edt_vorname = new QLineEdit(grp_adresse);
    Edt_nachname = new QLineEdit(grp_adresse);
    Edt_mobil = new QLineEdit(grp_adresse);
    Edt_festnetz = new QLineEdit(grp_adresse);
    Edt_fax = new QLineEdit(grp_adresse);
    DateTimeP_birthday = new QDateEdit(grp_adresse);
    DateTimeP_birthday->setDisplayFormat(u"dd.MM.yyyy"_s);
    DateTimeP_birthday->setCalendarPopup(true);
    // The lower bound equals the day zero of the tree's day counts. The field cannot be empty, so
    // a contact whose birthday was never touched is saved with the date set next.
    DateTimeP_birthday->setMinimumDate(QDate(1899, 12, 30));
    DateTimeP_birthday->setDate(QDate(1900, 1, 1));

    auto* form = new QFormLayout(grp_adresse);
    form->addRow(u"Speichern unter"_s, cmb_fileas);
    form->addRow(u"Firma"_s, Edt_firma);
    form->addRow(u"Anrede"_s, Combo_anrede);
    form->addRow(u"Vorname"_s, Edt_vorname);
    form->addRow(u"Nachname"_s, Edt_nachname);
    form->addRow(u"Mobil"_s, Edt_mobil);
    form->addRow(u"Festnetz"_s, Edt_festnetz);
    form->addRow(u"Fax"_s, Edt_fax);
    form->addRow(u"Geburtstag"_s, DateTimeP_birthday);

    btn_OK = new QPushButton(u"OK"_s, this);
    btn_OK->setDefault(true);
    btn_OK->setEnabled(false);
    btn_cancel = new QPushButton(u"Abbrechen"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_OK);
    buttons->addWidget(btn_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grp_adresse);
    layout->addLayout(buttons);

    // Only these three fields feed the save-as choices; the number fields below only re-evaluate
    // the OK rule.
    for (QLineEdit* edit : {Edt_vorname, Edt_nachname, Edt_firma})
        connect(edit, &QLineEdit::textChanged, this, &TAdressenForm::namesChanged);
    for (QLineEdit* edit : {Edt_mobil, Edt_festnetz, Edt_fax})
        connect(edit, &QLineEdit::textChanged, this, &TAdressenForm::checkInput);
    // editTextChanged fires for typing and for picking an entry, so either one becomes the
    // remembered save-as text.
    connect(cmb_fileas, &QComboBox::editTextChanged, this, &TAdressenForm::fileasEdited);
    connect(btn_OK, &QPushButton::clicked, this, &TAdressenForm::btn_OKClick);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The form lives on the stack for the duration of exec. The fields are set before exec so that the
// first showEvent, and with it FormShow, already sees them.
bool TAdressenForm::execFor(const AddressDialogRequest& request, TDM1& dm, TavrinDatabase& database,
                            UserPrompts& prompts, QWidget* parent)
{
    TAdressenForm form(dm, database, prompts, parent);
    form.KontaktID = request.KontaktID;
    form.sourceID = request.sourceID;
    form.groupID = request.groupID;
    form.my_fileas = request.my_fileas;
    return form.exec() == QDialog::Accepted;
}

// Worked example: with an empty save-as text, "Muster", "Anna" and "ACME" the list is "Muster,
// Anna", "Anna Muster" and "Muster, Anna [ACME]", with 0 selected. With the save-as text "Muster,
// Anna" the first entry is skipped, the text itself is appended last, and selected becomes 2.
TAdressenForm::FileAsChoices TAdressenForm::BuildFileAsChoices(const QString& myFileas, const QString& lastname,
                                                               const QString& firstname, const QString& company)
{
    FileAsChoices choices;
    const QString f = myFileas.trimmed();
    const QString lastFirst = lastname + u", "_s + firstname;
    const QString firstLast = firstname + u" "_s + lastname;
    if (f != lastFirst.trimmed())
        choices.items << lastFirst;
    if (f != firstLast.trimmed())
        choices.items << firstLast;
    const QString withCompany = lastFirst + u" ["_s + company + u"]"_s;
    // Unlike the two checks above, this one compares with the untrimmed company form, and a blank
    // company adds no entry.
    if (!company.trimmed().isEmpty() && f != withCompany)
        choices.items << withCompany;
    if (!f.isEmpty())
        choices.items << myFileas;
    if (choices.items.isEmpty())
        return choices;
    // A non-empty save-as text was appended above, so indexOf normally finds it; the guard below
    // falls back to the first entry.
    choices.selected = f.isEmpty() ? 0 : static_cast<int>(choices.items.indexOf(myFileas));
    if (choices.selected < 0)
        choices.selected = 0;
    return choices;
}

// A number of blanks alone does not count: "  " with save-as "AB" gives false, and "0171" with
// save-as "A" gives false too.
bool TAdressenForm::CheckInput(const QString& mobil, const QString& festnetz, const QString& fax,
                               const QString& fileas)
{
    const bool hasNumber = !mobil.trimmed().isEmpty() || !fax.trimmed().isEmpty() || !festnetz.trimmed().isEmpty();
    return hasNumber && fileas.trimmed().size() >= 2;
}

void TAdressenForm::namesChanged()
{
    const FileAsChoices choices =
        BuildFileAsChoices(my_fileas, Edt_nachname->text(), Edt_vorname->text(), Edt_firma->text());
    {
        // Filling the list is no choice of the user's: my_fileas stays.
        const QSignalBlocker blocker(cmb_fileas);
        cmb_fileas->clear();
        cmb_fileas->addItems(choices.items);
        // When the list is empty, selected stays -1, so no item is current and the edit text is
        // left as the clear() left it.
        cmb_fileas->setCurrentIndex(choices.selected);
        if (choices.selected >= 0)
            cmb_fileas->setEditText(choices.items.at(choices.selected));
    }
    // Needed because the blocker also suppressed the signal that would otherwise have re-run the
    // OK check for the new text.
    checkInput();
}

// Keeps my_fileas in step with the combo box, so the next rebuild offers what the user typed as
// its own entry.
void TAdressenForm::fileasEdited(const QString& text)
{
    my_fileas = text;
    checkInput();
}

void TAdressenForm::checkInput()
{
    btn_OK->setEnabled(CheckInput(Edt_mobil->text(), Edt_festnetz->text(), Edt_fax->text(), cmb_fileas->currentText()));
}

// Loads only on the first show; a later show after hiding keeps what was typed instead of
// reloading the stored row.
void TAdressenForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TAdressenForm::FormShow()
{
    // Set here as well, so a direct call to FormShow keeps a later first showEvent from loading a
    // second time.
    m_shown = true;
    // KontaktID 0 means a new contact: nothing is loaded and the fields keep their constructor
    // defaults.
    if (KontaktID == 0) {
        setWindowTitle(u"Adresse anlegen"_s);
        return;
    }
    setWindowTitle(u"Adresse bearbeiten"_s);
    // Contacts from other sources get only the caption; their fields stay empty.
    if (sourceID != dsMDB)
        return;
    if (!m_database.ADOopen()) {
        m_prompts.showError(m_database.lastError());
        return;
    }
    TADOQuery& q = m_dm.ADOkontakte;
    q.setSQL(QStringList{u"SELECT * FROM kontakte"_s, u"WHERE ID=:ID"_s});
    q.setParameter(u"ID"_s, KontaktID);
    if (!q.Open()) {
        m_prompts.showError(q.lastError());
        return;
    }
    // With no matching row the fields stay empty and the dialog then behaves like one for a new
    // contact.
    if (!q.Eof()) {
        // The save-as text first, so that the name fields build their
        // choices around it.
        my_fileas = q.FieldByName(u"fileas"_s).AsString();
        Combo_anrede->setEditText(q.FieldByName(u"title"_s).AsString());
        Edt_vorname->setText(q.FieldByName(u"firstname"_s).AsString());
        Edt_nachname->setText(q.FieldByName(u"lastname"_s).AsString());
        Edt_firma->setText(q.FieldByName(u"companyname"_s).AsString());
        DateTimeP_birthday->setDate(q.FieldByName(u"birthday"_s).AsDateTime().date());
        Edt_mobil->setText(q.FieldByName(u"phone"_s).AsString());
        Edt_festnetz->setText(q.FieldByName(u"telefon"_s).AsString());
        Edt_fax->setText(q.FieldByName(u"telefax"_s).AsString());
        // The setText calls above only rebuild the list when a text actually changes, so the
        // rebuild is forced here once all fields are filled.
        namesChanged();
        // Puts the stored text back exactly as stored, even when it is empty and the rebuild
        // selected the first choice. This is not blocked, so fileasEdited stores the same text
        // again.
        cmb_fileas->setEditText(my_fileas);
    }
    q.Close();
    // Sets the OK state for the loaded values, for example disabled when the stored row has no
    // number.
    checkInput();
}

bool TAdressenForm::save()
{
    if (!m_database.ADOopen()) {
        m_prompts.showError(m_database.lastError());
        return false;
    }
    TADOQuery& q = m_dm.ADOkontakte;
    // A non-zero KontaktID updates that row; 0 inserts a new one. Both statements bind the same
    // field values below.
    if (KontaktID != 0) {
        q.setSQL(QStringList{u"UPDATE kontakte SET"_s, u"title=:TITLE,"_s, u"firstname=:firstname,"_s,
                             u"lastname=:lastname,"_s, u"companyname=:companyname,"_s, u"birthday=:birthday,"_s,
                             u"phone=:phone,"_s, u"telefon=:telefon,"_s, u"telefax=:telefax,"_s,
                             u"fileas=:fileas"_s, u"WHERE ID=:ID"_s});
        q.setParameter(u"ID"_s, KontaktID);
    } else {
        q.setSQL(QStringList{u"INSERT INTO kontakte"_s,
                             u"([group],title,firstname,lastname,companyname,birthday,phone,telefon,telefax,fileas)"_s,
                             u"VALUES ("_s, u":group,"_s, u":title,"_s, u":firstname,"_s, u":lastname,"_s,
                             u":companyname,"_s, u":birthday,"_s, u":phone,"_s, u":telefon,"_s,
                             u":telefax,"_s, u":fileas"_s, u")"_s});
        // Without a value the column stays NULL: shown under the root.
        if (groupID > 1)
            q.setParameter(u"group"_s, groupID);
    }
    q.setParameter(u"title"_s, Combo_anrede->currentText());
    q.setParameter(u"firstname"_s, Edt_vorname->text());
    q.setParameter(u"lastname"_s, Edt_nachname->text());
    q.setParameter(u"companyname"_s, Edt_firma->text());
    q.setParameter(u"birthday"_s, DateTimeP_birthday->date());
    q.setParameter(u"phone"_s, Edt_mobil->text());
    q.setParameter(u"telefon"_s, Edt_festnetz->text());
    q.setParameter(u"telefax"_s, Edt_fax->text());
    // The combo box's current text is written, not my_fileas, so what is on screen is what gets
    // stored.
    q.setParameter(u"fileas"_s, cmb_fileas->currentText());
    // On failure the error is shown and false keeps the dialog open with its input.
    if (!q.ExecSQL()) {
        m_prompts.showError(q.lastError());
        return false;
    }
    return true;
}

// The enable rule is checked again here, because btn_OKClick is public and can be called without
// the button.
void TAdressenForm::btn_OKClick()
{
    if (!CheckInput(Edt_mobil->text(), Edt_festnetz->text(), Edt_fax->text(), cmb_fileas->currentText()))
        return;
    // Other sources are accepted without any write.
    if (sourceID == dsMDB && !save())
        return;
    accept();
}
