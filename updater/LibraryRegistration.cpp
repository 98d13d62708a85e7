/*
 * Loads a shared library, looks up its two registration entry points and calls the one asked for,
 * then unloads it. The path is checked by trustworthy before dlopen is tried. The library is
 * opened with every symbol resolved at once and none shared with later loads. The unique_ptr with
 * LibraryCloser closes the handle on every return after a successful load.
 */
#include "updater/LibraryRegistration.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <dlfcn.h>
#include <sys/stat.h>

#include <memory>

Q_LOGGING_CATEGORY(lcRegistration, "tavrin.updater.registration")

namespace {

using EntryPoint = int (*)();

struct LibraryCloser
{
    void operator()(void* handle) const { dlclose(handle); }
};

// True only for an absolute path to a regular file that neither its group nor others may write.
// lstat looks at a symbolic link itself, so a link fails S_ISREG, and a missing file fails lstat.
bool trustworthy(const QString& path)
{
    if (!QFileInfo(path).isAbsolute())
        return false;
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

EntryPoint entryPoint(void* library, const char* name)
{
    // POSIX guarantees that a function's address survives the round trip
    // through dlsym's void*.
    return reinterpret_cast<EntryPoint>(dlsym(library, name));
}

} // namespace

bool callLibraryRegistration(const QString& libraryPath, LibraryCall call)
{
    if (!trustworthy(libraryPath)) {
        qCInfo(lcRegistration) << "not loaded:" << libraryPath;
        return false;
    }
    const std::unique_ptr<void, LibraryCloser> library(
        dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL));
    if (!library) {
        qCInfo(lcRegistration) << "cannot load:" << dlerror();
        return false;
    }
    // Both are looked up although only one is called, so a library lacking either is refused for
    // both calls.
    const EntryPoint registerServer = entryPoint(library.get(), "DllRegisterServer");
    const EntryPoint unregisterServer = entryPoint(library.get(), "DllUnregisterServer");
    if (!registerServer || !unregisterServer) {
        qCInfo(lcRegistration) << "lacks an entry point:" << libraryPath;
        return false;
    }
    switch (call) {
    case LibraryCall::Register:
        return registerServer() == 0;
    case LibraryCall::Unregister:
        return unregisterServer() == 0;
    }
    return false;
}
