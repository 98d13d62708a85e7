#pragma once

// The program's read of the own contacts into the tree, as "Kontakte
// synchronisieren" runs it: what the read benchmarks of the file and of the
// server measure against their floor.

#include "OwnContactRows.h"
#include "contacts/ContactTreeModel.h"
#include "contacts/OwnContacts.h"
#include "database/Database.h"

#include <benchmark/benchmark.h>

inline void measureOwnContactsRead(benchmark::State& state, Database& database)
{
    ContactTreeModel tree;
    OwnContacts own(database, tree);
    for (auto _ : state) {
        const OwnContactsReadResult result = own.rebuild();
        if (!result.ok)
            state.SkipWithError(qPrintable(result.error));
        benchmark::DoNotOptimize(tree.rootNode());
    }
    state.counters["contacts"] = kFolders * kContactsPerFolder;
}
