/*
 * Checks AppPaths::fromEnvironment against a table of program folders and environment settings.
 * Each case sets TAVRIN_PROGRAM_DIR, XDG_STATE_HOME and XDG_CACHE_HOME through ScopedVariable,
 * which restores the earlier values when the case ends. The cases cover a package install, unset
 * or relative XDG folders, a portable folder, a folder only named like /usr, and an override.
 */
#include "base/AppPaths.h"

#include <QByteArray>
#include <QDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Sets an environment variable for one scope and restores it afterwards.
class ScopedVariable
{
public:
    // The earlier value is saved only if the variable was set; std::nullopt unsets the variable
    // for the scope.
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_saved = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable()
    {
        // Restores the earlier value, or unsets a variable that was unset before.
        if (m_saved)
            qputenv(m_name, *m_saved);
        else
            qunsetenv(m_name);
    }
    // Copying is deleted so that two destructors never restore the same variable.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_saved;
};

TEST(AppPathsTest, aProgramUnderUsrReadsEtcAndWritesIntoTheUsersFolders)
{
    const QString home = QDir::homePath();
    // Columns in order: description, folder of the executable, the three environment values
    // (std::nullopt means unset), and the three expected paths.
    const struct
    {
        const char* what;
        QString executableDir;
        std::optional<QByteArray> programDirOverride;
        std::optional<QByteArray> stateHome;
        std::optional<QByteArray> cacheHome;
        QString konfigIni;
        QString logDir;
        QString tempDir;
    } cases[] = {
        {"installed by the package", u"/usr/lib/tavrinsms"_s, std::nullopt, "/x/state", "/x/cache",
         u"/etc/tavrinsms/konfig.ini"_s, u"/x/state/Tavrin/log"_s, u"/x/cache/Tavrin/temp"_s},
        {"XDG folders unset or relative", u"/usr/bin"_s, std::nullopt, std::nullopt, "relative/cache",
         u"/etc/tavrinsms/konfig.ini"_s, home + u"/.local/state/Tavrin/log"_s, home + u"/.cache/Tavrin/temp"_s},
        {"portable folder", u"/opt/sendora"_s, std::nullopt, "/x/state", "/x/cache", u"/opt/sendora/konfig.ini"_s,
         u"/opt/sendora/log"_s, u"/opt/sendora/temp"_s},
        {"a folder merely named like /usr", u"/usr-local/sendora"_s, std::nullopt, std::nullopt, std::nullopt,
         u"/usr-local/sendora/konfig.ini"_s, u"/usr-local/sendora/log"_s, u"/usr-local/sendora/temp"_s},
        {"program folder overridden", u"/usr/lib/tavrinsms"_s, "/srv/probe", "/x/state", "/x/cache",
         u"/srv/probe/konfig.ini"_s, u"/srv/probe/log"_s, u"/srv/probe/temp"_s},
    };
    for (const auto& c : cases) {
        // These objects are destroyed at the end of each iteration, so each case starts from the
        // test's original environment.
        const ScopedVariable programDir("TAVRIN_PROGRAM_DIR", c.programDirOverride);
        const ScopedVariable state("XDG_STATE_HOME", c.stateHome);
        const ScopedVariable cache("XDG_CACHE_HOME", c.cacheHome);
        const AppPaths paths = AppPaths::fromEnvironment(c.executableDir);
        EXPECT_EQ(paths.konfigIniPath(), c.konfigIni) << c.what;
        EXPECT_EQ(paths.logDir(), c.logDir) << c.what;
        EXPECT_EQ(paths.tempDir(), c.tempDir) << c.what;
        // In every case, the log folder's parents count as the program's exactly when the install
        // is package managed.
        EXPECT_EQ(paths.logParentsAreOurs(), paths.packageManaged) << c.what;
    }
}

} // namespace
