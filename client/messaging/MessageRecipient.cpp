#include "messaging/MessageRecipient.h"

#include "contacts/ContactEntry.h"

MessageRecipient MessageRecipient::of(const ContactEntry& entry, ComposeMode mode)
{
    MessageRecipient recipient;
    recipient.name = entry.fileAs;
    recipient.number = entry.number(mode);
    recipient.firstName = entry.firstName;
    recipient.lastName = entry.lastName;
    recipient.salutation = entry.salutation;
    recipient.gender = entry.gender;
    return recipient;
}
