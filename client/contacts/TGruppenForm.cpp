/*
 * The folder dialog creates or renames one row of the gruppen table. execFor copies the request
 * into sourceID and groupID before exec. The first showEvent runs FormShow, which loads the stored
 * name when an existing own folder is edited. OK re-checks the name, writes through save() only
 * for dsMDB and accepts only after a successful write. FormShow and save share the data module's
 * ADOgruppen query.
 */
#include "contacts/TGruppenForm.h"

#include "database/TDM1.h"
#include "database/TavrinDatabase.h"
#include "shell/UserPrompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TGruppenForm::TGruppenForm(TDM1& dm, TavrinDatabase& database, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_database(database)
    , m_prompts(prompts)
{
    setWindowTitle(u"Ordner anlegen"_s);
    Edt_gruppenname = new QLineEdit(this);
    btn_OK = new QPushButton(u"OK"_s, this);
    btn_OK->setDefault(true);
    btn_OK->setEnabled(false);
    btn_cancel = new QPushButton(u"Abbrechen"_s, this);

    auto* form = new QFormLayout;
    form->addRow(u"Ordnername"_s, Edt_gruppenname);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_OK);
    buttons->addWidget(btn_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Updates OK on every keystroke, and also when FormShow fills in a stored name, because
    // setText emits textChanged as well.
    connect(Edt_gruppenname, &QLineEdit::textChanged, this,
            [this](const QString& text) { btn_OK->setEnabled(CheckInput(text)); });
    connect(btn_OK, &QPushButton::clicked, this, &TGruppenForm::btn_OKClick);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TGruppenForm::execFor(const FolderDialogRequest& request, TDM1& dm, TavrinDatabase& database,
                           UserPrompts& prompts, QWidget* parent)
{
    TGruppenForm form(dm, database, prompts, parent);
    form.sourceID = request.sourceID;
    form.groupID = request.groupID;
    return form.exec() == QDialog::Accepted;
}

// FormShow sets m_shown itself, so the name is loaded only on the first show.
void TGruppenForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown)
        FormShow();
}

void TGruppenForm::FormShow()
{
    m_shown = true;
    // The same boundary as in save: 0 and negative numbers mean a new folder.
    if (groupID <= 0) {
        setWindowTitle(u"Ordner anlegen"_s);
        return;
    }
    setWindowTitle(u"Ordner bearbeiten"_s);
    // Folders of other sources get only the caption; the name field starts empty.
    if (sourceID != dsMDB)
        return;
    if (!m_database.ADOopen()) {
        m_prompts.showError(m_database.lastError());
        return;
    }
    TADOQuery& q = m_dm.ADOgruppen;
    q.setSQL(QStringList{u"SELECT * FROM gruppen"_s, u"WHERE ID=:ID"_s});
    q.setParameter(u"ID"_s, groupID);
    if (!q.Open()) {
        m_prompts.showError(q.lastError());
        return;
    }
    // With no matching row the field stays empty, so OK stays disabled until a name is typed.
    if (!q.Eof())
        Edt_gruppenname->setText(q.FieldByName(u"groupname"_s).AsString());
    q.Close();
}

bool TGruppenForm::save()
{
    if (!m_database.ADOopen()) {
        m_prompts.showError(m_database.lastError());
        return false;
    }
    TADOQuery& q = m_dm.ADOgruppen;
    // Negative numbers name no folder; they create one, as 0 does, rather
    // than rename nothing and report success.
    if (groupID > 0) {
        q.setSQL(QStringList{u"UPDATE gruppen SET"_s, u"groupname=:GROUPNAME"_s, u"WHERE ID=:ID"_s});
        q.setParameter(u"ID"_s, groupID);
        q.setParameter(u"GROUPNAME"_s, Edt_gruppenname->text());
    } else {
        // The new row gets only its name; no ID is bound, so the database assigns it.
        q.setSQL(QStringList{u"INSERT INTO gruppen"_s, u"(groupname)"_s, u"VALUES ("_s, u":groupname"_s, u")"_s});
        q.setParameter(u"groupname"_s, Edt_gruppenname->text());
    }
    // On failure the error is shown and false keeps the dialog open with the typed name.
    if (!q.ExecSQL()) {
        m_prompts.showError(q.lastError());
        return false;
    }
    return true;
}

void TGruppenForm::btn_OKClick()
{
    if (!CheckInput(Edt_gruppenname->text()))
        return;
    // For other sources OK only accepts; nothing is written.
    if (sourceID == dsMDB && !save())
        return;
    accept();
}
