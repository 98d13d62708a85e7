#pragma once

#include "contacts/ContactEntry.h"

#include <QString>

#include <memory>

// Contact tree entries for tests, filled in the way the contact sources fill them.

// A contact with its SMS and fax numbers.
inline ContactEntryPtr contactEntry(qint32 id, const QString& fileAs, const QString& mobile, const QString& fax = {},
                                    ContactSource source = ContactSource::OwnContacts)
{
    auto e = std::make_shared<ContactEntry>();
    e->entryId = id;
    ContactEntry::Texts texts;
    texts[ContactEntry::Text::FileAs] = fileAs;
    texts[ContactEntry::Text::FullName] = fileAs;
    texts[ContactEntry::Text::Mobile] = mobile;
    texts[ContactEntry::Text::BusinessFax] = fax;
    e->setTexts(texts);
    e->source = source;
    return e;
}

// A source root or a folder below one.
inline ContactEntryPtr folderEntry(const QString& name, ContactSource source, qint32 id = 0)
{
    auto e = std::make_shared<ContactEntry>();
    e->entryId = id;
    e->setFolderName(name);
    e->source = source;
    e->isFolder = true;
    return e;
}

// An own-contacts folder that stands for the folder row folderId.
inline ContactEntryPtr ownFolderEntry(const QString& name, ContactSource source, qint32 folderId)
{
    ContactEntryPtr e = folderEntry(name, source);
    e->folderId = folderId;
    return e;
}
