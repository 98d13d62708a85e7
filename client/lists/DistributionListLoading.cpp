// Loading into the recipient list lives in its own file: a program that
// never loads (the command line) then links neither the window's list model
// nor, through it, Qt Gui.

#include "contacts/RecipientListModel.h"
#include "lists/DistributionLists.h"

bool DistributionLists::load(qint32 id, RecipientListModel& recipients, qint32 entryId)
{
    m_lastError.clear();
    if (!find(id))
        return false;
    // Read first: a list that cannot be read leaves the recipients alone.
    const std::optional<QList<ContactEntryPtr>> entries = members(id, entryId);
    if (!entries)
        return false;
    // The user's clearing forgets the loaded list; this one is loaded after it.
    recipients.clear();
    m_loadedId = id;
    recipients.appendEntries(*entries);
    return true;
}
