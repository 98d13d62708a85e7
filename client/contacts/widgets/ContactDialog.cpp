/*
 * A modal dialog that creates or edits an own contact. The constructor builds the fields, limits
 * each one to its column in the kontakte table and connects them. The stored contact is read by
 * loadContact on the first showEvent only. Name and company changes rebuild the save-as list
 * through fileAsChoices, and every relevant change re-checks inputComplete to enable OK. m_fileAs
 * keeps the user's save-as text apart from the combo, so that refilling the list does not lose it.
 * confirm checks the input and the birthday, saves through OwnContactSave when the source is
 * OwnContacts and then accepts. When the contact or its folder was deleted elsewhere, save offers
 * to create the contact anew.
 */
#include "contacts/widgets/ContactDialog.h"

#include "base/UserPrompts.h"
#include "base/widgets/DialogButtons.h"
#include "base/widgets/WindowTitleFit.h"
#include "contacts/ChangedElsewhere.h"
#include "contacts/DatabaseErrorText.h"
#include "contacts/OwnContactSave.h"
#include "contacts/OwnContacts.h"
#include "contacts/widgets/DateField.h"
#include "contacts/widgets/FieldWidth.h"
#include "database/ColumnLengths.h"
#include "database/Database.h"
#include "database/OwnContactStore.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Sets the object name and returns the same widget, so creating, naming and assigning fit in one
// expression.
template <typename Widget>
Widget* named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A field takes no more than its column of kontakte holds, and shows all of it.
void limitToColumn(QLineEdit* edit, const QString& column)
{
    // A length of 0 or less leaves the field without a limit or a fitted width.
    if (const int length = ColumnLengths::of(u"kontakte"_s, column); length > 0) {
        edit->setMaxLength(length);
        showCharacters(edit, length);
    }
}

void limitToColumn(QComboBox* combo, const QString& column)
{
    // lineEdit() is null for a combo that is not editable, so both combos are made editable before
    // they are limited.
    limitToColumn(combo->lineEdit(), column);
    showCharacters(combo, ColumnLengths::of(u"kontakte"_s, column));
}

const QString kNoDatabase = QStringLiteral("Die Datenbank konnte nicht geöffnet werden.");

} // namespace

ContactDialog::ContactDialog(const ContactDialogRequest& request, Database& database, OwnContactStore& contacts,
                             UserPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_request(request)
    , m_database(database)
    , m_contacts(contacts)
    , m_prompts(prompts)
    , m_fileAs(request.fileAs)
{
    setWindowTitle(u"Eigener Kontakt"_s);

    auto* group = named(new QGroupBox(u"Adressenbearbeitung"_s, this), u"contactGroup"_s);
    m_fileAsCombo = named(new QComboBox(group), u"fileAsCombo"_s);
    m_fileAsCombo->setEditable(true);
    // An empty list until the names give choices: offering the salutations
    // here would file a contact as "Frau".
    m_fileAsCombo->setInsertPolicy(QComboBox::NoInsert);
    m_companyEdit = named(new QLineEdit(group), u"companyEdit"_s);
    m_salutationCombo = named(new QComboBox(group), u"salutationCombo"_s);
    m_salutationCombo->setEditable(true);
    m_salutationCombo->setInsertPolicy(QComboBox::NoInsert);
    m_salutationCombo->addItems({u"Frau"_s, u"Herr"_s});
    // The salutations are offered in the list, but the field starts empty instead of showing
    // "Frau".
    m_salutationCombo->setEditText(QString());
    m_firstNameEdit = named(new QLineEdit(group), u"firstNameEdit"_s);
    m_lastNameEdit = named(new QLineEdit(group), u"lastNameEdit"_s);
    m_mobileEdit = named(new QLineEdit(group), u"mobileEdit"_s);
    m_phoneEdit = named(new QLineEdit(group), u"phoneEdit"_s);
    m_faxEdit = named(new QLineEdit(group), u"faxEdit"_s);
    // Empty until a date is typed or picked: no made-up birthday.
    m_birthdayEdit = named(new DateField(group), u"birthdayEdit"_s);

    limitToColumn(m_fileAsCombo, u"fileas"_s);
    limitToColumn(m_companyEdit, u"companyname"_s);
    limitToColumn(m_salutationCombo, u"title"_s);
    limitToColumn(m_firstNameEdit, u"firstname"_s);
    limitToColumn(m_lastNameEdit, u"lastname"_s);
    limitToColumn(m_mobileEdit, u"phone"_s);
    limitToColumn(m_phoneEdit, u"telefon"_s);
    limitToColumn(m_faxEdit, u"telefax"_s);

    auto* form = new QFormLayout(group);
    // The text fields take the width their columns need; the date stays as
    // wide as a date.
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->addRow(u"Speichern unter"_s, m_fileAsCombo);
    form->addRow(u"Firma"_s, m_companyEdit);
    form->addRow(u"Anrede"_s, m_salutationCombo);
    form->addRow(u"Vorname"_s, m_firstNameEdit);
    form->addRow(u"Nachname"_s, m_lastNameEdit);
    form->addRow(u"Mobil"_s, m_mobileEdit);
    form->addRow(u"Festnetz"_s, m_phoneEdit);
    form->addRow(u"Fax"_s, m_faxEdit);
    form->addRow(u"Geburtstag"_s, m_birthdayEdit);

    const DialogButtons buttons = DialogButtons::create(this);
    m_okButton = buttons.ok;
    m_okButton->setDefault(true);
    // OK stays disabled until inputComplete holds; as the default button it is what Enter presses.
    m_okButton->setEnabled(false);
    QPushButton* cancelButton = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons.box);
    // The title changes to the request's once the dialog shows.
    WindowTitleFit::apply(*this);

    // Name and company changes rebuild the save-as choices; the number fields only re-check OK.
    for (QLineEdit* edit : {m_firstNameEdit, m_lastNameEdit, m_companyEdit})
        connect(edit, &QLineEdit::textChanged, this, &ContactDialog::namesChanged);
    for (QLineEdit* edit : {m_mobileEdit, m_phoneEdit, m_faxEdit})
        connect(edit, &QLineEdit::textChanged, this, &ContactDialog::updateOkButton);
    // editTextChanged fires both for typing and for picking an item, so m_fileAs follows the user;
    // namesChanged blocks it while it refills the list.
    connect(m_fileAsCombo, &QComboBox::editTextChanged, this, &ContactDialog::fileAsEdited);
    connect(m_okButton, &QPushButton::clicked, this, &ContactDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The dialog lives on the stack for one modal run. The result is true only when it closed through
// accept, which also happens when a contact turns out to be gone.
bool ContactDialog::execFor(const ContactDialogRequest& request, Database& database, OwnContactStore& contacts,
                            UserPrompts& prompts, QWidget* parent)
{
    ContactDialog dialog(request, database, contacts, prompts, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Example: fileAs "", last "Meier", first "Anna", company "ACME" gives "Meier, Anna", "Anna
// Meier", "Meier, Anna [ACME]" with index 0 selected. With fileAs "Anna Meier" the same-text
// choice is dropped, and the user's text is added last and selected at index 2.
ContactDialog::FileAsChoices ContactDialog::fileAsChoices(const QString& fileAs, const QString& lastName,
                                                          const QString& firstName, const QString& company)
{
    FileAsChoices choices;
    // Every choice fits the column, or saving it would fail.
    const int length = ColumnLengths::of(u"kontakte"_s, u"fileas"_s);
    const QString f = fileAs.trimmed();
    const QString lastFirst = ColumnLengths::cut(lastName + u", "_s + firstName, length);
    const QString firstLast = ColumnLengths::cut(firstName + u" "_s + lastName, length);
    // A built choice equal to the trimmed current text is left out; the current text itself is
    // added below as written.
    if (f != lastFirst.trimmed())
        choices.items << lastFirst;
    if (f != firstLast.trimmed())
        choices.items << firstLast;
    const QString withCompany = ColumnLengths::cut(lastName + u", "_s + firstName + u" ["_s + company + u"]"_s, length);
    if (!company.trimmed().isEmpty() && f != withCompany)
        choices.items << withCompany;
    if (!f.isEmpty())
        choices.items << fileAs;
    if (choices.items.isEmpty())
        return choices;
    // indexOf looks for the untrimmed fileAs, the item appended last; an empty save-as text
    // selects the first choice.
    choices.selected = f.isEmpty() ? 0 : static_cast<int>(choices.items.indexOf(fileAs));
    if (choices.selected < 0)
        choices.selected = 0;
    return choices;
}

bool ContactDialog::inputComplete(const QString& mobile, const QString& phone, const QString& fax,
                                  const QString& fileAs)
{
    // At least one number must be non-blank and the trimmed save-as text needs two characters: " A
    // " fails, "Al" passes.
    const bool hasNumber = !mobile.trimmed().isEmpty() || !fax.trimmed().isEmpty() || !phone.trimmed().isEmpty();
    return hasNumber && fileAs.trimmed().size() >= 2;
}

void ContactDialog::namesChanged()
{
    // The choices are built around m_fileAs, not the combo's text, which clear() below empties.
    const FileAsChoices choices =
        fileAsChoices(m_fileAs, m_lastNameEdit->text(), m_firstNameEdit->text(), m_companyEdit->text());
    {
        // Filling the list is no choice of the user's: the save-as text stays.
        const QSignalBlocker blocker(m_fileAsCombo);
        m_fileAsCombo->clear();
        m_fileAsCombo->addItems(choices.items);
        m_fileAsCombo->setCurrentIndex(choices.selected);
        if (choices.selected >= 0)
            m_fileAsCombo->setEditText(choices.items.at(choices.selected));
    }
    updateOkButton();
}

void ContactDialog::fileAsEdited(const QString& text)
{
    // Remembered here so that namesChanged can rebuild the list around the user's text.
    m_fileAs = text;
    updateOkButton();
}

void ContactDialog::updateOkButton()
{
    m_okButton->setEnabled(
        inputComplete(m_mobileEdit->text(), m_phoneEdit->text(), m_faxEdit->text(), m_fileAsCombo->currentText()));
}

void ContactDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_shown makes the load run once, even if the dialog is hidden and shown again.
    if (!m_shown) {
        m_shown = true;
        loadContact();
    }
}

void ContactDialog::loadContact()
{
    // A contactId of 0 means a new contact: only the title changes and the fields stay empty.
    if (m_request.contactId == 0) {
        setWindowTitle(u"Adresse anlegen"_s);
        return;
    }
    setWindowTitle(u"Adresse bearbeiten"_s);
    // Contacts from other sources are not loaded here, and confirm accepts them without saving.
    if (m_request.source != ContactSource::OwnContacts)
        return;
    if (!m_database.open()) {
        m_prompts.showError(databaseErrorText(kNoDatabase, m_database.lastError()));
        return;
    }
    const std::optional<OwnContactRecord> contact = m_contacts.byId(m_request.contactId);
    if (!contact) {
        // No record and an empty lastError means the contact is gone rather than unreadable.
        if (!m_contacts.lastError().isEmpty()) {
            m_prompts.showError(
                databaseErrorText(u"Der Kontakt konnte nicht gelesen werden."_s, m_contacts.lastError()));
        } else {
            // Nothing to edit any more; closing as done reads the tree again.
            m_prompts.showError(ChangedElsewhere::contactGone());
            // Queued, so the dialog is accepted after showEvent has returned rather than from
            // inside it.
            QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
        }
        // The fields are still empty, so this leaves OK disabled.
        updateOkButton();
        return;
    }
    // The save-as text first, so that the name fields build their choices
    // around it.
    m_fileAs = contact->fileAs;
    m_salutationCombo->setEditText(contact->salutation);
    m_firstNameEdit->setText(contact->firstName);
    // Each setText emits textChanged, which rebuilds the choices around the m_fileAs just set.
    m_lastNameEdit->setText(contact->lastName);
    m_companyEdit->setText(contact->companyName);
    // The stored forms of "no date" show as an empty field.
    m_birthdayEdit->setDate(ContactDate(OwnContacts::birthdayFromRecord(contact->birthday)));
    m_mobileEdit->setText(contact->mobile);
    m_phoneEdit->setText(contact->businessPhone);
    m_faxEdit->setText(contact->fax);
    // Builds the list once more with every name in place.
    namesChanged();
    // Puts back the stored save-as text as written, even when it matches none of the choices.
    m_fileAsCombo->setEditText(m_fileAs);
    updateOkButton();
}

// On ContactGone or FolderGone the user is asked, and a yes clears the id (and the folder for
// FolderGone) before save runs once more. The retry takes the same path, so a Failed retry shows
// its message and keeps the dialog open.
bool ContactDialog::save()
{
    OwnContactRecord contact;
    contact.id = m_request.contactId;
    contact.folderId = m_request.folderId;
    contact.salutation = m_salutationCombo->currentText();
    contact.firstName = m_firstNameEdit->text();
    contact.lastName = m_lastNameEdit->text();
    contact.companyName = m_companyEdit->text();
    contact.birthday = m_birthdayEdit->date().storedDate();
    contact.mobile = m_mobileEdit->text();
    contact.businessPhone = m_phoneEdit->text();
    contact.fax = m_faxEdit->text();
    contact.fileAs = m_fileAsCombo->currentText();
    const OwnContactSaveResult result = OwnContactSave::save(m_database, contact);
    switch (result.status) {
    case OwnContactSaveResult::Saved:
        return true;
    case OwnContactSaveResult::Failed:
        // The dialog stays open with everything typed, to try again.
        m_prompts.showError(result.message);
        return false;
    case OwnContactSaveResult::ContactGone:
    case OwnContactSaveResult::FolderGone:
        break;
    }
    // What was typed is kept only if the user wants it: as a new contact,
    // or under the root instead of the deleted folder. Either way the tree
    // is read again, so the dialog closes as done.
    const QString offer = result.status == OwnContactSaveResult::ContactGone
                              ? u"Soll er mit Ihren Angaben neu angelegt werden?"_s
                              : u"Soll der Kontakt stattdessen unter „eigene Kontaktdaten“ angelegt werden?"_s;
    // Declining also returns true: the dialog closes as done and nothing is written.
    if (m_prompts.confirm(result.message + u"\n\n"_s + offer)) {
        // An id of 0 makes the retry create a new record; folder 0 is the root named in the offer.
        m_request.contactId = 0;
        if (result.status == OwnContactSaveResult::FolderGone)
            m_request.folderId = 0;
        if (!save())
            return false;
    }
    return true;
}

void ContactDialog::confirm()
{
    // Repeats the rule behind the OK button, so incomplete input is never saved from here.
    if (!inputComplete(m_mobileEdit->text(), m_phoneEdit->text(), m_faxEdit->text(), m_fileAsCombo->currentText()))
        return;
    // Text that is not a date stops the save and puts the focus back on the field; an empty field
    // passes.
    if (!m_birthdayEdit->holdsDate()) {
        m_prompts.showError(
            u"„%1“ ist kein Datum. Bitte das Geburtsdatum als TT.MM.JJJJ (oder TT.MM. ohne Jahr) eingeben "
            u"oder das Feld leer lassen."_s.arg(m_birthdayEdit->text()));
        m_birthdayEdit->setFocus();
        return;
    }
    // Only own contacts are written here; for other sources the dialog is accepted with nothing
    // saved.
    if (m_request.source == ContactSource::OwnContacts && !save())
        return;
    accept();
}
