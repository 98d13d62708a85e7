#pragma once

#include "contacts/vcard/VCardContact.h"

#include <QByteArray>
#include <QList>

// Reads the contacts of a vCard file (versions 2.1, 3.0 and 4.0, one card
// or several) as the programs that write such files write them.
//
// A damaged card (one that never ends, or holds binary zeros) is skipped
// alone and the cards after it are read. A card nested in another through
// AGENT is part of that card, not a contact of its own. Values the contact
// list has no use for (photos, logos, sounds, keys, notes) are passed over
// without being copied, and the work stays linear in the size of the file,
// whatever the file holds.
class VCardReader
{
public:
    // The contacts of the file in the order of their cards. `skippedCards`,
    // when given, receives the number of damaged cards that were skipped.
    static QList<VCardContact> read(const QByteArray& fileBytes, int* skippedCards = nullptr);
};
