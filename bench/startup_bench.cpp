// The whole start of the program as a user waits for it: a new process each
// time, started as main() starts it (application set-up with icon theme,
// translator and German locale, the single-instance lock, log, settings,
// main window, the start-up sequence with its progress window, database
// check, reading the own contacts into the tree, sorting and counts), on
// the X server named by DISPLAY, headless (offscreen) without one. Timed
// from the launch until the window takes input ("ready"); the first paint
// of the main window ("shown") comes before the contacts are read and is
// reported for information only. Once with 50,000 own contacts in 200
// folders, once with an empty database; the target is on ready.

#include "OwnContactRows.h"
#include "RatioReport.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/LogWriter.h"
#include "base/SingleInstance.h"
#include "base/UserPrompts.h"
#include "contacts/ContactSourceSetting.h"
#include "contacts/ContactTreeModel.h"
#include "database/Database.h"
#include "settings/SettingsStore.h"
#include "shell/ApplicationSetup.h"
#include "shell/MainWindow.h"
#include "shell/ProgramRun.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr double kTarget = 2;
constexpr int kTimeoutMs = 120000;
const char* const kStartProgram = "--start-program";

// Message boxes of the program's own prompts are modal and would wait for
// a click that never comes, so the start would hang instead of being
// timed; these write the text to stderr, where the benchmark's output
// shows it, and answer "no".
class SilentPrompts final : public UserPrompts
{
public:
    void showError(const QString& text) override { std::fprintf(stderr, "error box: %s\n", qPrintable(text)); }
    void showInformation(const QString& text) override
    {
        std::fprintf(stderr, "information box: %s\n", qPrintable(text));
    }
    bool confirm(const QString&) override { return false; }
    bool confirmWarning(const QString&) override { return false; }
};

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Tells the benchmark, one line on stdout each, when the main window is
// first painted ("shown") and when it takes input ("ready"): the start-up
// sequence has returned, the event loop runs, and the window is painted,
// exposed on the screen and enabled, with no modal window (the progress
// window) in front of it. Whether it also gets the keyboard focus is the
// window manager's call (an X server without one never gives it), so
// activation is not waited for. Watches every event of the application,
// as any of them may be the one after which the window takes input.
class StartupMilestones final : public QObject
{
public:
    StartupMilestones(QWidget& window, std::function<void()> whenReady)
        : m_window(window)
        , m_whenReady(std::move(whenReady))
    {
        qApp->installEventFilter(this);
    }

    // Called once the start-up sequence has returned: from the first turn
    // of the event loop on, the window may be ready.
    void startupReturned()
    {
        QTimer::singleShot(0, this, [this] {
            m_loopRuns = true;
            checkReady();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_shown && watched == &m_window && event->type() == QEvent::Paint) {
            m_shown = true;
            say("shown");
        }
        checkReady();
        return false;
    }

private:
    bool takesInput() const
    {
        const QWindow* handle = m_window.windowHandle();
        return m_shown && m_window.isVisible() && m_window.isEnabled() && handle && handle->isExposed()
               && !QApplication::activeModalWidget();
    }

    void checkReady()
    {
        if (!m_loopRuns || m_ready || !takesInput())
            return;
        m_ready = true;
        say("ready");
        m_whenReady();
    }

    QWidget& m_window;
    std::function<void()> m_whenReady;
    bool m_loopRuns = false;
    bool m_shown = false;
    bool m_ready = false;
};

// The program side of one start, as main() starts the program, with the
// folders the benchmark put into the environment. After "ready" it says
// how many contacts the tree holds ("contacts <n>", so that a start that
// read nothing cannot pass for a fast one) and ends: the single-instance
// lock is given back, nothing else is torn down, so that the next start
// finds the account as this one did.
int startProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    setUpApplication(app);

    const AppPaths paths = AppPaths::fromEnvironment(QCoreApplication::applicationDirPath());

    auto instance = std::make_unique<SingleInstance>(paths.userConfigDir);
    if (!instance->claim()) {
        std::fprintf(stderr, "another instance is running on this account\n");
        return 1;
    }

    SilentPrompts prompts;
    ProgramRun run(paths, *instance, prompts);
    MainWindow& window = run.window();

    StartupMilestones milestones(window, [&instance, &window] {
        int contacts = 0;
        window.contactTree().forEachEntry([&contacts](const ContactEntry& entry) { contacts += !entry.isFolder; });
        std::printf("contacts %d\n", contacts);
        std::fflush(stdout);
        instance.reset();
        std::_Exit(0);
    });

    if (!run.start())
        return 0;
    milestones.startupReturned();

    return app.exec();
}

AppPaths pathsIn(const QString& folder)
{
    AppPaths paths;
    paths.programDir = folder + u"/program"_s;
    paths.userConfigDir = folder + u"/config"_s;
    paths.machineConfigDir = folder + u"/machine"_s;
    paths.userDataDir = folder + u"/data"_s;
    return paths;
}

// The platform the program starts on: the one asked for, else the X server
// of DISPLAY, else offscreen.
QString platform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return qEnvironmentVariable("QT_QPA_PLATFORM");
    return qEnvironmentVariableIsEmpty("DISPLAY") ? u"offscreen"_s : u"xcb"_s;
}

struct Start
{
    qint64 shownMs = -1;
    qint64 readyMs = -1;
    int contacts = -1; // in the tree at ready
};

// A user account on temporary folders: settings with the own contacts
// switched on, and a database file with `contacts` own contacts.
class Account
{
public:
    explicit Account(int contacts)
        : m_contacts(contacts)
    {
        const AppPaths paths = pathsIn(m_dir.path());
        QDir().mkpath(paths.programDir);
        // The single-instance lock and socket live in the runtime folder:
        // one of the account's own, private as the user's is.
        const QString runtime = m_dir.filePath(u"runtime"_s);
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        SystemClock clock;
        LogWriter log(paths.logDir(), clock);
        SettingsStore store(paths, log.sink());
        store.settings().setValue(contactSourceSwitch(ContactSource::OwnContacts), true);
        SilentPrompts prompts;
        Database database(paths, log.sink(), prompts);
        if (!database.initialize(QString()))
            std::fprintf(stderr, "database: %s\n", qPrintable(database.lastError()));
        if (contacts > 0)
            fillOwnContacts(database.filePath());

        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(u"QT_QPA_PLATFORM"_s, platform());
        m_environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        m_environment.insert(u"TAVRIN_PROGRAM_DIR"_s, paths.programDir);
        m_environment.insert(u"TAVRIN_CONFIG_DIR"_s, paths.userConfigDir);
        m_environment.insert(u"TAVRIN_MACHINE_CONFIG_DIR"_s, paths.machineConfigDir);
        m_environment.insert(u"TAVRIN_DATA_DIR"_s, paths.userDataDir);
    }

    int contacts() const { return m_contacts; }

    // One program start in a process of its own, timed from the launch
    // until it says "shown" and "ready"; none when it did not get there.
    std::optional<Start> startOnce() const
    {
        QProcess program;
        program.setProcessEnvironment(m_environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QDeadlineTimer deadline(kTimeoutMs);
        QElapsedTimer clock;
        clock.start();
        program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kStartProgram)});
        Start start;
        while (start.contacts < 0 && !deadline.hasExpired()) {
            if (!program.canReadLine() && !program.waitForReadyRead(int(deadline.remainingTime())))
                break;
            while (start.contacts < 0 && program.canReadLine()) {
                const QByteArray line = program.readLine().trimmed();
                if (line == "shown")
                    start.shownMs = clock.elapsed();
                else if (line == "ready")
                    start.readyMs = clock.elapsed();
                else if (line.startsWith("contacts "))
                    start.contacts = line.mid(9).toInt();
            }
        }
        if (!program.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1000)))) {
            program.kill();
            program.waitForFinished(5000);
        }
        if (start.readyMs < 0 || start.shownMs < 0)
            return std::nullopt;
        return start;
    }

private:
    int m_contacts;
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
};

// One start: an error when the program did not get to ready or its tree
// lacks contacts of the account.
std::optional<Start> startChecked(benchmark::State& state, const Account& account)
{
    const std::optional<Start> start = account.startOnce();
    if (!start)
        state.SkipWithError("the program did not start up to ready");
    else if (start->contacts != account.contacts())
        state.SkipWithError(("the tree holds " + std::to_string(start->contacts) + " contacts, not "
                             + std::to_string(account.contacts()))
                                .c_str());
    else
        return start;
    return std::nullopt;
}

// The account with `contacts` own contacts, made once for all repetitions,
// with one start first, untimed: the first start after the account was
// made would pay for cold caches (the program file, the fonts, the new
// database file) that a user's start does not.
const Account* accountWith(benchmark::State& state, int contacts)
{
    static std::map<int, std::unique_ptr<Account>> accounts;
    std::unique_ptr<Account>& account = accounts[contacts];
    if (!account) {
        account = std::make_unique<Account>(contacts);
        if (!startChecked(state, *account))
            return nullptr;
    }
    return account.get();
}

void runStartups(benchmark::State& state, int contacts)
{
    const Account* account = accountWith(state, contacts);
    if (!account)
        return;
    double shownMs = 0;
    for (auto _ : state) {
        const std::optional<Start> start = startChecked(state, *account);
        if (!start)
            return;
        state.SetIterationTime(static_cast<double>(start->readyMs) / 1000.0);
        shownMs += static_cast<double>(start->shownMs);
    }
    state.counters["shown_ms"] = benchmark::Counter(shownMs, benchmark::Counter::kAvgIterations);
    state.counters["contacts"] = contacts;
}

void BM_StartEmptyDatabase(benchmark::State& state)
{
    runStartups(state, 0);
}
BENCHMARK(BM_StartEmptyDatabase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_StartWith50000Contacts(benchmark::State& state)
{
    runStartups(state, kFolders * kContactsPerFolder);
}
BENCHMARK(BM_StartWith50000Contacts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], kStartProgram) == 0)
        return startProgram(argc, argv);

    QCoreApplication app(argc, argv);
    benchmark::AddCustomContext("platform", platform().toStdString());
    if (platform() == u"xcb")
        benchmark::AddCustomContext("DISPLAY", qEnvironmentVariable("DISPLAY").toStdString());
    bench::BenchmarkArguments arguments(argc, argv);
    benchmark::Initialize(&arguments.argc(), arguments.argv());
    bench::RepetitionReporter report(arguments);
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();

    std::printf("\n");
    const auto shownFull = report.meanCounter("BM_StartWith50000Contacts", "shown_ms");
    const auto shownEmpty = report.meanCounter("BM_StartEmptyDatabase", "shown_ms");
    if (shownFull && shownEmpty && *shownEmpty > 0)
        std::printf("first paint of the main window (information, no target): 50,000 contacts %.1f ms, "
                    "empty database %.1f ms = %.2f\n",
                    *shownFull, *shownEmpty, *shownFull / *shownEmpty);
    bench::printRatio(report, "start-up to ready: 50,000 contacts / empty database", "BM_StartWith50000Contacts",
                      "BM_StartEmptyDatabase", kTarget);
    return 0;
}
