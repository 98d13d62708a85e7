#pragma once

#include "contacts/ContactEntry.h"

#include <QList>
#include <QString>

struct VCardContact;

// The contacts of one card file of the external store, as the tree takes
// them; a file that cannot be read, or is too large for a card file, gives
// none.
QList<ContactEntryPtr> readCardFile(const QString& path);

// The one mapping from a card to a contact entry.
ContactEntryPtr entryFromCard(const VCardContact& card);
