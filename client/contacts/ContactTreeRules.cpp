/*
 * Decides what the contact tree shows, each node's picture and which contacts may still go to the
 * recipient list; each list function walks the tree with walkBelow and filters every node through
 * isTakeable or isContact, so a folder never enters a result.
 */
#include "contacts/ContactTreeRules.h"

#include "contacts/ContactNode.h"

namespace ContactTreeRules {

namespace {

bool isMarked(const ContactEntry& entry, const RecipientCheck& isRecipient)
{
    // An empty check marks nobody, so every contact stays takeable.
    return isRecipient && isRecipient(entry);
}

} // namespace

bool isShown(const ContactEntry& entry, ComposeMode mode)
{
    return entry.isFolder || !entry.number(mode).isEmpty();
}

bool isTakeable(const ContactNode* node, const RecipientCheck& isRecipient)
{
    return node && node->isContact() && !isMarked(*node->entry, isRecipient);
}

ContactImage image(const ContactNode* node, const RecipientCheck& isRecipient)
{
    if (!node || !node->entry)
        return ContactImage::None;
    if (node->entry->isFolder)
        return node->expanded ? ContactImage::OpenFolder : ContactImage::Folder;
    return isMarked(*node->entry, isRecipient) ? ContactImage::Recipient : ContactImage::Contact;
}

QList<ContactEntryPtr> contactsToTake(const ContactNode* firstSelected, const RecipientCheck& isRecipient)
{
    QList<ContactEntryPtr> result;
    // The invisible root carries no entry and gives an empty list.
    if (!firstSelected || !firstSelected->entry)
        return result;
    const auto take = [&](const ContactNode* n) {
        // The visible test also applies to a directly selected contact, so a hidden one yields
        // nothing.
        if (n->visible && isTakeable(n, isRecipient))
            result.append(n->entry);
    };
    if (firstSelected->isFolder())
        walkBelow(firstSelected, take);
    else
        take(firstSelected);
    return result;
}

ContactEntryPtr findTakeableContact(const ContactNode* root, qint32 entryId, const RecipientCheck& isRecipient)
{
    ContactEntryPtr found;
    if (!root)
        return found;
    walkBelow(root, [&](const ContactNode* n) {
        // The walk does not stop at a match; the !found test keeps the first one in tree order.
        if (!found && isTakeable(n, isRecipient) && n->entry->entryId == entryId)
            found = n->entry;
    });
    return found;
}

QList<ContactEntryPtr> contactsBelow(const ContactNode* node)
{
    QList<ContactEntryPtr> result;
    if (!node || !node->entry)
        return result;
    // Neither visibility nor the recipient check filters anything in this function.
    if (node->isContact()) {
        result.append(node->entry);
        return result;
    }
    walkBelow(node, [&result](const ContactNode* n) {
        if (n->isContact())
            result.append(n->entry);
    });
    return result;
}

} // namespace ContactTreeRules
