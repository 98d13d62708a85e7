/*
 * Holds the popup's timing and geometry as plain state that the window reads after each call.
 * show() places the notice at a start place and switches the step timer on. Each step() tick then
 * runs the effect's fade or slide. arrived() uses the current step interval to tell the hold from
 * the exit, and reset() returns everything to idle. Pointer and press handlers stop and restart
 * the step and hover timers. The area methods give window-coordinate rectangles that both drawing
 * and clickLocation() use.
 */
#include "notify/NotifierMotion.h"

#include <algorithm>

using Notifier::ClickLocation;
using Notifier::ShowEffect;
using Notifier::ShowPosition;

namespace {

// The fade and slide steps per tick.
constexpr int kFadeStep = 20;
// Horizontal slides move 20 px per tick and vertical ones 5 px, so a notice 104 px high needs 21
// ticks to rise fully into place.
constexpr int kHorizontalStep = 20;
constexpr int kVerticalStep = 5;
// A fading notice counts as fully entered from this opacity on.
constexpr int kFadeEntered = 250;

// A rectangle from its left, top, right and bottom edges, the right and
// bottom ones lying just outside it.
QRect span(int left, int top, int right, int bottom)
{
    // For example, span(5, 10, 324, 26) gives x 5, y 10, width 319 and height 16, covering columns
    // 5 to 323.
    return {left, top, right - left, bottom - top};
}

} // namespace

bool NotifierMotion::setShowPosition(ShowPosition position)
{
    if (!Notifier::positionFits(m_effect, position))
        return false;
    m_position = position;
    return true;
}

void NotifierMotion::setIndentFromScreenEdge(bool indent)
{
    // Only switching the indent on changes the effect; switching it off leaves a Fade that
    // replaced a slide as it is.
    m_screenOffset = indent ? kScreenIndent : 0;
    if (indent && Notifier::isSliding(m_effect))
        m_effect = ShowEffect::Fade;
}

bool NotifierMotion::setWaitInterval(int ms)
{
    if (ms < 0)
        return false;
    m_waitInterval = ms;
    return true;
}

bool NotifierMotion::setFadeInterval(int ms)
{
    if (ms < 0)
        return false;
    m_fadeInterval = ms;
    return true;
}

bool NotifierMotion::setTransparency(int opacity)
{
    if (opacity < 0 || opacity > kFullOpacity)
        return false;
    m_transparency = opacity;
    return true;
}

bool NotifierMotion::setDisplayedLines(int lines)
{
    if (lines < 0)
        return false;
    m_displayedLines = lines;
    return true;
}

int NotifierMotion::heightFor(const NotifierTextHeights& heights, bool hasFooter) const
{
    int height = heights.title + 20 + heights.body * m_displayedLines + 10;
    if (hasFooter)
        height += heights.footer + 10;
    return height + captionHeight();
}

QPoint NotifierMotion::startPlace(QSize window) const
{
    const int w = window.width();
    const int h = window.height();
    const int sw = m_screen.width();
    const int sh = m_screen.height();
    const int o = m_screenOffset;
    // A fitting slide starts just beyond the edge it enters from: BottomTop at BottomRight on a
    // 1920×1080 screen with a 329×104 window starts at (1591, 1080).
    if (placedBySliding()) {
        switch (m_position) {
        case ShowPosition::TopLeft:
            return m_effect == ShowEffect::LeftRight ? QPoint(-w, 0) : QPoint(0, -h);
        case ShowPosition::BottomLeft:
            return m_effect == ShowEffect::LeftRight ? QPoint(-w, sh - h) : QPoint(0, sh);
        case ShowPosition::BottomRight:
            return m_effect == ShowEffect::BottomTop ? QPoint(sw - w, sh) : QPoint(sw, sh - h);
        case ShowPosition::TopRight:
            return m_effect == ShowEffect::RightLeft ? QPoint(sw, 0) : QPoint(sw - w, -h);
        }
    }
    // Fading, no-effect and non-fitting sliding notices start on their final place; with the
    // indent the same window goes to (1920-329-100, 1080-104-100) = (1491, 876).
    switch (m_position) {
    case ShowPosition::TopLeft:
        return {o, o};
    case ShowPosition::BottomLeft:
        return {o, sh - h - o};
    case ShowPosition::BottomRight:
        return {sw - w - o, sh - h - o};
    case ShowPosition::TopRight:
        return {sw - w - o, o};
    }
    // Reached only by a value outside the four positions.
    return {o, o};
}

bool NotifierMotion::placedBySliding() const
{
    // A sliding effect that does not fit its corner (the effect is taken
    // without a test) appears in the corner as a fading notice would.
    return Notifier::isSliding(m_effect) && Notifier::positionFits(m_effect, m_position);
}

void NotifierMotion::show(const NotifierTextHeights& heights, bool hasFooter, int height, QSize screen)
{
    m_heights = heights;
    m_hasFooter = hasFooter;
    m_screen = screen;
    const QSize window(kWidth, height);
    // Fade leaves the opacity as it is, so a notice shown while fading out rises from its current
    // opacity and not from idle.
    m_geometry = QRect(startPlace(window), window);
    if (Notifier::isSliding(m_effect))
        m_opacity = kFullOpacity;
    else if (m_effect == ShowEffect::None)
        m_opacity = m_transparency;
    m_showing = true;
    m_stepTimerActive = true;
    m_visible = true;
}

void NotifierMotion::step()
{
    switch (m_effect) {
    case ShowEffect::None:
        // The first tick comes at the fade interval: it shows the notice at m_transparency and
        // switches to the wait interval, and the next tick resets. If both intervals are equal,
        // the first tick resets at once.
        if (m_stepInterval == m_waitInterval) {
            reset();
        } else {
            m_opacity = m_transparency;
            m_stepInterval = m_waitInterval;
        }
        return;
    case ShowEffect::Fade:
        fadeStep();
        return;
    default:
        slideStep();
    }
}

void NotifierMotion::arrived()
{
    // The interval tells the phase apart: a tick at the wait interval ends
    // the hold. With both intervals equal a notice leaves as soon as it is in.
    if (m_stepInterval == m_waitInterval) {
        // Hold over: the step timer goes back to the fade interval, and the following ticks run
        // the exit.
        m_showing = false;
        m_stepInterval = m_fadeInterval;
    } else {
        // First arrival: the next tick comes after the wait interval, and fadeStep or slideStep
        // then call arrived() again with the notice still in place.
        m_stepInterval = m_waitInterval;
    }
}

void NotifierMotion::fadeStep()
{
    // Rising stops at full opacity, so that a notice shown again while it
    // faded out (from any opacity) reaches the hold as well.
    if (m_showing && m_opacity < kFadeEntered)
        m_opacity = std::min(m_opacity + kFadeStep, kFullOpacity);
    // Leaving from 255 loses 20 per tick and reaches 35 after 11 ticks, where the check below
    // resets.
    if (!m_showing)
        m_opacity -= kFadeStep;
    // Rising from the idle 50 reaches 250 after 10 ticks, which counts as entered and is raised to
    // 255.
    if (m_showing && m_opacity >= kFadeEntered) {
        m_opacity = kFullOpacity;
        arrived();
    } else if (m_opacity <= kIdleOpacity) {
        reset();
    }
}

void NotifierMotion::putInPlace()
{
    switch (m_effect) {
    case ShowEffect::LeftRight:
        // The LeftRight exit shrinks the width, so it is restored here. Each case sets only the
        // coordinate on the axis of its slide; the other stays from the start place.
        m_geometry.moveLeft(0);
        m_geometry.setWidth(kWidth);
        break;
    case ShowEffect::BottomTop:
        m_geometry.moveTop(m_screen.height() - m_geometry.height());
        break;
    case ShowEffect::RightLeft:
        m_geometry.moveLeft(m_screen.width() - m_geometry.width());
        break;
    case ShowEffect::TopBottom:
        m_geometry.moveTop(0);
        break;
    default:
        break;
    }
}

void NotifierMotion::slideStep()
{
    QRect& g = m_geometry;
    const int sw = m_screen.width();
    const int sh = m_screen.height();
    if (m_showing) {
        bool inPlace = false;
        switch (m_effect) {
        case ShowEffect::LeftRight:
            g.moveLeft(g.left() + kHorizontalStep);
            // From -329 at 20 px per tick the left edge reaches 31 after 18 ticks; putInPlace()
            // then sets it to 0.
            inPlace = g.left() >= 19;
            break;
        case ShowEffect::BottomTop:
            g.moveTop(g.top() - kVerticalStep);
            inPlace = g.top() <= sh - g.height();
            break;
        case ShowEffect::RightLeft:
            g.moveLeft(g.left() - kHorizontalStep);
            inPlace = g.left() <= sw - g.width();
            break;
        case ShowEffect::TopBottom:
            g.moveTop(g.top() + kVerticalStep);
            // Entering from -height at 5 px per tick, the notice counts as in place from -4 on,
            // and putInPlace() sets the top to 0.
            inPlace = g.top() >= -4;
            break;
        default:
            break;
        }
        if (inPlace) {
            putInPlace();
            arrived();
        }
        return;
    }
    bool gone = false;
    switch (m_effect) {
    case ShowEffect::LeftRight:
        g.moveLeft(g.left() - kHorizontalStep);
        // The window moves left and narrows by 20 px per tick. From left 0 and width 329, after 9
        // ticks left is -180 and width 149, so it counts as gone.
        g.setWidth(g.width() - kHorizontalStep);
        gone = g.left() < -g.width();
        break;
    case ShowEffect::BottomTop:
        g.moveTop(g.top() + kVerticalStep);
        gone = g.top() >= sh;
        break;
    case ShowEffect::RightLeft:
        g.moveLeft(g.left() + kHorizontalStep);
        gone = g.left() > sw;
        break;
    case ShowEffect::TopBottom:
        g.moveTop(g.top() - kVerticalStep);
        gone = g.top() <= -g.height();
        break;
    default:
        break;
    }
    if (gone)
        reset();
}

void NotifierMotion::pointerEntered()
{
    m_hovered = true;
    // A no-effect notice keeps its opacity; a non-fitting slide is already in its corner and is
    // not moved.
    if (m_effect == ShowEffect::Fade)
        m_opacity = kFullOpacity;
    else if (placedBySliding())
        putInPlace();
    // While hovered no step runs; clearing m_showing makes the first step after pointerLeft() run
    // the exit instead of the hold.
    m_stepTimerActive = false;
    m_hoverTimerActive = true;
    m_showing = false;
}

void NotifierMotion::pointerLeft()
{
    // The exit starts at the fade interval, not after a hold.
    m_stepInterval = m_fadeInterval;
    m_stepTimerActive = true;
    m_hoverTimerActive = false;
    m_hovered = false;
}

NotifierMotion::Press NotifierMotion::press(QPoint point)
{
    // With the caption hidden, every press is the window's own.
    if (!m_captionShown || !captionStrip().contains(point))
        return Press::Normal;
    if (m_effect == ShowEffect::None || m_effect == ShowEffect::Fade) {
        // The steps pause while dragging; release() switches the step timer back on.
        m_stepTimerActive = false;
        m_dragging = true;
        return Press::Drag;
    }
    // A sliding notice can be moved by its strip only once a first notice
    // has ended; its steps go on meanwhile.
    return m_hadReset ? Press::Drag : Press::Normal;
}

void NotifierMotion::dragTo(QPoint topLeft)
{
    m_geometry.moveTopLeft(topLeft);
}

std::optional<ClickLocation> NotifierMotion::release(QPoint point)
{
    // The step timer is switched on whatever press() returned, also for a plain click.
    m_stepTimerActive = true;
    m_dragging = false;
    return clickLocation(point);
}

std::optional<ClickLocation> NotifierMotion::clickLocation(QPoint point) const
{
    // The tests run in order, so a point in both the title and another area reports Title.
    if (m_captionShown && captionStrip().contains(point))
        return std::nullopt;
    const int w = m_geometry.width();
    // The body as the click sees it starts right under the title, without
    // the strip's height.
    const int bodyTop = m_heights.title + 20;
    const QRect body = span(textLeft(), bodyTop, w - 5, bodyTop + m_heights.body * m_displayedLines);
    if (titleArea().contains(point))
        return ClickLocation::Title;
    if (body.contains(point))
        return ClickLocation::Body;
    if (footerArea().contains(point))
        return ClickLocation::Footer;
    // The icon is tested at (5, 5) without the caption offset that iconArea() adds.
    if (iconShown() && QRect(QPoint(5, 5), m_iconSize).contains(point))
        return ClickLocation::Icon;
    // For width 329 this covers x 299 to 328 and y 7 to 20.
    if (m_captionShown && span(w - 30, 7, w, 21).contains(point))
        return ClickLocation::Ignore;
    return ClickLocation::None;
}

void NotifierMotion::reset()
{
    m_hoverTimerActive = false;
    m_stepTimerActive = false;
    m_stepInterval = m_fadeInterval;
    m_hovered = false;
    m_visible = false;
    m_showing = false;
    m_dragging = false;
    // Only the height goes back to idle; the position and width stay until the next show().
    m_geometry.setHeight(kIdleHeight);
    m_opacity = kIdleOpacity;
    m_hasFooter = false;
    // From now on a sliding notice can be dragged by its strip.
    m_hadReset = true;
}

int NotifierMotion::textLeft() const
{
    // An icon 32 px wide puts the text at x 42; without an icon it starts at 5.
    return iconShown() ? m_iconSize.width() + 10 : 5;
}

QRect NotifierMotion::captionStrip() const
{
    return span(0, 0, m_geometry.width(), kCaptionHeight);
}

QRect NotifierMotion::titleArea() const
{
    const int w = m_geometry.width();
    // With the strip, the title starts at y 19 and ends 23 px before the right edge, left of the
    // close button at w-19.
    if (m_captionShown)
        return span(textLeft(), 19, w - 23, m_heights.title + 19);
    return span(textLeft(), 10, w - 5, m_heights.title + 10);
}

QRect NotifierMotion::bodyArea() const
{
    const int top = m_heights.title + 20 + captionHeight();
    // Unlike the body in clickLocation(), this one is shifted down by the strip's height when the
    // strip is shown.
    return span(textLeft(), top, m_geometry.width() - 5, top + m_heights.body * m_displayedLines);
}

QRect NotifierMotion::footerArea() const
{
    const int h = m_geometry.height();
    // The footer ends 10 px above the window's bottom and is as high as its text.
    return span(textLeft(), h - m_heights.footer - 10, m_geometry.width() - 5, h - 10);
}

QRect NotifierMotion::iconArea() const
{
    return {QPoint(5, 5 + captionHeight()), m_iconSize};
}

QRect NotifierMotion::closeButtonArea() const
{
    // For width 329 the button covers x 310 to 327 and y 7 to 24.
    return {m_geometry.width() - 19, 7, kCloseButtonSize, kCloseButtonSize};
}

QLine NotifierMotion::footerSeparator() const
{
    // The line lies 5 px above the footer area's top and starts 15 px right of the icon's width,
    // or at 15 without an icon.
    const int y = m_geometry.height() - m_heights.footer - 15;
    const int left = (iconShown() ? m_iconSize.width() + 5 : 5) + 10;
    return {left, y, m_geometry.width() - 15, y};
}
