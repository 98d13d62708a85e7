#include "contacts/OwnContactCommands.h"

#include "contacts/ContactTreeModel.h"
#include "contacts/OwnContacts.h"
#include "shell/UserPrompts.h"

using namespace Qt::StringLiterals;

namespace {

bool isOwn(const ContactNode* node)
{
    return node && node->entry && node->entry->sourceID == dsMDB;
}

bool isOwnFolder(const ContactNode* node)
{
    return isOwn(node) && node->entry->isfolder;
}

bool isOwnContact(const ContactNode* node)
{
    return isOwn(node) && !node->entry->isfolder;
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
    if (!read.ok)
        m_prompts.showError(read.error);
    return Outcome{read.ok, read.expand};
}

AddressDialogRequest OwnContactCommands::newContactRequest(const ContactNode* selected)
{
    // A new contact always becomes an own contact: with nothing or another
    // source selected it goes under the root instead of being dropped, and
    // from a contact it goes into that contact's folder.
    AddressDialogRequest request;
    request.sourceID = dsMDB;
    const ContactNode* folder = isOwnContact(selected) ? selected->parent : selected;
    if (isOwnFolder(folder))
        request.groupID = folder->entry->groupID;
    return request;
}

OwnContactCommands::Outcome OwnContactCommands::MI_EigeneAdressenErfassenClick(const ContactNode* selected)
{
    const AddressDialogRequest request = newContactRequest(selected);
    if (!m_dialogs.address || !m_dialogs.address(request))
        return {};
    return rebuild();
}

OwnContactCommands::Outcome OwnContactCommands::MI_myContact_editClick(const ContactNode* selected)
{
    if (!selected || !selected->entry || selected->entry->isfolder)
        return {};
    AddressDialogRequest request;
    request.KontaktID = selected->entry->mdbcontactID;
    request.sourceID = selected->entry->sourceID;
    request.groupID = selected->entry->groupID;
    request.my_fileas = selected->entry->fileas;
    // The dialog saves only own contacts, and only they need a rebuild.
    if (!m_dialogs.address || !m_dialogs.address(request) || request.sourceID != dsMDB)
        return {};
    return rebuild();
}

OwnContactCommands::Outcome OwnContactCommands::MI_myContact_deleteClick(const ContactNode* selected)
{
    if (!selected || !selected->entry || selected->entry->isfolder)
        return {};
    if (!m_prompts.confirm(u"Wollen Sie diesen Kontakt wirklich löschen?"_s) || !isOwnContact(selected))
        return {};
    if (!m_contacts.DeleteOwnContact(selected->entry->mdbcontactID)) {
        m_prompts.showError(m_contacts.lastError());
        return {};
    }
    return rebuild();
}

OwnContactCommands::Outcome OwnContactCommands::MI_Folder_newClick(const ContactNode* selected)
{
    FolderDialogRequest request;
    request.sourceID = selected && selected->entry ? selected->entry->sourceID : dsMDB;
    request.groupID = 0;
    if (!m_dialogs.folder || !m_dialogs.folder(request) || request.sourceID != dsMDB)
        return {};
    return rebuild();
}

OwnContactCommands::Outcome OwnContactCommands::MI_Folder_editClick(const ContactNode* selected)
{
    // The root (groupID 0) has no row to rename.
    if (!isOwnFolder(selected) || selected->entry->groupID <= 1)
        return {};
    FolderDialogRequest request;
    request.sourceID = selected->entry->sourceID;
    request.groupID = selected->entry->groupID;
    if (!m_dialogs.folder || !m_dialogs.folder(request))
        return {};
    return rebuild();
}

OwnContactCommands::Outcome OwnContactCommands::MI_Folder_deleteClick(const ContactNode* selected)
{
    if (!selected || !selected->entry || !selected->entry->isfolder)
        return {};
    if (!m_prompts.confirm(u"Wollen Sie diesen Ordner inkl. aller Kontakte wirklich löschen?"_s))
        return {};
    // The root and the default folder are never deleted.
    if (!isOwnFolder(selected) || selected->entry->groupID <= 1)
        return {};
    if (!m_contacts.DeleteOwnFolder(selected->entry->groupID)) {
        m_prompts.showError(m_contacts.lastError());
        return {};
    }
    return rebuild();
}
