#pragma once

#include "base/NumberRules.h"
#include "contacts/ComposeMode.h"
#include "contacts/ContactSource.h"

#include <QDate>
#include <QString>

#include <memory>

// One folder or contact of the contact tree, and the unit in which contacts
// travel through the program (recipient list, search results, reminders).
// It holds what the contact or folder is; how a view shows it (counted,
// expanded, chosen as a recipient) lives in the model that shows it.
struct ContactEntry
{
    qint32 entryId = 0;      // unique within the run; 0 for source roots and external folders
    qint32 ownContactId = 0; // own contacts: the row's kontakte.ID
    QString fileAs;          // display and sort name of a contact
    QString salutation;
    Gender gender = Gender::Male; // derived from the salutation by the source
    QString firstName;
    QString lastName;
    QString companyName;
    QString fullName;
    QString mobile; // the number in SMS mode
    QString businessPhone;
    QString homePhone;
    QString businessFax; // the number in fax mode
    QString homeFax;
    QString folderName;
    qint32 folderId = 0; // own-contacts folder: gruppen.ID
    ContactSource source = ContactSource::Outlook;
    bool isFolder = false;
    QDate birthday;    // invalid: none
    QDate anniversary; // invalid: none

    // The number a compose mode uses: the mobile number for an SMS, the
    // business fax for a fax.
    const QString& number(ComposeMode mode) const { return mode == ComposeMode::Fax ? businessFax : mobile; }
};

// An entry is shared between the contact tree node that shows it and the
// recipient list that holds it, so neither can leave the other with a freed
// entry when a source is re-read or a subtree rebuilt.
using ContactEntryPtr = std::shared_ptr<ContactEntry>;
