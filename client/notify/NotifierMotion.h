#pragma once

#include "notify/NotifierTypes.h"

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// The text heights of one notice, in pixels, as its fonts measure them.
struct NotifierTextHeights
{
    int title = 0;
    int body = 0; // one line
    int footer = 0;
};

// The timing and geometry of the notification popup, kept apart from the
// window so that it can be followed step by step without a screen: where
// the notice stands, how opaque it is, which of the two timers runs at
// which interval, and what a click hits. The popup window applies the state
// after every call and draws into the areas named here.
//
// A notice enters (fades in, or slides in from a screen edge), holds for
// the wait interval and leaves the same way; a pointer resting on it holds
// it, and when the pointer leaves (or the notice is clicked) it leaves at
// once.
class NotifierMotion
{
public:
    static constexpr int kWidth = 329;
    static constexpr int kIdleHeight = 93;
    static constexpr int kIdleOpacity = 50;
    static constexpr int kFullOpacity = 255;
    static constexpr int kHoverIntervalMs = 10;
    static constexpr int kCaptionHeight = 8;
    static constexpr int kScreenIndent = 100;
    static constexpr int kCloseButtonSize = 18;
    // A click is reported, and the close button acts, after this pause.
    static constexpr int kClickPauseMs = 80;
    static constexpr int kDefaultWaitMs = 2000;
    static constexpr int kDefaultFadeMs = 75;
    static constexpr int kDefaultTransparency = 200;
    static constexpr int kDefaultDisplayedLines = 2;

    enum class Press {
        Normal, // the press is the window's own (a click, or the close button)
        Drag,   // the press in the caption strip moves the window with the pointer
    };

    // Settings. The setters that return false refuse the value and keep the
    // one they had.
    Notifier::ShowEffect showEffect() const { return m_effect; }
    // Any effect is taken, whether or not it fits the position.
    void setShowEffect(Notifier::ShowEffect effect) { m_effect = effect; }
    Notifier::ShowPosition showPosition() const { return m_position; }
    // Refused when the position does not fit the current effect.
    bool setShowPosition(Notifier::ShowPosition position);
    bool indentFromScreenEdge() const { return m_screenOffset != 0; }
    // 100 px from the screen edges; a sliding notice then fades instead.
    void setIndentFromScreenEdge(bool indent);
    int waitInterval() const { return m_waitInterval; }
    bool setWaitInterval(int ms);
    int fadeInterval() const { return m_fadeInterval; }
    // Reaches the step timer only at its next change of interval.
    bool setFadeInterval(int ms);
    // The opacity of a notice shown without effect, 0 to 255.
    int transparency() const { return m_transparency; }
    bool setTransparency(int opacity);
    int displayedLines() const { return m_displayedLines; }
    bool setDisplayedLines(int lines);
    bool captionShown() const { return m_captionShown; }
    void setCaptionShown(bool shown) { m_captionShown = shown; }
    // The size of the icon drawn at the top left; empty for none.
    void setIconSize(QSize size) { m_iconSize = size; }
    QSize iconSize() const { return m_iconSize; }

    // The window height for these texts: title + 20 + body lines + 10,
    // footer + 10 when there is one, 8 for the caption strip.
    int heightFor(const NotifierTextHeights& heights, bool hasFooter) const;

    // A new notice (also while another one is on screen): the window goes to
    // its start place with `height` and enters. The step timer keeps its
    // current interval.
    void show(const NotifierTextHeights& heights, bool hasFooter, int height, QSize screen);
    // One tick of the step timer.
    void step();
    // The pointer came onto the notice: it stands fully shown until the
    // pointer leaves.
    void pointerEntered();
    // The hover check found the pointer off the notice: it leaves now.
    void pointerLeft();
    Press press(QPoint point);
    // The window was dragged to `topLeft` (screen coordinates).
    void dragTo(QPoint topLeft);
    // The button was released at `point`: where the click landed, or none
    // when it landed in the caption strip.
    std::optional<Notifier::ClickLocation> release(QPoint point);
    // What a click at `point` reports; none in the caption strip.
    std::optional<Notifier::ClickLocation> clickLocation(QPoint point) const;
    // The close button hides the window at once; the exit runs on out of
    // sight until the reset.
    void hideWindow() { m_visible = false; }
    // The end of a notice: hidden, idle height and opacity, timers off.
    void reset();

    // State, in screen coordinates relative to the screen's top left corner.
    QRect geometry() const { return m_geometry; }
    int opacity() const { return m_opacity; }
    bool visible() const { return m_visible; }
    // The pointer rests on the notice (the window takes its active colour).
    bool hovered() const { return m_hovered; }
    // Entering or holding.
    bool showing() const { return m_showing; }
    bool dragging() const { return m_dragging; }
    bool hasFooter() const { return m_hasFooter; }
    bool stepTimerActive() const { return m_stepTimerActive; }
    int stepInterval() const { return m_stepInterval; }
    bool hoverTimerActive() const { return m_hoverTimerActive; }

    // Areas in window coordinates.
    QRect captionStrip() const;
    QRect titleArea() const;
    // The body as it is drawn (below the caption strip).
    QRect bodyArea() const;
    QRect footerArea() const;
    QRect iconArea() const;
    QRect closeButtonArea() const;
    // The line above the footer.
    QLine footerSeparator() const;

private:
    bool iconShown() const { return !m_iconSize.isEmpty(); }
    int textLeft() const;
    int captionHeight() const { return m_captionShown ? kCaptionHeight : 0; }
    QPoint startPlace(QSize window) const;
    bool placedBySliding() const;
    // Puts a sliding notice exactly on its place.
    void putInPlace();
    // Fully entered: hold, or, when the hold is over, leave.
    void arrived();
    void fadeStep();
    void slideStep();

    Notifier::ShowEffect m_effect = Notifier::ShowEffect::Fade;
    Notifier::ShowPosition m_position = Notifier::ShowPosition::BottomRight;
    int m_screenOffset = 0;
    int m_waitInterval = kDefaultWaitMs;
    int m_fadeInterval = kDefaultFadeMs;
    int m_transparency = kDefaultTransparency;
    int m_displayedLines = kDefaultDisplayedLines;
    bool m_captionShown = false;
    QSize m_iconSize;

    NotifierTextHeights m_heights;
    bool m_hasFooter = false;
    QSize m_screen;
    QRect m_geometry {0, 0, kWidth, kIdleHeight};
    int m_opacity = kIdleOpacity;
    bool m_visible = false;
    bool m_hovered = false;
    bool m_showing = false;
    bool m_dragging = false;
    bool m_hadReset = false;
    bool m_stepTimerActive = false;
    int m_stepInterval = kDefaultFadeMs;
    bool m_hoverTimerActive = false;
};
