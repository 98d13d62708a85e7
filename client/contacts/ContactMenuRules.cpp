/*
 * Turns what is known about a tree node into the context menu's entry states and a drop's outcome,
 * as plain values with no widgets involved. contactMenuState starts from every entry enabled and
 * visible, switches off each entry that depends on the node, then turns back on only what the
 * node's kind, source and level allow. contactTreeDropAction looks at where the drag began and,
 * for drags inside the tree, at the node under the mouse.
 */
#include "contacts/ContactMenuRules.h"

ContactMenuState contactMenuState(const ContactNodeInfo& node)
{
    ContactMenuState s;
    // Search keeps its default, and folderSeparator is never turned back on, so a None node
    // (nothing selected) leaves only search usable.
    s.sortAscending.enabled = false;
    s.sortDescending.enabled = false;
    s.synchronize.enabled = false;
    s.ownContactSeparator.visible = false;
    s.newContact.visible = false;
    s.editContact.visible = false;
    s.deleteContact.visible = false;
    s.folderSeparator.visible = false;
    s.newFolder.visible = false;
    s.renameFolder.visible = false;
    s.deleteFolder.visible = false;
    s.importContacts.visible = false;
    s.exportContacts.visible = false;

    switch (node.kind) {
    case ContactNodeKind::None:
        break;
    case ContactNodeKind::Contact:
        // Contacts of every other source get no edit or delete entries.
        if (node.source == ContactSource::OwnContacts) {
            s.ownContactSeparator.visible = true;
            s.editContact.visible = true;
            s.deleteContact.visible = true;
        }
        break;
    case ContactNodeKind::Folder:
        if (node.source == ContactSource::Outlook) {
            // The external store's root folder only offers synchronizing, and its subfolders only
            // sorting; folders of other sources offer nothing.
            if (node.topLevel) {
                s.synchronize.enabled = true;
            } else {
                s.sortAscending.enabled = true;
                s.sortDescending.enabled = true;
            }
        } else if (node.source == ContactSource::OwnContacts) {
            s.sortAscending.enabled = true;
            s.sortDescending.enabled = true;
            s.newContact.visible = true;
            s.importContacts.visible = true;
            s.exportContacts.visible = true;
            // The own contacts' root can take new folders and be synchronized but not be renamed
            // or deleted; its subfolders are the reverse.
            if (node.topLevel) {
                s.newFolder.visible = true;
                s.synchronize.enabled = true;
            } else {
                s.deleteFolder.visible = true;
                s.renameFolder.visible = true;
            }
        }
        break;
    }
    return s;
}

ContactTreeDrop contactTreeDropAction(DragOrigin origin, const ContactNodeInfo& target)
{
    switch (origin) {
    case DragOrigin::RecipientListModel:
        // Taken wherever it lands, a node or empty space alike.
        return ContactTreeDrop::RemoveRecipients;
    case DragOrigin::ContactTree:
        // A drag inside the tree is only taken on a folder of the own contacts; contacts, empty
        // space and other sources refuse it.
        if (target.kind == ContactNodeKind::Folder && target.source == ContactSource::OwnContacts)
            return ContactTreeDrop::CopyToOwnFolder;
        return ContactTreeDrop::Refuse;
    case DragOrigin::Other:
        break;
    }
    return ContactTreeDrop::Refuse;
}
