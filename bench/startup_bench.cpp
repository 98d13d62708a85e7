// The whole start-up of the program, headless: a new process each time
// (application object, platform, main window, progress window, database
// check, reading the own contacts into the tree, sorting and counts), timed
// from its launch until the main window is first painted ("shown") and until
// the start is done and the window takes input ("ready"). Once with 50,000
// own contacts in 200 folders, once with an empty database; prints what the
// contacts add to the empty start, as a ratio of the empty start's own time.

#include "OwnContactRows.h"
#include "base/AppPaths.h"
#include "base/Clock.h"
#include "base/LogWriter.h"
#include "base/UrlOpener.h"
#include "base/UserPrompts.h"
#include "contacts/ContactSourceSetting.h"
#include "database/Database.h"
#include "settings/MakerLinks.h"
#include "settings/SettingsStore.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class SilentPrompts final : public UserPrompts
{
public:
    void showError(const QString& text) override { std::fprintf(stderr, "error box: %s\n", qPrintable(text)); }
    void showInformation(const QString&) override { }
    bool confirm(const QString&) override { return false; }
    bool confirmWarning(const QString&) override { return false; }
};

class NoUrls final : public UrlOpener
{
public:
    bool open(const QUrl&) override { return false; }
};

AppPaths pathsIn(const QString& folder)
{
    AppPaths paths;
    paths.programDir = folder + u"/program"_s;
    paths.userConfigDir = folder + u"/config"_s;
    paths.machineConfigDir = folder + u"/machine"_s;
    paths.userDataDir = folder + u"/data"_s;
    return paths;
}

// A user account on temporary folders: settings with the own contacts
// switched on, and a database file with `contacts` own contacts.
struct Account
{
    QTemporaryDir dir;

    explicit Account(int contacts)
    {
        const AppPaths paths = pathsIn(dir.path());
        QDir().mkpath(paths.programDir);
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
    }

    // One program start in a process of its own, up to the line `until`.
    void startOnce(benchmark::State& state, const QByteArray& until) const
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        program.start(QCoreApplication::applicationFilePath(), {u"--start-in"_s, dir.path()});
        qint64 ms = -1;
        while (ms < 0 && program.state() != QProcess::NotRunning) {
            if (!program.canReadLine() && !program.waitForReadyRead(60000))
                continue;
            while (ms < 0 && program.canReadLine()) {
                if (program.readLine().trimmed() == until)
                    ms = clock.elapsed();
            }
        }
        if (ms < 0)
            state.SkipWithError("the program did not get that far");
        program.waitForFinished(60000);
        state.SetIterationTime(static_cast<double>(std::max<qint64>(ms, 0)) / 1000.0);
    }
};

// Says "shown" on the first paint of the main window.
class FirstPaint final : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            std::printf("shown\n");
            std::fflush(stdout);
            watched->removeEventFilter(this);
        }
        return false;
    }
};

// The program side of one start: as main() builds the window, with the
// folders of an account; says "shown" once the window is up and ends
// without tearing anything down.
int startIn(int argc, char** argv, const QString& folder)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const AppPaths paths = pathsIn(folder);
    SystemClock clock;
    LogWriter log(paths.logDir(), clock);
    SettingsStore store(paths, log.sink());
    SilentPrompts prompts;
    NoUrls urls;
    MainWindowContext context {paths, clock, log, store.settings(), prompts, urls, MakerLinks::defaults()};
    MainWindow window(context);
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    StartupEnvironment environment;
    environment.arguments = QStringList {u"TavrinSMS"_s};
    environment.wait = [](int) {};
    environment.shiftHeld = [] { return false; };
    window.runStartup(environment);
    QCoreApplication::processEvents();
    std::printf("ready\n");
    std::fflush(stdout);
    std::_Exit(0);
}

struct Figures
{
    double fullMs = 0;
    double emptyMs = 0;
};
Figures g_shown;
Figures g_ready;

void runStartups(benchmark::State& state, int contacts, const QByteArray& until)
{
    const Account account(contacts);
    for (auto _ : state)
        account.startOnce(state, until);
    state.counters["contacts"] = contacts;
}

void BM_ShownWith50000Contacts(benchmark::State& state)
{
    runStartups(state, kFolders * kContactsPerFolder, "shown");
}
BENCHMARK(BM_ShownWith50000Contacts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ShownEmptyDatabase(benchmark::State& state)
{
    runStartups(state, 0, "shown");
}
BENCHMARK(BM_ShownEmptyDatabase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ReadyWith50000Contacts(benchmark::State& state)
{
    runStartups(state, kFolders * kContactsPerFolder, "ready");
}
BENCHMARK(BM_ReadyWith50000Contacts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ReadyEmptyDatabase(benchmark::State& state)
{
    runStartups(state, 0, "ready");
}
BENCHMARK(BM_ReadyEmptyDatabase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            Figures& figures = name.find("Shown") != std::string::npos ? g_shown : g_ready;
            (name.find("50000") != std::string::npos ? figures.fullMs : figures.emptyMs) = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void printRatio(const char* what, const Figures& figures, const char* target)
{
    if (figures.emptyMs > 0)
        std::printf("%s: what 50,000 contacts add / empty start: %.2f (%.0f ms - %.0f ms) / %.0f ms%s\n", what,
                    (figures.fullMs - figures.emptyMs) / figures.emptyMs, figures.fullMs, figures.emptyMs,
                    figures.emptyMs, target);
}

} // namespace

int main(int argc, char** argv)
{
    // Headless unless a platform is asked for (xcb on a display measures
    // what a user on a desktop waits for).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], "--start-in") == 0)
        return startIn(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatio("window shown", g_shown, "; target <= 1");
    printRatio("start done", g_ready, "");
    return 0;
}
