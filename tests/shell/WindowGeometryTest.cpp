/*
 * Checks the main window's size and place across runs. A first start opens at the minimum size,
 * centred on its screen, and its inner views grow when the window grows. Geometry stored on close
 * comes back on the next run, maximised state included. Stored text that cannot be read, or that
 * places the window off every screen, falls back to the first-start placement. Each test builds a
 * MainWindowFixture and starts the form; the second test calls restart on the same fixture, so the
 * settings written by close are read again.
 */
#include "shell/WindowGeometry.h"

#include "common/ChildLookup.h"
#include "contacts/widgets/ContactTreeView.h"
#include "contacts/widgets/RecipientListView.h"
#include "messaging/widgets/LimitedTextEdit.h"
#include "settings/SettingsKeys.h"
#include "shell/AddressBookController.h"
#include "shell/MainWindowFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;
using SettingsKeys::kMainWindowGeometry;

namespace {

// Whether the window stands in the middle of its screen, as a new one does;
// its frame, unknown before it shows, may shift it by its own width.
bool centred(const QWidget& window)
{
    // The offset between the window's centre and the centre of the screen's available area; for
    // example, a window centred at (700, 420) on an area centred at (700, 400) gives (0, 20).
    const QPoint offset = window.geometry().center() - window.screen()->availableGeometry().center();
    // The frame's extra width is the tolerance: with an offset of (0, 20) and a frame adding 16
    // pixels, abs(20) <= 16 fails, so the window does not count as centred.
    const int frame = window.frameGeometry().width() - window.width();
    return std::abs(offset.x()) <= frame && std::abs(offset.y()) <= frame;
}

// The parts that take the room a larger window gives.
struct Widths
{
    int tree;
    int list;
    int message;
    int transfer;
    // Heights are read only from the tree and the message editor, the two parts the first test
    // expects to gain height.
    int treeHeight;
    int messageHeight;
};

// Measures the widgets as they are now, so it must be called again after a resize has taken
// effect; messageEdit and addButton are found by object name in the form.
Widths widthsOf(MainWindow& form)
{
    const QWidget* tree = form.addressBook()->contactTreeView();
    const QWidget* list = form.addressBook()->recipientListView();
    const QWidget* message = child<LimitedTextEdit>(form, u"messageEdit"_s);
    const QWidget* transfer = child<QToolButton>(form, u"addButton"_s);
    return {tree->width(), list->width(), message->width(), transfer->width(), tree->height(), message->height()};
}

} // namespace

TEST(WindowGeometry, firstStartShowsTheSmallestSizeCentredAndTheWindowGrowsFromThere)
{
    MainWindowFixture f;
    MainWindow& form = f.start();
    const QSize smallest = form.minimumSize();
    EXPECT_EQ(form.size(), smallest);
    EXPECT_TRUE(centred(form)) << "placed as before, in the middle of the screen";
    // A maximum of QWIDGETSIZE_MAX in both directions means no upper bound; together with the
    // maximise hint, the user can enlarge the window freely.
    EXPECT_EQ(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    const Widths before = widthsOf(form);
    form.resize(smallest + QSize(240, 160));
    // The resize reaches the window asynchronously, so the test waits until the size has really
    // changed before measuring; if the wait times out, the ASSERT stops the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.size() == smallest + QSize(240, 160); }));
    const Widths after = widthsOf(form);
    EXPECT_GT(after.tree, before.tree);
    EXPECT_GT(after.list, before.list);
    EXPECT_GT(after.message, before.message);
    // The 240 extra pixels of width go to the tree, the list and the message editor, not to the
    // transfer button found as addButton.
    EXPECT_EQ(after.transfer, before.transfer) << "the transfer buttons keep their width";
    EXPECT_GT(after.treeHeight, before.treeHeight);
    EXPECT_GT(after.messageHeight, before.messageHeight);

    // A request 100 pixels below the minimum in each direction is clamped, so the size stays at
    // smallest.
    form.resize(smallest - QSize(100, 100));
    EXPECT_EQ(form.size(), smallest) << "never smaller than the first start's size";
}

TEST(WindowGeometry, sizePlaceAndMaximisedStateComeBackInTheNextRun)
{
    // Each case grows and shifts the first window. The maximised case then also maximises it, so
    // the restored normal geometry must still be the one set before maximising.
    const struct
    {
        const char* name;
        QSize grow;
        QPoint shift;
        bool maximised;
    } cases[] = {
        {"grown and moved", {30, 20}, {-12, 9}, false},
        {"maximised", {10, 10}, {0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case keeps one case's stored geometry out of the next.
        MainWindowFixture f;
        MainWindow& first = f.start();
        const QRect wanted(first.pos() + c.shift, first.size() + c.grow);
        first.setGeometry(wanted);
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.geometry() == wanted; }));
        if (c.maximised) {
            first.showMaximized();
            ASSERT_TRUE(QTest::qWaitFor([&] { return first.isMaximized(); }));
        }
        // close must succeed, because closing is what writes kMainWindowGeometry into the
        // fixture's settings.
        ASSERT_TRUE(first.close());
        EXPECT_FALSE(f.settings.value(kMainWindowGeometry).isEmpty()) << "stored when the window closed";

        // restart opens a new window on the same settings, so the second window reads what the
        // first one stored.
        MainWindow& second = f.restart();
        EXPECT_EQ(second.isMaximized(), c.maximised);
        EXPECT_EQ(second.normalGeometry(), wanted) << "the size and place before maximising";
    }
}

TEST(WindowGeometry, unreadableOrLostGeometryStartsAtTheDefaultSizeCentred)
{
    // A window that sat on a screen no longer attached, far right of this one.
    QWidget lost;
    // Placing the window 2000 pixels beyond the primary screen's right edge gives a geometry that
    // no attached screen contains; saved then turns it into stored text.
    lost.setGeometry(QGuiApplication::primaryScreen()->geometry().right() + 2000, 100, 900, 700);
    const QString lostGeometry = WindowGeometry::saved(lost);

    // Four stored texts that must not be applied: text that is not Base64, valid Base64 of
    // unrelated bytes, the first 12 characters of a real saved value, and a complete value for a
    // place off every screen.
    const struct
    {
        const char* name;
        QString stored;
    } cases[] = {
        {"not Base64", u"%%% kein Fenster %%%"_s},
        {"Base64 of something else", QString::fromLatin1(QByteArray("Fenstergröße 800x600").toBase64())},
        {"cut short", lostGeometry.left(12)},
        {"on no screen", lostGeometry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowFixture f;
        // The settings are written before start, so the window reads them as it opens.
        ASSERT_TRUE(f.settings.setValue(kMainWindowGeometry, c.stored));
        MainWindow& form = f.start();
        EXPECT_EQ(form.size(), form.minimumSize());
        EXPECT_TRUE(centred(form));
        EXPECT_FALSE(form.isMaximized());
    }
}
