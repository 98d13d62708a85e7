/*
 * Checks NotifierMotion, the timer-driven state of a popup notice, without any window. show()
 * places the notice for a screen size, and each step() call stands for one tick of the step timer,
 * so the tests read opacity, geometry and the timer interval after each step. A notice enters by
 * fading or by sliding from an edge, holds for the wait interval, then leaves the same way. The
 * pointer, clicks and drags in the caption strip change that course, and setters refuse values
 * that do not fit the other settings.
 */
#include "notify/NotifierMotion.h"

#include <QList>

#include <gtest/gtest.h>

using Notifier::ClickLocation;
using Notifier::ShowEffect;
using Notifier::ShowPosition;

namespace {

// All geometry is checked against a 1600 by 1200 screen, with the notice placed in a corner of it.
const QSize kScreen(1600, 1200);
// Every text part is 13 pixels high, which makes the program's notice 103 pixels tall.
const NotifierTextHeights kThirteen {13, 13, 13};

// The popup as the program sets it up for its reminders.
NotifierMotion programMotion()
{
    NotifierMotion motion;
    motion.setShowEffect(ShowEffect::BottomTop);
    motion.setIndentFromScreenEdge(false);
    motion.setWaitInterval(5000);
    motion.setFadeInterval(70);
    motion.setTransparency(150);
    motion.setCaptionShown(true);
    motion.setDisplayedLines(4);
    return motion;
}

void show(NotifierMotion& motion, bool footer = false)
{
    // The height comes from heightFor with the same text heights and footer flag, so show() and
    // the expected heights agree.
    motion.show(kThirteen, footer, motion.heightFor(kThirteen, footer), kScreen);
}

// Steps until the notice is fully in (the step timer switches to the wait
// interval); returns how many steps that took.
int stepsToEnter(NotifierMotion& motion)
{
    int steps = 0;
    // The wait interval becomes the step interval only once the notice is fully in, and the cap of
    // 1000 ends the loop if that never happens. With equal wait and fade intervals the loop
    // returns 0 at once, so that test steps by hand.
    while (motion.stepInterval() != motion.waitInterval() && steps < 1000) {
        motion.step();
        ++steps;
    }
    return steps;
}

TEST(NotifierMotion, aFadingNoticeEntersInTenStepsHoldsAndLeavesInEleven)
{
    NotifierMotion motion; // the defaults: fade, 2000 ms hold, 75 ms steps
    show(motion);
    EXPECT_TRUE(motion.visible());
    EXPECT_TRUE(motion.showing());
    EXPECT_EQ(motion.opacity(), NotifierMotion::kIdleOpacity);
    EXPECT_EQ(motion.stepInterval(), 75);

    QList<int> entering;
    for (int i = 0; i < 10; ++i) {
        motion.step();
        entering << motion.opacity();
    }
    // Opacity rises by 20 per step, and the tenth step is clamped to 255.
    EXPECT_EQ(entering, (QList<int> {70, 90, 110, 130, 150, 170, 190, 210, 230, 255}));
    EXPECT_EQ(motion.stepInterval(), 2000) << "holding";
    EXPECT_TRUE(motion.showing());

    motion.step(); // the hold is over
    EXPECT_FALSE(motion.showing());
    EXPECT_EQ(motion.stepInterval(), 75);
    QList<int> leaving;
    while (motion.visible()) {
        motion.step();
        leaving << motion.opacity();
    }
    // Falling by 20 per step, the fade reaches 55 after ten steps; the eleventh ends it, hides the
    // notice and resets its opacity.
    EXPECT_EQ(leaving.size(), 11);
    EXPECT_EQ(leaving.first(), 235);
    EXPECT_EQ(leaving.at(9), 55);
    EXPECT_EQ(motion.opacity(), NotifierMotion::kIdleOpacity) << "reset";
    EXPECT_FALSE(motion.stepTimerActive());
    EXPECT_EQ(motion.geometry().height(), NotifierMotion::kIdleHeight);
}

TEST(NotifierMotion, theProgramsNoticeIs103PixelsHighAndRisesInTwentyOneSteps)
{
    NotifierMotion motion = programMotion();
    // The title's 13 plus 20, four displayed lines of 13, then 10 and 8 give 103.
    EXPECT_EQ(motion.heightFor(kThirteen, false), 13 + 20 + 52 + 10 + 8);
    EXPECT_EQ(motion.heightFor(kThirteen, true), 103 + 13 + 10) << "a footer adds its height and 10";
    // The fade interval set after creation reaches the step timer only at
    // its next change: the first notice rises at the default 75 ms.
    EXPECT_EQ(motion.stepInterval(), 75);

    show(motion);
    // The notice is 329 pixels wide and sits at the right edge because BottomRight is the default
    // position; it starts just below the screen.
    EXPECT_EQ(motion.geometry(), QRect(1600 - 329, 1200, 329, 103)) << "starts below the bottom edge";
    EXPECT_EQ(motion.opacity(), 255);
    // Rising 5 pixels a step, 103 pixels take 21 steps.
    EXPECT_EQ(stepsToEnter(motion), 21);
    EXPECT_EQ(motion.geometry().top(), 1200 - 103) << "put exactly on its place";

    motion.step(); // the hold ends: it sinks back 5 px a step
    EXPECT_FALSE(motion.showing());
    EXPECT_EQ(motion.stepInterval(), 70);
    int steps = 0;
    while (motion.visible()) {
        motion.step();
        ++steps;
    }
    // Sinking 5 pixels a step again takes 21 steps until the notice is gone.
    EXPECT_EQ(steps, 21);
    EXPECT_EQ(motion.stepInterval(), 70) << "from now on at the program's interval";
}

TEST(NotifierMotion, everySlidingEffectEntersFromItsEdgeAndLeavesThroughIt)
{
    struct Case
    {
        ShowEffect effect;
        ShowPosition position;
        QPoint start;
        QPoint place;
    };
    const int w = NotifierMotion::kWidth;
    // The program's notice height without a footer.
    const int h = 103;
    // Each effect starts just outside its edge, a full width or height away from its place, in a
    // corner that the edge can reach.
    const Case cases[] = {
        {ShowEffect::LeftRight, ShowPosition::BottomLeft, {-w, 1200 - h}, {0, 1200 - h}},
        {ShowEffect::BottomTop, ShowPosition::BottomLeft, {0, 1200}, {0, 1200 - h}},
        {ShowEffect::RightLeft, ShowPosition::TopRight, {1600, 0}, {1600 - w, 0}},
        {ShowEffect::TopBottom, ShowPosition::TopRight, {1600 - w, -h}, {1600 - w, 0}},
    };
    for (const Case& c : cases) {
        NotifierMotion motion = programMotion();
        motion.setShowEffect(c.effect);
        ASSERT_TRUE(motion.setShowPosition(c.position));
        show(motion);
        EXPECT_EQ(motion.geometry().topLeft(), c.start) << int(c.effect);
        stepsToEnter(motion);
        EXPECT_EQ(motion.geometry().topLeft(), c.place) << int(c.effect);
        motion.step();
        int steps = 0;
        while (motion.visible() && steps < 1000) {
            motion.step();
            ++steps;
        }
        EXPECT_FALSE(motion.visible()) << int(c.effect);
        // More than one step shows that the exit slides rather than jumps.
        EXPECT_GT(steps, 1) << int(c.effect);
    }
}

// When the hold is as long as one fade step, the step that completes the entrance already ends the
// hold.
TEST(NotifierMotion, equalWaitAndFadeIntervalsLeaveAsSoonAsTheNoticeIsIn)
{
    NotifierMotion motion;
    motion.setWaitInterval(75);
    show(motion);
    // Nine steps reach 230, so the notice is still entering.
    for (int i = 0; i < 9; ++i)
        motion.step();
    EXPECT_TRUE(motion.showing());
    motion.step(); // fully in, and the "hold" is already over
    EXPECT_EQ(motion.opacity(), 255);
    EXPECT_FALSE(motion.showing());
    motion.step();
    EXPECT_EQ(motion.opacity(), 235);
}

TEST(NotifierMotion, aNoticeWithoutEffectStandsForOneWaitAtItsTransparency)
{
    NotifierMotion motion;
    motion.setShowEffect(ShowEffect::None);
    motion.setTransparency(180);
    motion.setIndentFromScreenEdge(true);
    show(motion);
    EXPECT_EQ(motion.opacity(), 180);
    // The indent keeps 100 pixels from both edges of the bottom-right corner.
    EXPECT_EQ(motion.geometry().topLeft(), QPoint(1600 - 329 - 100, 1200 - motion.geometry().height() - 100))
        << "100 px from the edges";
    // Without an effect, the first step starts the hold and the second hides the notice.
    motion.step();
    EXPECT_EQ(motion.stepInterval(), 2000);
    EXPECT_TRUE(motion.visible());
    motion.step();
    EXPECT_FALSE(motion.visible());
}

TEST(NotifierMotion, settingsThatDoNotFitAreRefused)
{
    NotifierMotion motion = programMotion();
    // A refused setting leaves the previous value in place, as the checks below show.
    EXPECT_FALSE(motion.setShowPosition(ShowPosition::TopLeft)) << "rising from below fits no top corner";
    EXPECT_EQ(motion.showPosition(), ShowPosition::BottomRight);
    EXPECT_TRUE(motion.setShowPosition(ShowPosition::BottomLeft));
    EXPECT_FALSE(motion.setWaitInterval(-1));
    EXPECT_FALSE(motion.setFadeInterval(-5));
    EXPECT_FALSE(motion.setTransparency(256));
    EXPECT_EQ(motion.waitInterval(), 5000);
    EXPECT_EQ(motion.transparency(), 150);

    motion.setIndentFromScreenEdge(true);
    // Turning on the indent switches a sliding effect to Fade.
    EXPECT_EQ(motion.showEffect(), ShowEffect::Fade) << "a sliding notice cannot keep a distance from the edge";
    EXPECT_TRUE(motion.setShowPosition(ShowPosition::TopLeft)) << "fading fits every corner";
}

TEST(NotifierMotion, thePointerHoldsTheNoticeAndLeavingSendsItAway)
{
    NotifierMotion motion = programMotion();
    show(motion);
    for (int i = 0; i < 5; ++i)
        motion.step();
    // Entering mid-rise puts the notice on its place at once and swaps the step timer for the
    // hover timer.
    motion.pointerEntered();
    EXPECT_TRUE(motion.hovered());
    EXPECT_EQ(motion.geometry().top(), 1200 - 103) << "put on its place at once";
    EXPECT_FALSE(motion.stepTimerActive());
    EXPECT_TRUE(motion.hoverTimerActive());
    EXPECT_FALSE(motion.showing());

    // Leaving skips the hold and starts the exit at the program's 70 ms interval.
    motion.pointerLeft();
    EXPECT_FALSE(motion.hovered());
    EXPECT_TRUE(motion.stepTimerActive());
    EXPECT_EQ(motion.stepInterval(), 70);
    EXPECT_FALSE(motion.hoverTimerActive());
    motion.step();
    EXPECT_EQ(motion.geometry().top(), 1200 - 103 + 5) << "leaving with no further hold";
}

TEST(NotifierMotion, aClickReportsWhereItLandedAndNothingInTheCaptionStrip)
{
    NotifierMotion motion = programMotion();
    show(motion, true);
    const int w = NotifierMotion::kWidth;
    const int h = motion.geometry().height();
    struct Case
    {
        QPoint point;
        std::optional<ClickLocation> location;
    };
    // Rows 0 to 7 form the caption strip and report no location. Around the close button at the
    // right, rows 8 to 20 are ignored and rows 21 to 24 report None. The title spans rows 19 to
    // 31, clicks reach the body from row 33, and a point 2 pixels from the left edge reports None.
    const Case cases[] = {
        {{w - 10, 0}, std::nullopt},
        {{w - 10, 7}, std::nullopt}, // the close button's top row lies in the strip
        {{50, 3}, std::nullopt},
        {{w - 10, 8}, ClickLocation::Ignore},
        {{w - 10, 20}, ClickLocation::Ignore},
        {{w - 30, 14}, ClickLocation::Ignore},
        {{w - 10, 21}, ClickLocation::None},
        {{w - 10, 24}, ClickLocation::None},
        {{50, 19}, ClickLocation::Title},
        {{50, 31}, ClickLocation::Title},
        {{50, 33}, ClickLocation::Body}, // the body as a click sees it starts under the title
        {{50, 84}, ClickLocation::Body},
        {{50, h - 12}, ClickLocation::Footer},
        {{2, 50}, ClickLocation::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(motion.clickLocation(c.point), c.location) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(motion.closeButtonArea(), QRect(w - 19, 7, 18, 18));
    // The body is drawn from 41, which is 13 + 20 + 8, lower than where body clicks begin.
    EXPECT_EQ(motion.bodyArea().top(), 13 + 20 + 8) << "drawn below the strip";
    // The footer separator runs 15 pixels in from each side, 28 pixels above the bottom.
    EXPECT_EQ(motion.footerSeparator(), QLine(15, h - 28, w - 15, h - 28));
}

TEST(NotifierMotion, aPressInTheStripDragsAFadingNoticeAndAReleaseSendsItAway)
{
    NotifierMotion motion;
    motion.setCaptionShown(true);
    show(motion);
    motion.pointerEntered();
    // A press in the strip of a hovered fading notice starts a drag.
    EXPECT_EQ(motion.press({100, 4}), NotifierMotion::Press::Drag);
    EXPECT_TRUE(motion.dragging());
    motion.dragTo({200, 300});
    EXPECT_EQ(motion.geometry().topLeft(), QPoint(200, 300));
    // Releasing a drag reports no click and restarts the step timer.
    EXPECT_EQ(motion.release({100, 4}), std::nullopt);
    EXPECT_FALSE(motion.dragging());
    EXPECT_TRUE(motion.stepTimerActive());
    EXPECT_EQ(motion.press({100, 40}), NotifierMotion::Press::Normal);
    EXPECT_EQ(motion.release({100, 40}), ClickLocation::Body);
    motion.step();
    // A body click starts the exit, so the next step fades from 255 to 235.
    EXPECT_EQ(motion.opacity(), 235) << "a click starts the exit";

    NotifierMotion rising = programMotion();
    show(rising);
    EXPECT_EQ(rising.press({100, 4}), NotifierMotion::Press::Normal) << "before a first reset";
}

TEST(NotifierMotion, aNewNoticeDuringTheHoldRestartsTheEntranceAtTheWaitInterval)
{
    NotifierMotion motion = programMotion();
    show(motion);
    stepsToEnter(motion);
    // Showing again during the hold moves the notice back below the screen, but the timer keeps
    // the 5000 ms wait, so the first new rising step comes one wait later.
    show(motion);
    EXPECT_EQ(motion.geometry().top(), 1200);
    EXPECT_EQ(motion.stepInterval(), 5000) << "the step timer keeps its interval";
    motion.step();
    EXPECT_EQ(motion.geometry().top(), 1195);
}

TEST(NotifierMotion, aFadeResumedFromAnUnevenOpacityStillReachesTheHold)
{
    NotifierMotion motion;
    show(motion);
    stepsToEnter(motion);
    motion.step(); // the hold is over
    motion.step(); // 235
    motion.step(); // 215
    show(motion);  // shown again while fading out
    EXPECT_EQ(motion.opacity(), 215);
    motion.step();
    motion.step();
    // 215 does not lie on the entering values of 70 plus multiples of 20, yet 235 and then the
    // clamp to 255 still reach full opacity and start the hold.
    EXPECT_EQ(motion.opacity(), 255);
    EXPECT_EQ(motion.stepInterval(), 2000) << "holding";
}

} // namespace
