#pragma once

#include <QString>

// One remembered recipient of a delivered SMS.
struct HistoryEntry
{
    // Longer names and numbers are cut to this many characters when an entry
    // is made.
    static constexpr qsizetype kMaxFieldLength = 255;

    QString customerName;
    QString customerPhone;

    static HistoryEntry make(const QString& name, const QString& phone)
    {
        return {name.left(kMaxFieldLength), phone.left(kMaxFieldLength)};
    }

    bool operator==(const HistoryEntry&) const = default;
};
