/*
 * Holds the delivered recipients in memory between reading them from the HistoryStore and
 * replacing the stored ones at the end of the run. store() writes only after read() or
 * deleteStored() has set m_settled.
 */
#include "history/RecipientHistory.h"

#include "settings/Settings.h"

#include <algorithm>

RecipientHistory::RecipientHistory(Settings& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_store(settings.userFile())
{
}

std::optional<HistoryEntry> RecipientHistory::entryAt(qsizetype position) const
{
    if (position < 0 || position >= m_entries.size())
        return std::nullopt;
    return m_entries.at(position);
}

int RecipientHistory::limit() const
{
    return historyLimit(m_settings);
}

void RecipientHistory::read()
{
    m_entries = m_store.read(limit());
    m_settled = true;
    emit changed();
}

void RecipientHistory::deleteStored()
{
    m_store.remove();
    m_settled = true;
}

void RecipientHistory::store()
{
    if (m_settled)
        m_store.replace(m_entries, limit());
}

bool RecipientHistory::add(const QString& name, const QString& number)
{
    const HistoryEntry entry = HistoryEntry::make(name, number);
    const bool known = std::ranges::any_of(m_entries, [&entry](const HistoryEntry& held) {
        return held.customerPhone == entry.customerPhone;
    });
    // With limit 20, a list of 20 gives 20 > 20, which is false, so a 21st entry is taken; at 21
    // entries the next one is refused. A negative limit refuses every entry.
    if (known || m_entries.size() > limit())
        return false;
    m_entries.prepend(entry);
    emit changed();
    return true;
}
