#pragma once

#include "base/NumberRules.h"
#include "contacts/ComposeMode.h"

#include <QString>

struct ContactEntry;

// One recipient as a send job sees it: the name the recipient list shows,
// the number of the job's mode and what the placeholders are filled with.
// The job, the placeholders and the send checks take this value instead of
// whole contact entries.
struct MessageRecipient
{
    QString name;   // the entry's save-as name
    QString number; // the mobile number for an SMS, the business fax for a fax
    QString firstName;
    QString lastName;
    QString salutation;
    Gender gender = Gender::Male;

    // The one way from a contact entry to a recipient of a job in `mode`.
    static MessageRecipient of(const ContactEntry& entry, ComposeMode mode);
};
