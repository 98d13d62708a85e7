#pragma once

#include "history/HistoryEntry.h"

#include <QList>
#include <QString>

class Settings;
class SettingsFile;

// The recipient history as it is kept between program runs: the numbered
// value pairs "CustomerName001"/"CustomerPhone001", ... of the history key,
// number 1 the newest. limit is the number of entries a run keeps
// (historyLimit); at most kMaxStored are ever read or written.
class HistoryStore
{
public:
    static constexpr int kMaxStored = 999;

    explicit HistoryStore(SettingsFile& file);

    // The stored entries up to the limit, newest first. A number with only
    // one of its two values is skipped; a missing key gives none.
    QList<HistoryEntry> read(int limit) const;
    // Writes the first entries (up to the limit) as numbers 1, 2, ...,
    // creating the key when missing. False when the file refused the write.
    bool write(const QList<HistoryEntry>& entries, int limit);
    // Deletes the key with all its values; false when there was none.
    bool remove();
    // remove() followed by write(), in one save: a crash in between cannot
    // lose the stored history.
    bool replace(const QList<HistoryEntry>& entries, int limit);

    static QString nameValue(int number);
    static QString phoneValue(int number);

private:
    QList<std::pair<QString, QString>> values(const QList<HistoryEntry>& entries, int limit) const;

    SettingsFile& m_file;
};

// The number of entries a run keeps: "HistoryLength", 20 when it is missing
// or 0. A negative value keeps the history empty.
int historyLimit(const Settings& settings);
