#pragma once

#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/LogWriter.h"
#include "base/TerminationSignal.h"
#include "settings/SettingsStore.h"
#include "shell/DesktopUrlOpener.h"
#include "shell/MainWindow.h"

class SingleInstance;
class UserPrompts;

// One run of the program once its application object is set up and the
// single-instance lock is claimed: the services the window works with, the
// window, and its wiring to a second start, to the end of the application
// and to log-out and shutdown. The program's main() and the start-up
// benchmark start it alike.
class ProgramRun
{
public:
    ProgramRun(const AppPaths& paths, SingleInstance& instance, UserPrompts& prompts);

    MainWindow& window() { return m_window; }

    // The start-up sequence. False when the program was asked to end while
    // starting: the window has closed already, and the event loop would not
    // see the request any more.
    bool start();

private:
    SystemClock m_clock;
    LogWriter m_log;
    SettingsStore m_store;
    DesktopUrlOpener m_urls;
    MainWindowContext m_context;
    MainWindow m_window;
    TerminationSignal m_termination;
};
