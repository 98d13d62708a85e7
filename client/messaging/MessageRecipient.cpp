#include "messaging/MessageRecipient.h"

#include "base/PhoneNumber.h"
#include "contacts/ContactEntry.h"

MessageRecipient MessageRecipient::of(const ContactEntry& entry, ComposeMode mode)
{
    MessageRecipient recipient;
    recipient.name = entry.fileAs().toString();
    recipient.number = entry.number(mode).toString();
    // The external store's numbers are written for people ("+49 (0)171
    // 123-45 67"); typed and saved numbers and the own contacts' go out as
    // they stand.
    if (entry.source == ContactSource::Outlook)
        recipient.number = PhoneNumber::forSending(recipient.number);
    recipient.firstName = entry.firstName().toString();
    recipient.lastName = entry.lastName().toString();
    recipient.salutation = entry.salutation().toString();
    recipient.gender = entry.gender;
    return recipient;
}
