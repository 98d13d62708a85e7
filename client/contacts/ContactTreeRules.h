#pragma once

#include "contacts/ComposeMode.h"
#include "contacts/ContactEntry.h"
#include "contacts/ContactImage.h"

#include <QList>

#include <functional>

struct ContactNode;

// What the contact tree shows in a compose mode, which picture a node gets
// and which contacts may still go into the recipient list. Whether a
// contact is a recipient is the recipient list's to say; the rules ask
// through a check, and without one no contact is a recipient.
namespace ContactTreeRules {

using RecipientCheck = std::function<bool(const ContactEntry&)>;

// Folders always; contacts only with a number for the mode.
bool isShown(const ContactEntry& entry, ComposeMode mode);

// A contact that is no recipient yet, visible or not.
bool isTakeable(const ContactNode* node, const RecipientCheck& isRecipient);

// A folder open or closed as the view last reported it, a contact taken or free.
ContactImage image(const ContactNode* node, const RecipientCheck& isRecipient);

// What a double click, ">" or a drop on the recipient list takes for the
// first selected node: for a folder every visible takeable contact below it
// at any depth, for a contact itself under the same rule. Tree order.
QList<ContactEntryPtr> contactsToTake(const ContactNode* firstSelected, const RecipientCheck& isRecipient);

// The first takeable contact below `root` in tree order with this entry ID,
// visible or not; null when there is none. Folders draw their IDs from the
// same counter, so only contacts may match.
ContactEntryPtr findTakeableContact(const ContactNode* root, qint32 entryId, const RecipientCheck& isRecipient);

// Every contact below a folder at any depth, visible or not, in tree
// order; for a contact the contact itself. What a drop copies.
QList<ContactEntryPtr> contactsBelow(const ContactNode* node);

} // namespace ContactTreeRules
