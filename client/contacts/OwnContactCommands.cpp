/*
 * Turns the window's own-contact commands into dialog requests or database calls, each successful
 * one ending in rebuild, which rereads the own contacts and shows a read error. Every early return
 * yields a default Outcome with rebuilt false and no index to expand. Dialogs run through the
 * injected runner, and a dialog command whose runner function is empty does nothing.
 */
#include "contacts/OwnContactCommands.h"

#include "base/UserPrompts.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/DatabaseErrorText.h"
#include "contacts/OwnContacts.h"

using namespace Qt::StringLiterals;

namespace {

// Nodes without an entry, such as the invisible root, are never own.
bool isOwn(const ContactNode* node)
{
    return node && node->entry && node->entry->source == ContactSource::OwnContacts;
}

bool isOwnFolder(const ContactNode* node)
{
    return isOwn(node) && node->entry->isFolder;
}

bool isOwnContact(const ContactNode* node)
{
    return isOwn(node) && !node->entry->isFolder;
}

} // namespace

OwnContactCommands::OwnContactCommands(OwnContacts& contacts, UserPrompts& prompts, OwnContactDialogRunner dialogs)
    : m_contacts(contacts)
    , m_prompts(prompts)
    , m_dialogs(std::move(dialogs))
{
}

OwnContactCommands::Outcome OwnContactCommands::rebuild()
{
    const OwnContactsReadResult read = m_contacts.rebuild();
    // The outcome mirrors the read: a failed read shows the error and reports rebuilt false.
    if (!read.ok)
        m_prompts.showError(databaseErrorText(u"Die eigenen Kontakte konnten nicht gelesen werden."_s, read.error));
    return Outcome {read.ok, read.expand};
}

ContactDialogRequest OwnContactCommands::newContactRequest(const ContactNode* selected)
{
    // A new contact always becomes an own contact: with nothing or another
    // source selected it goes under the root instead of being dropped, and
    // from a contact it goes into that contact's folder.
    ContactDialogRequest request;
    request.source = ContactSource::OwnContacts;
    // Example: an own contact in folder 7 gives folderId 7, a selected own folder gives its own
    // ID, and a node of another source keeps folderId 0.
    const ContactNode* folder = isOwnContact(selected) ? selected->parent : selected;
    if (isOwnFolder(folder))
        request.folderId = folder->entry->folderId;
    return request;
}

OwnContactCommands::Outcome OwnContactCommands::newContact(const ContactNode* selected)
{
    const ContactDialogRequest request = newContactRequest(selected);
    // A missing runner or a cancelled dialog leaves the tree as it was.
    if (!m_dialogs.contact || !m_dialogs.contact(request))
        return {};
    return rebuild();
}

OwnContactCommands::Outcome OwnContactCommands::editContact(const ContactNode* selected)
{
    // Folders and the root are refused before any dialog opens.
    if (!selected || !selected->entry || selected->entry->isFolder)
        return {};
    ContactDialogRequest request;
    request.contactId = selected->entry->ownContactId;
    request.source = selected->entry->source;
    request.folderId = selected->entry->folderId;
    request.fileAs = selected->entry->fileAs().toString();
    // The dialog saves only own contacts, and only they need a rebuild.
    if (!m_dialogs.contact || !m_dialogs.contact(request) || request.source != ContactSource::OwnContacts)
        return {};
    return rebuild();
}

OwnContactCommands::Outcome OwnContactCommands::deleteContact(const ContactNode* selected)
{
    if (!selected || !selected->entry || selected->entry->isFolder)
        return {};
    if (!m_prompts.confirmWarning(u"Wollen Sie diesen Kontakt wirklich löschen?"_s) || !isOwnContact(selected))
        return {};
    // The removal uses the contact's ownContactId; on failure lastError supplies the database
    // message and nothing is reread.
    if (!m_contacts.removeContact(selected->entry->ownContactId)) {
        m_prompts.showError(databaseErrorText(u"Der Kontakt konnte nicht gelöscht werden."_s, m_contacts.lastError()));
        return {};
    }
    return rebuild();
}

OwnContactCommands::Outcome OwnContactCommands::newFolder(const ContactNode* selected)
{
    FolderDialogRequest request;
    // With nothing selected the source is OwnContacts; a selection from another source still opens
    // the dialog with that source, but no rebuild follows.
    request.source = selected && selected->entry ? selected->entry->source : ContactSource::OwnContacts;
    request.folderId = 0;
    if (!m_dialogs.folder || !m_dialogs.folder(request) || request.source != ContactSource::OwnContacts)
        return {};
    return rebuild();
}

OwnContactCommands::Outcome OwnContactCommands::renameFolder(const ContactNode* selected)
{
    // The root (folder 0) has no row to rename.
    if (!isOwnFolder(selected) || selected->entry->folderId <= 1)
        return {};
    FolderDialogRequest request;
    request.source = selected->entry->source;
    request.folderId = selected->entry->folderId;
    // The source is the selected folder's, already known to be own, so a confirmed dialog always
    // leads to a rebuild.
    if (!m_dialogs.folder || !m_dialogs.folder(request))
        return {};
    return rebuild();
}

OwnContactCommands::Outcome OwnContactCommands::deleteFolder(const ContactNode* selected)
{
    if (!selected || !selected->entry || !selected->entry->isFolder)
        return {};
    if (!m_prompts.confirmWarning(u"Wollen Sie diesen Ordner inkl. aller Kontakte wirklich löschen?"_s))
        return {};
    // The root and the default folder are never deleted.
    if (!isOwnFolder(selected) || selected->entry->folderId <= 1)
        return {};
    // On failure nothing is reread and the error text carries the database's message.
    if (!m_contacts.removeFolder(selected->entry->folderId)) {
        m_prompts.showError(databaseErrorText(u"Der Ordner konnte nicht gelöscht werden."_s, m_contacts.lastError()));
        return {};
    }
    return rebuild();
}
