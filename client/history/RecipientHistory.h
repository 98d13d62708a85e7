#pragma once

#include "history/HistoryEntry.h"
#include "history/HistoryStore.h"

#include <QList>
#include <QObject>

#include <optional>

class Settings;

// The recipients to whom SMS were delivered, newest first, as the main
// window offers them in its history menus. The limit comes from the
// settings at every use, so a changed "HistoryLength" counts at once.
class RecipientHistory : public QObject
{
    Q_OBJECT

public:
    explicit RecipientHistory(Settings& settings, QObject* parent = nullptr);

    const QList<HistoryEntry>& entries() const { return m_entries; }
    std::optional<HistoryEntry> entryAt(qsizetype position) const;
    int limit() const;

    // Replaces the entries with the stored history.
    void read();
    // Deletes the stored history; the entries in memory stay.
    void deleteStored();
    // At the end of the program run: the stored history becomes the newest
    // entries in memory. Nothing is touched while the history was neither
    // read nor deleted in this run (a program ended during its start), so a
    // stored history is never replaced by an empty one that never saw it.
    void store();
    // The stored history was read or deleted in this run.
    bool isSettled() const { return m_settled; }

    // Offers one delivered recipient. It is taken at the front unless its
    // number (cut like a stored one) is there already or the list holds more
    // than limit() entries: a full list still takes one more, and store()
    // keeps the newest limit() of them. True when it was taken.
    bool add(const QString& name, const QString& number);

signals:
    // The entries changed; the menus are to be built again.
    void changed();

private:
    Settings& m_settings;
    HistoryStore m_store;
    QList<HistoryEntry> m_entries;
    bool m_settled = false;
};
