/*
 * A modal dialog that creates or renames one folder. The name field is limited to the database
 * column's length, and OK is enabled only while the name is not blank. On the first show,
 * loadFolder sets the title and, for an own-contacts folder, reads its current name. confirm saves
 * through FolderStore only for own contacts, then accepts. Errors from the database or the store
 * are reported through UserPrompts.
 */
#include "contacts/widgets/FolderDialog.h"

#include "base/UserPrompts.h"
#include "base/widgets/DialogButtons.h"
#include "base/widgets/WindowTitleFit.h"
#include "contacts/ChangedElsewhere.h"
#include "contacts/DatabaseErrorText.h"
#include "contacts/widgets/FieldWidth.h"
#include "database/ColumnLengths.h"
#include "database/Database.h"
#include "database/FolderStore.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FolderDialog::FolderDialog(const FolderDialogRequest& request, Database& database, FolderStore& folders,
                           UserPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_request(request)
    , m_database(database)
    , m_folders(folders)
    , m_prompts(prompts)
{
    setWindowTitle(u"Ordner anlegen"_s);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(u"folderNameEdit"_s);
    // A column length of zero or less leaves the field without a limit or a minimum width.
    if (const int length = ColumnLengths::of(u"gruppen"_s, u"groupname"_s); length > 0) {
        m_nameEdit->setMaxLength(length);
        showCharacters(m_nameEdit, length);
    }
    const DialogButtons buttons = DialogButtons::create(this);
    m_okButton = buttons.ok;
    m_okButton->setDefault(true);
    // OK starts disabled; the textChanged connection below enables it, including when loadFolder
    // fills in an existing name.
    m_okButton->setEnabled(false);
    QPushButton* cancelButton = buttons.cancel;

    auto* form = new QFormLayout;
    form->addRow(u"Ordnername"_s, m_nameEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons.box);
    // The title changes to the request's once the dialog shows.
    WindowTitleFit::apply(*this);

    connect(m_nameEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_okButton->setEnabled(nameAcceptable(text)); });
    connect(m_okButton, &QPushButton::clicked, this, &FolderDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool FolderDialog::execFor(const FolderDialogRequest& request, Database& database, FolderStore& folders,
                           UserPrompts& prompts, QWidget* parent)
{
    FolderDialog dialog(request, database, folders, prompts, parent);
    // True only when the dialog was accepted, through confirm or the queued accept in loadFolder.
    return dialog.exec() == QDialog::Accepted;
}

void FolderDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The folder is loaded once, on the first show, so that any error message appears over a
    // visible dialog; later shows do not read it again.
    if (!m_shown) {
        m_shown = true;
        loadFolder();
    }
}

void FolderDialog::loadFolder()
{
    // A folder number of zero or less means a new folder, with nothing to read.
    if (m_request.folderId <= 0) {
        setWindowTitle(u"Ordner anlegen"_s);
        return;
    }
    setWindowTitle(u"Ordner bearbeiten"_s);
    // For other sources only the title changes, and the name stays empty.
    if (m_request.source != ContactSource::OwnContacts)
        return;
    if (!m_database.open()) {
        m_prompts.showError(
            databaseErrorText(u"Die Datenbank konnte nicht geöffnet werden."_s, m_database.lastError()));
        return;
    }
    const std::optional<FolderRecord> folder = m_folders.byId(m_request.folderId);
    // There are three outcomes: a record is found, reading fails with an error text, or the read
    // finds no row and gives no error.
    if (folder) {
        m_nameEdit->setText(folder->name);
    } else if (!m_folders.lastError().isEmpty()) {
        m_prompts.showError(databaseErrorText(u"Der Ordner konnte nicht gelesen werden."_s, m_folders.lastError()));
    } else {
        // Nothing to rename any more; closing as done reads the tree again.
        m_prompts.showError(ChangedElsewhere::folderGone());
        // Queued, so accept runs from the event loop after the show event has finished, not inside
        // it.
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    }
}

bool FolderDialog::save()
{
    if (!m_database.open()) {
        m_prompts.showError(databaseErrorText(
            u"Der Ordner konnte nicht gespeichert werden. Die Datenbank konnte nicht geöffnet werden."_s,
            m_database.lastError()));
        return false;
    }
    // Negative numbers name no folder; they create one, as 0 does, rather
    // than rename nothing and report success.
    const bool saved = m_request.folderId > 0 ? m_folders.rename(m_request.folderId, m_nameEdit->text())
                                              : m_folders.insert(m_nameEdit->text()).has_value();
    // A failed save whose row has vanished still counts as success, so confirm accepts and the
    // caller refreshes.
    if (!saved && m_folders.rowGone()) {
        // Done all the same: the tree is read again without the folder.
        m_prompts.showError(ChangedElsewhere::folderGone());
        return true;
    }
    if (!saved)
        m_prompts.showError(databaseErrorText(u"Der Ordner konnte nicht gespeichert werden."_s, m_folders.lastError()));
    // On any other failure the dialog stays open with the typed name.
    return saved;
}

void FolderDialog::confirm()
{
    // The name is checked again here, so a blank name is never saved, whatever emits the click.
    if (!nameAcceptable(m_nameEdit->text()))
        return;
    // Only own-contacts folders are written here; for other sources accepting the dialog is all
    // that happens.
    if (m_request.source == ContactSource::OwnContacts && !save())
        return;
    accept();
}
