#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// A per-user mark that a program's main window exists, for a program that
// must wait until it is gone (the updater waits for the client's window
// before it replaces the client's files). Named after the window's class
// and the program folder it serves: a lock file in the user's runtime
// folder, which the owner's death releases by itself.
class WindowLock
{
public:
    static constexpr char16_t kMainWindowClass[] = u"TSMSForm";

    WindowLock(const QString& windowClass, const QString& programDir);
    ~WindowLock();

    // Taken while the window exists; false when another process holds it
    // (the window works all the same).
    bool hold();
    void release();
    bool held() const { return m_lock && m_lock->isLocked(); }

    // Whether some process holds the mark for this window class and folder.
    static bool isHeld(const QString& windowClass, const QString& programDir);
    static QString pathFor(const QString& windowClass, const QString& programDir);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
