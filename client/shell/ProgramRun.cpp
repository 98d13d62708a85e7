#include "shell/ProgramRun.h"

#include "base/SingleInstance.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

ProgramRun::ProgramRun(const AppPaths& paths, SingleInstance& instance, UserPrompts& prompts)
    : m_log(paths, m_clock)
    , m_store(paths, m_log.sink())
    , m_context {paths, m_clock, m_log, m_store.settings(), prompts, m_urls, MakerLinks::read(m_store.machineFile())}
    , m_window(m_context)
{
    QObject::connect(&instance, &SingleInstance::activationRequested, &m_window, &MainWindow::activateFromSecondStart);
    QObject::connect(&m_window, &MainWindow::closed, qApp, &QCoreApplication::quit);
    // The updater replaces the program's files once it has gone; nothing is
    // asked on the way out.
    QObject::connect(&m_window, &MainWindow::updaterStarted, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // Log-out and shutdown end the program the way "Beenden" does, so that
    // what the window saves on closing is saved.
    QObject::connect(&m_termination, &TerminationSignal::requested, &m_window, &MainWindow::closeForTermination);
}

bool ProgramRun::start()
{
    StartupEnvironment environment;
    environment.arguments = QCoreApplication::arguments();
    environment.programFile = QCoreApplication::applicationFilePath();
    environment.wait = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    environment.shiftHeld = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
    m_window.runStartup(environment);
    return !m_termination.wasRequested();
}
