#pragma once

#include "contacts/ContactEntry.h"
#include "contacts/ContactEntry.h"

#include <QString>

#include <memory>

// Contact tree entries for tests, filled in the way the contact sources fill them.

// A contact with its SMS and fax numbers.
inline ContactEntryPtr contactEntry(qint32 id, const QString& fileas, const QString& mobile, const QString& fax = {},
                                 ContactSource source = ContactSource::OwnContacts, qint32 image = imgContact)
{
    auto e = std::make_shared<ContactEntry>();
    e->entryId = id;
    e->fileAs = fileas;
    e->fullName = fileas;
    e->mobile = mobile;
    e->businessFax = fax;
    e->source = source;
    e->imageindex = image;
    return e;
}

// A source root or a folder below one, showing its contact count.
inline ContactEntryPtr folderEntry(const QString& name, ContactSource source, qint32 id = 0, qint32 image = imgFolder)
{
    auto e = std::make_shared<ContactEntry>();
    e->entryId = id;
    e->folderName = name;
    e->source = source;
    e->isFolder = true;
    e->showsItemCount = true;
    e->imageindex = image;
    return e;
}

// An own-contacts folder that stands for the group groupID.
inline ContactEntryPtr groupFolderEntry(const QString& name, ContactSource source, qint32 groupID)
{
    ContactEntryPtr e = folderEntry(name, source);
    e->folderId = groupID;
    return e;
}
