#pragma once

#include <QLockFile>
#include <QString>

// Keeps the updater to one running copy per user: a lock file named
// "TavrinSMSupdate" in the user's runtime folder, held while the updater
// runs and released by its end (or its death).
class UpdaterLock
{
public:
    static constexpr char16_t kName[] = u"TavrinSMSupdate";

    // The user's runtime folder (XDG_RUNTIME_DIR), or the temporary folder
    // when there is none.
    static QString defaultFolder();

    explicit UpdaterLock(const QString& folder = defaultFolder());

    // False when another updater holds the lock. When the lock cannot be
    // made for another reason, the updater runs all the same.
    bool claim();

    static QString pathIn(const QString& folder);

private:
    QLockFile m_lock;
};
