#pragma once

#include "contacts/ContactEntry.h"
#include "contacts/TTreeDataClass.h"

#include <QString>

#include <memory>

// Contact tree entries for tests, filled in the way the contact sources fill them.

// A contact with its SMS and fax numbers.
inline ContactEntry contactEntry(qint32 id, const QString& fileas, const QString& mobile, const QString& fax = {},
                                 TDataSource source = dsMDB, qint32 image = imgContact)
{
    auto e = std::make_shared<TTreeDataClass>();
    e->ID = id;
    e->fileas = fileas;
    e->fullname = fileas;
    e->tel_mobile = mobile;
    e->fax_business = fax;
    e->sourceID = source;
    e->imageindex = image;
    return e;
}

// A source root or a folder below one, showing its contact count.
inline ContactEntry folderEntry(const QString& name, TDataSource source, qint32 id = 0, qint32 image = imgFolder)
{
    auto e = std::make_shared<TTreeDataClass>();
    e->ID = id;
    e->foldername = name;
    e->sourceID = source;
    e->isfolder = true;
    e->countitems = true;
    e->imageindex = image;
    return e;
}

// An own-contacts folder that stands for the group groupID.
inline ContactEntry groupFolderEntry(const QString& name, TDataSource source, qint32 groupID)
{
    ContactEntry e = folderEntry(name, source);
    e->groupID = groupID;
    return e;
}
