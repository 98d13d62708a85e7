/*
 * Tests the notice popup as the program sets it up: a bottom-to-top effect, fade interval 70,
 * caption shown and four displayed lines, with every message collected into a list. The tests
 * check that showing a notice never takes the keyboard focus. They check that only the first four
 * CRLF-separated lines are drawn and given to screen readers, and how the popup rises into the
 * bottom right corner of the anchor window's screen. They also check which clicks are reported
 * from which place, and how refused settings and unsupported calls end up as recorded messages.
 */
#include "notify/widgets/NotifierPopup.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Notifier::ClickLocation;

namespace {

// Six names, two more than the four displayed lines, so the cut-off can be seen.
const QString kSixNames = u"Anna\r\nBernd\r\nClara\r\nDora\r\nEmil\r\nFritz\r\n"_s;

// The popup as the program sets it up, with messages recorded.
struct ProgramPopup
{
    ProgramPopup()
    {
        popup.setShowEffect(Notifier::ShowEffect::BottomTop);
        popup.setFadeInterval(70);
        popup.setCaptionShown(true);
        popup.setDisplayedLines(4);
        // The shower records each message as "title: text", so the tests compare program.messages
        // with exact strings.
        popup.setMessageShower(
            [this](const QString& title, const QString& text) { messages << title + u": "_s + text; });
    }

    NotifierPopup popup;
    QStringList messages;
};

TEST(NotifierPopup, theNoticeShowsFourLinesOnTopWithoutTakingTheFocusAndReadsToScreenReaders)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    edit->setFocus();
    // The line edit must hold the focus before the popup appears, or the later check that the
    // focus stayed there proves nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; }));

    ProgramPopup program;
    NotifierPopup& popup = program.popup;
    // The anchor window decides whose screen geometry the popup uses, as the checks at the end of
    // this test compare.
    popup.setAnchorWindow(&window);
    popup.showNotice(u"Geburtstage / Jahrestage"_s, kSixNames);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.windowType(), Qt::ToolTip);
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(popup.testAttribute(Qt::WA_ShowWithoutActivating));
    // Pending events are processed so that any activation caused by the show has arrived before
    // the focus is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit) << "typing goes on where it was";
    EXPECT_FALSE(popup.isActiveWindow());

    // Only the first four of the six names appear, matching setDisplayedLines(4).
    EXPECT_EQ(popup.visibleLines(), (QStringList {u"Anna"_s, u"Bernd"_s, u"Clara"_s, u"Dora"_s}));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&popup);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
    EXPECT_EQ(accessible->text(QAccessible::Name), u"Geburtstage / Jahrestage"_s);
    // The description joins the visible lines with a plain LF rather than the CRLF of the input,
    // and leaves out the lines past the fourth.
    EXPECT_EQ(accessible->text(QAccessible::Description), u"Anna\nBernd\nClara\nDora"_s);

    // It rises on the anchor's screen into the bottom right corner.
    const QRect screen = window.screen()->geometry();
    // The right edge is flush with the screen: left = right + 1 - width, e.g. on a screen 1920
    // wide at x 0, right is 1919 and left is 1920 - kWidth.
    EXPECT_EQ(popup.geometry().left(), screen.right() + 1 - NotifierMotion::kWidth);
    // The popup starts just below the screen, its top one pixel past the screen's bottom row.
    EXPECT_EQ(popup.geometry().top(), screen.bottom() + 1);
    // The step timer switching to the wait interval marks the end of the rise, and only then is
    // the bottom edge compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.stepTimer().interval() == popup.motion().waitInterval(); }));
    EXPECT_EQ(popup.geometry().bottom(), screen.bottom());
}

TEST(NotifierPopup, linesBeyondTheRoomAreNotDrawnAndTheStripBodyAndBorderHaveTheirColours)
{
    ProgramPopup four;
    four.popup.showNotice(u"Geburtstage / Jahrestage"_s, u"Anna\r\nBernd\r\nClara\r\nDora\r\n"_s);
    ProgramPopup six;
    six.popup.showNotice(u"Geburtstage / Jahrestage"_s, kSixNames);
    const QImage fourImage = four.popup.grab().toImage();
    const QImage sixImage = six.popup.grab().toImage();
    // The grabbed image is exactly kWidth wide and as high as the motion geometry, so the pixel
    // coordinates below are in popup space.
    ASSERT_EQ(fourImage.size(), QSize(NotifierMotion::kWidth, four.popup.motion().geometry().height()));
    // Four and six names give the same image, so the fifth and sixth lines are not painted at all.
    EXPECT_EQ(fourImage, sixImage);

    ProgramPopup two;
    two.popup.showNotice(u"Geburtstage / Jahrestage"_s, u"Anna\r\nBernd\r\n"_s);
    EXPECT_NE(two.popup.grab().toImage(), fourImage) << "the drawn lines do show";

    // Pixel (40, 1) lies in the caption strip at the top, and pixel (0, 50) on the left border
    // column.
    const QColor strip = fourImage.pixelColor(40, 1);
    EXPECT_LT(strip.red(), strip.blue()) << "the blue caption strip";
    EXPECT_EQ(fourImage.pixelColor(0, 50), QColor(0x000084)) << "the scheme's border";
    // Each colour channel of a gradient pixel may be off by up to 4.
    const auto near = [](const QColor& drawn, const QColor& expected) {
        return qAbs(drawn.red() - expected.red()) <= 4 && qAbs(drawn.green() - expected.green()) <= 4
               && qAbs(drawn.blue() - expected.blue()) <= 4;
    };
    EXPECT_TRUE(near(fourImage.pixelColor(200, 8), QColor(0xDEEBFF))) << "the body gradient starts under the strip";
    // Three rows up from the bottom, the gradient should be near its end colour.
    EXPECT_TRUE(near(fourImage.pixelColor(200, fourImage.height() - 3), QColor(0xADC7EF))) << "and ends at the bottom";
}

TEST(NotifierPopup, aClickReportsItsPlaceAfterAPauseAndTheCloseButtonHidesTheNotice)
{
    ProgramPopup program;
    NotifierPopup& popup = program.popup;
    QSignalSpy clicks(&popup, &NotifierPopup::clicked);
    popup.showNotice(u"Geburtstage / Jahrestage"_s, u"Anna\r\n"_s);
    // The width is read once so the close button can be placed from the right edge.
    const int w = popup.width();

    // (100, 50) lies in the body, and the report is delayed, so right after the click nothing has
    // been counted yet.
    QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(clicks.size(), 0) << "reported after 80 ms";
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 1; }));
    // Argument 1 of the clicked signal carries the ClickLocation.
    EXPECT_EQ(clicks.first().at(1).value<ClickLocation>(), ClickLocation::Body);
    EXPECT_TRUE(popup.isVisible());

    // y = 3 lies inside the caption strip, and after 200 ms, well past the 80 ms delay, there is
    // still only one click.
    QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(w / 2, 3));
    QTest::qWait(200);
    EXPECT_EQ(clicks.size(), 1) << "the caption strip reports nothing";

    // Ten pixels from the right edge at y 14 hits the close button, which is reported as Ignore
    // and then hides the popup.
    QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(w - 10, 14));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 2; }));
    EXPECT_EQ(clicks.last().at(1).value<ClickLocation>(), ClickLocation::Ignore);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup.isVisible(); })) << "the close button hides it";

    popup.showNotice(u"Geburtstage / Jahrestage"_s, u"Anna\r\n"_s);
    EXPECT_TRUE(popup.isVisible());
    // dismiss hides the popup at once and puts the motion's opacity back to kIdleOpacity.
    popup.dismiss();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.motion().opacity(), NotifierMotion::kIdleOpacity);
}

TEST(NotifierPopup, refusedSettingsAndSeveralNoticesAreSaid)
{
    ProgramPopup program;
    // TopRight is refused with the bottom-to-top effect: an error message is recorded and the
    // position stays BottomRight.
    program.popup.setShowPosition(Notifier::ShowPosition::TopRight);
    // add only records a message about several notices and shows nothing.
    program.popup.add(u"Titel"_s, u"Text"_s);
    EXPECT_EQ(program.messages,
              (QStringList {u"Fehler: The selected ShowPosition is invalid for the current ShowEffect value"_s,
                            u"Not Implemented: Multiple messages not supported"_s}));
    EXPECT_EQ(program.popup.motion().showPosition(), Notifier::ShowPosition::BottomRight);
    EXPECT_FALSE(program.popup.isVisible());

    program.popup.setTitle(u"Titel"_s);
    // The message lines are joined with CRLF, with no trailing CRLF, and execute leaves the footer
    // empty.
    program.popup.setMessage({u"eins"_s, u"zwei"_s});
    program.popup.execute();
    EXPECT_EQ(program.popup.message(), u"eins\r\nzwei"_s);
    EXPECT_TRUE(program.popup.footer().isEmpty());
}

} // namespace
