#include "contacts/ContactMenuRules.h"

ContactMenuState PopUp_contactsPopup(const ContactNodeInfo& node)
{
    ContactMenuState s;
    s.MI_Aufsteigend.enabled = false;
    s.MI_Absteigend.enabled = false;
    s.MI_refresh.enabled = false;
    s.MI_Line_myContact.visible = false;
    s.MI_myContact_new.visible = false;
    s.MI_myContact_edit.visible = false;
    s.MI_myContact_delete.visible = false;
    s.MI_Line_Folder.visible = false;
    s.MI_Folder_new.visible = false;
    s.MI_Folder_edit.visible = false;
    s.MI_Folder_delete.visible = false;

    switch (node.kind) {
    case ContactNodeKind::None:
        break;
    case ContactNodeKind::Contact:
        if (node.source == dsMDB) {
            s.MI_Line_myContact.visible = true;
            s.MI_myContact_edit.visible = true;
            s.MI_myContact_delete.visible = true;
        }
        break;
    case ContactNodeKind::Folder:
        if (node.source == dsOutlook) {
            if (node.topLevel) {
                s.MI_refresh.enabled = true;
            } else {
                s.MI_Aufsteigend.enabled = true;
                s.MI_Absteigend.enabled = true;
            }
        } else if (node.source == dsMDB) {
            s.MI_Aufsteigend.enabled = true;
            s.MI_Absteigend.enabled = true;
            s.MI_myContact_new.visible = true;
            if (node.topLevel) {
                s.MI_Folder_new.visible = true;
                s.MI_refresh.enabled = true;
            } else {
                s.MI_Folder_delete.visible = true;
                s.MI_Folder_edit.visible = true;
            }
        }
        break;
    }
    return s;
}

ContactTreeDrop VT_contactsDragOver(DragOrigin origin, const ContactNodeInfo& target)
{
    switch (origin) {
    case DragOrigin::RecipientList:
        return ContactTreeDrop::RemoveRecipients;
    case DragOrigin::ContactTree:
        if (target.kind == ContactNodeKind::Folder && target.source == dsMDB)
            return ContactTreeDrop::CopyToOwnFolder;
        return ContactTreeDrop::Refuse;
    case DragOrigin::Other:
        break;
    }
    return ContactTreeDrop::Refuse;
}
