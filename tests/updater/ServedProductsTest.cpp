/*
 * Tests two lookups over a fresh temporary folder per case. servedProgramRunning is expected to be
 * true only when a listed program file exists and a window lock of the matching class is held for
 * that folder. readInstallPath is expected to return the PATH text a product has in the
 * machine-wide settings, and an empty text otherwise.
 */
#include "updater/ServedProducts.h"

#include "base/WindowLock.h"
#include "settings/SettingsKeys.h"
#include "updater/UpdaterFixtures.h"

#include <gtest/gtest.h>

#include <optional>

TEST(ServedProducts, aProgramCountsAsRunningWhileItsFileIsThereAndItsWindowExists)
{
    // Each row names the files to create and at most one window class to hold. The last row pairs
    // a window with the wrong program file, so a window alone must not count. The library row
    // shows that the library's own window class counts as well.
    const struct
    {
        const char* label;
        QStringList files;
        const char16_t* heldWindow; // nullptr: none
        bool running;
    } cases[] = {
        {"nothing", {}, nullptr, false},
        {"client without window", {QStringLiteral("TavrinSMS")}, nullptr, false},
        {"client window", {QStringLiteral("TavrinSMS")}, u"TSMSForm", true},
        // The library's window class is not needed for the client to count.
        {"client window with the library beside it",
         {QStringLiteral("TavrinSMS"), QStringLiteral("TavrincomIE.so")},
         u"TSMSForm",
         true},
        {"sibling window", {QStringLiteral("OrbelSMS")}, u"OrbelForm", true},
        {"third sibling window", {QStringLiteral("qntrs")}, u"QNTRSForm", true},
        {"library window", {QStringLiteral("TavrincomIE.so")}, u"TavrincomIEForm", true},
        {"window without its program file", {QStringLiteral("MerioSMS")}, u"TSMSForm", false},
    };
    for (const auto& c : cases) {
        ProgramFolder folder;
        for (const QString& name : c.files)
            ASSERT_TRUE(folder.addFile(name)) << c.label;
        // Built only when the row holds a window, and it lives only until the end of this
        // iteration, so no lock reaches the next row.
        std::optional<WindowLock> window;
        if (c.heldWindow) {
            window.emplace(QString::fromUtf16(c.heldWindow), folder.path());
            ASSERT_TRUE(window->hold()) << c.label;
        }
        EXPECT_EQ(servedProgramRunning(folder.path()), c.running) << c.label;
    }
}

TEST(ServedProducts, installFolderComesFromTheMachineWideSettings)
{
    ProgramFolder folder;
    // Only the first product's PATH is written under kMachineRootKey. The second product's PATH is
    // a number, which must read as an empty QString, just like a key that is missing.
    ASSERT_TRUE(folder.machine.writeText(SettingsKeys::kMachineRootKey, u"PATH", QStringLiteral("/opt/tavrin")));
    ASSERT_TRUE(folder.machine.writeNumber(u"\\Software\\Tavrin\\OrbelSMS", u"PATH", 7)); // not a text

    EXPECT_EQ(readInstallPath(folder.machine, kServedProducts[0]), QStringLiteral("/opt/tavrin"));
    EXPECT_EQ(readInstallPath(folder.machine, kServedProducts[1]), QString());
    EXPECT_EQ(readInstallPath(folder.machine, kServedProducts[2]), QString());
    // Index 3 is the product without an installation folder, so nothing is looked up for it.
    EXPECT_EQ(readInstallPath(folder.machine, kServedProducts[3]), QString()); // has none
}
