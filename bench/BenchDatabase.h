/*
 * Gives the benchmarks the program's own Database in a fresh temporary folder, with prompts that
 * show nothing and answer every question with no. The constructor builds AppPaths under the
 * temporary folder, hands them and the prompts to Database, then initializes and opens it. A
 * failure is only printed to stderr, so later code may meet a database that is not open.
 */
#pragma once

#include "base/AppPaths.h"
#include "base/UserPrompts.h"
#include "database/Database.h"

#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace bench {

class SilentPrompts final : public UserPrompts
{
public:
    void showError(const QString&) override { }
    void showInformation(const QString&) override { }
    bool confirm(const QString&) override { return false; }
    bool confirmWarning(const QString&) override { return false; }
};

// The program's database, made and opened in a folder of its own.
struct BenchDatabase
{
    QTemporaryDir dir;
    SilentPrompts prompts;
    // Declared after dir and prompts, so it is destroyed before both and never outlives the folder
    // or prompts it was given.
    std::unique_ptr<Database> database;

    BenchDatabase()
    {
        AppPaths paths;
        paths.programDir = dir.filePath(QStringLiteral("program"));
        paths.userDataDir = dir.filePath(QStringLiteral("data"));
        paths.userConfigDir = dir.filePath(QStringLiteral("config"));
        paths.machineConfigDir = dir.filePath(QStringLiteral("machine"));
        database = std::make_unique<Database>(
            paths, [](const QString&) {}, prompts);
        // open() runs only if initialize() succeeded; either failure is printed and construction
        // goes on.
        if (!database->initialize(QString()) || !database->open())
            std::fprintf(stderr, "database: %s\n", qPrintable(database->lastError()));
    }
};

} // namespace bench
