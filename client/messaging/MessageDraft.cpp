/*
 * A draft has content only by the fields of its own mode; text left in the other mode's fields
 * does not count.
 */
#include "messaging/MessageDraft.h"

bool MessageDraft::hasContent() const
{
    if (mode == ComposeMode::Sms)
        return !smsText.isEmpty();
    return !faxBody.isEmpty() || !attachments.isEmpty();
}
