#pragma once

#include <QString>

// A program installed by the system's package manager (its program file,
// or the folder handed in, lies under /usr) is updated by the package manager alone: the program
// then never writes into its own folder. A portable installation (a folder
// the user unpacked) keeps its self-update.
bool isPackageManaged(const QString& programFile);
