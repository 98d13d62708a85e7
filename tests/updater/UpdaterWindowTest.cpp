/*
 * Tests UpdaterWindow over a real UpdateSequence and RecordingPrompts. It checks the caption,
 * group title, cancel button and fixed size, and that the sequence's timer starts only once the
 * window is shown. Cancel, Escape, Enter and Return must close the window before anything is
 * installed. A finished sequence must close the window by itself. An installation error must reach
 * the prompts while the window stays open. Timing {1h, 1h} keeps the sequence waiting for the
 * whole test, while {1ms, 1ms} lets it run to the end.
 */
#include "updater/widgets/UpdaterWindow.h"

#include "common/RecordingPrompts.h"
#include "updater/UpdateSequence.h"
#include "updater/UpdaterFixtures.h"
#include "updater/widgets/FlatButton.h"

#include <QFile>
#include <QGroupBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace {

constexpr int kPatience = 20000; // ms: a generous bound for a busy machine, not a speed test

// A window over a sequence of its own, with a package waiting in temp.
struct Updater
{
    ProgramFolder folder;
    RecordingStarter starter;
    RecordingPrompts prompts;
    // Constructed in the Updater constructor from folder, starter and the machine settings. Those
    // members are declared above it, so they already exist at that point.
    UpdateSequence sequence;
    // Declared after sequence because the window takes it by reference.
    UpdaterWindow window {sequence, prompts};
    QSignalSpy finished {&window, &QDialog::finished};

    // The timing decides whether the sequence stays put during the test or runs through quickly.
    explicit Updater(UpdateSequence::Timing timing)
        : sequence(folder.path(), {QStringLiteral(" update"), {}, {}, {}}, folder.machine, starter, timing)
    {
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a constructor.
        EXPECT_TRUE(folder.addPackage(QStringLiteral("help.zip"), TestZip().file(QStringLiteral("help.txt"), "x")));
    }

    bool showAndWait()
    {
        window.show();
        // Waits until the window is really exposed. By then the sequence's timer is expected to be
        // running.
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

TEST(UpdaterWindow, showsCaptionGroupStatusAndAFixedSize)
{
    // One-hour steps, so the sequence cannot move during the test.
    Updater updater({1h, 1h});

    EXPECT_EQ(updater.window.windowTitle(), QStringLiteral("Tavrin GmbH - Update"));
    EXPECT_EQ(updater.window.statusText(), QStringLiteral("Updatestatus"));
    const auto* group = updater.window.findChild<QGroupBox*>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->title(), QStringLiteral("Updatefortschritt"));
    EXPECT_EQ(updater.window.cancelButton()->text(), QStringLiteral("Abbrechen"));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(updater.window.minimumSize(), updater.window.maximumSize());
    const Qt::WindowFlags flags = updater.window.windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Nothing runs before the window is shown.
    EXPECT_FALSE(updater.sequence.timerRunning());
}

TEST(UpdaterWindow, cancelEnterAndEscapeCloseItBeforeAnythingIsInstalled)
{
    // Each row closes the window in its own way. All four must end it the same way: hidden,
    // finished once, timer stopped, package untouched.
    const struct
    {
        const char* label;
        std::function<void(UpdaterWindow&)> close;
    } cases[] = {
        {"click", [](UpdaterWindow& window) { QTest::mouseClick(window.cancelButton(), Qt::LeftButton); }},
        {"Escape", [](UpdaterWindow& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"Enter", [](UpdaterWindow& window) { QTest::keyClick(&window, Qt::Key_Enter); }},
        {"Return", [](UpdaterWindow& window) { QTest::keyClick(&window, Qt::Key_Return); }},
    };
    for (const auto& c : cases) {
        // A new Updater for each row, so a window closed by one row does not carry over to the
        // next.
        Updater updater({1h, 1h});
        ASSERT_TRUE(updater.showAndWait()) << c.label;
        ASSERT_TRUE(updater.sequence.timerRunning()) << c.label;

        c.close(updater.window);

        EXPECT_FALSE(updater.window.isVisible()) << c.label;
        EXPECT_EQ(updater.finished.count(), 1) << c.label;
        EXPECT_FALSE(updater.sequence.timerRunning()) << c.label;
        // The package still sitting in temp proves nothing was unpacked.
        EXPECT_TRUE(QFile::exists(updater.folder.package(QStringLiteral("help.zip")))) << c.label;
        EXPECT_TRUE(updater.starter.started.isEmpty()) << c.label;
    }
}

TEST(UpdaterWindow, closesItselfOnceTheProductsAreStartedAgain)
{
    // Millisecond steps let the sequence install and restart without any input.
    Updater updater({1ms, 1ms});
    ASSERT_TRUE(updater.showAndWait());

    ASSERT_TRUE(QTest::qWaitFor([&] { return updater.finished.count() > 0; }, kPatience));

    EXPECT_FALSE(updater.window.isVisible());
    // The last status stays on display after the window has closed.
    EXPECT_EQ(updater.window.statusText(), QStringLiteral("Applikation ist beendet"));
    EXPECT_TRUE(QFile::exists(updater.folder.file(QStringLiteral("help.txt"))));
    EXPECT_EQ(updater.starter.started.size(), 1);
    EXPECT_TRUE(updater.prompts.errors.isEmpty());
}

TEST(UpdaterWindow, installationErrorIsShownAndTheWindowStays)
{
    Updater updater({1ms, 1ms});
    // A directory standing where help.txt must be written makes the installation fail.
    ASSERT_TRUE(QDir().mkpath(updater.folder.file(QStringLiteral("help.txt/in-use"))));
    ASSERT_TRUE(updater.showAndWait());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !updater.prompts.errors.isEmpty(); }, kPatience));

    // Exactly one error prompt, so the failure is reported once and not again on later ticks.
    EXPECT_EQ(updater.prompts.errors.size(), 1);
    EXPECT_TRUE(updater.prompts.errors.first().contains(QStringLiteral(" kann nicht geschrieben werden: ")));
    EXPECT_TRUE(updater.window.isVisible());
    EXPECT_EQ(updater.window.statusText(), QStringLiteral("Applikation ist beendet"));
    EXPECT_FALSE(updater.sequence.timerRunning());
    EXPECT_TRUE(updater.starter.started.isEmpty());
    EXPECT_EQ(updater.finished.count(), 0);
}
