#pragma once

#include "base/LogSink.h"

#include <QStringList>

// The client's two switches. Case and surrounding blanks or control
// characters are ignored; unknown arguments have no effect.
struct CommandLine
{
    bool startedByApplication = false; // "-mapi": start-up waits for the calling program
    bool startMinimized = false;       // "-minimized": start in the tray

    // `arguments` as QCoreApplication::arguments() gives them, the program
    // first. With a debug level above 0 each argument is logged unchanged.
    static CommandLine parse(const QStringList& arguments, int debugLevel, const LogSink& log);
};
