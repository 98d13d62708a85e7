#pragma once

#include <QString>

// What a library's own registration entry point is asked to do.
enum class LibraryCall : int {
    Register = 0,   // DllRegisterServer
    Unregister = 1, // DllUnregisterServer
};

// Loads the shared library at `libraryPath`, which must export both
// `int DllRegisterServer()` and `int DllUnregisterServer()`, calls the one
// `call` names and unloads it again. True when the call returned 0. False
// when the library cannot be loaded, lacks either entry point, or `call`
// names neither. Only a regular file given by its absolute path, which no
// one but its owner may change, is loaded: the loader never searches for it,
// and a file that others could have swapped is not run.
bool callLibraryRegistration(const QString& libraryPath, LibraryCall call);
