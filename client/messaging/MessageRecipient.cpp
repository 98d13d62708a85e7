#include "messaging/MessageRecipient.h"

#include "contacts/ContactEntry.h"

MessageRecipient MessageRecipient::of(const ContactEntry& entry, ComposeMode mode)
{
    MessageRecipient recipient;
    recipient.name = entry.fileAs().toString();
    recipient.number = entry.number(mode).toString();
    recipient.firstName = entry.firstName().toString();
    recipient.lastName = entry.lastName().toString();
    recipient.salutation = entry.salutation().toString();
    recipient.gender = entry.gender;
    return recipient;
}
