/*
 * Drives a notice window from the state kept in NotifierMotion. Setters and input events change
 * the motion, and apply() then copies its geometry, opacity, timer states and visibility onto the
 * widget. The step timer calls stepOnce and the hover timer calls checkHover; each advances the
 * motion and applies again, so the timers run only while the motion asks for them. showNotice
 * measures the text heights, lets an optional measurer change the height, and records the screen
 * origin so the motion's screen-relative coordinates become global ones. Painting is layered:
 * background, caption strip, border, texts, icon and close button, with an optional hook able to
 * take over each text part.
 */
#include "notify/widgets/NotifierPopup.h"

#include "notify/NoticeLines.h"
#include "notify/widgets/NotifierColors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QtDebug>

using namespace Qt::StringLiterals;
using Notifier::PaintStage;

namespace {

// Screen readers announce the notice as an alert, its title as the name and
// its lines as the description.
class NotifierAccessible : public QAccessibleWidget
{
public:
    explicit NotifierAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::AlertMessage)
    {
    }
};

// Installed as an accessibility factory. It answers only for widgets of class NotifierPopup and
// returns null for every other object, so Qt looks up their interfaces elsewhere.
QAccessibleInterface* notifierAccessible(const QString& className, QObject* object)
{
    if (className == "NotifierPopup"_L1 && object && object->isWidgetType())
        return new NotifierAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

void showMessageBox(const QString& title, const QString& text)
{
    QMessageBox::information(nullptr, title, text);
}

// Title, body and footer use the application font in the window text colour; the caption entry
// uses the highlighted text colour.
NotifierFonts defaultFonts()
{
    const QFont font = QGuiApplication::font();
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    return {{font, text},
            {font, text},
            {font, text},
            {font, QGuiApplication::palette().color(QPalette::HighlightedText)}};
}

} // namespace

NotifierPopup::NotifierPopup(QWidget* parent)
    // A tool-tip window: placed exactly where it is put, above every other
    // window, and never given the keyboard focus.
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                          | Qt::X11BypassWindowManagerHint)
    , m_fonts(defaultFonts())
    , m_showMessage(&showMessageBox)
{
    // The factory is installed once per process, the first time any popup is built, because the
    // static's initialiser runs only once however many popups exist.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(&notifierAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled)

    setObjectName(u"notifierPopup"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // The motion keeps opacity on a 0 to 255 scale, while the window takes 0.0 to 1.0. For
    // example, 204 becomes 0.8.
    setWindowOpacity(m_motion.opacity() / 255.0);
    resize(m_motion.geometry().size());

    m_stepTimer.setInterval(m_motion.stepInterval());
    m_hoverTimer.setInterval(NotifierMotion::kHoverIntervalMs);
    connect(&m_stepTimer, &QTimer::timeout, this, &NotifierPopup::stepOnce);
    connect(&m_hoverTimer, &QTimer::timeout, this, &NotifierPopup::checkHover);
    // The close button's rectangle follows the motion's layout, so apply() and showNotice refresh
    // it whenever the layout may have changed.
    m_closeButton.setRect(m_motion.closeButtonArea());
}

void NotifierPopup::refuse(const QString& title, const QString& text)
{
    // An empty shower silences refusals entirely.
    if (m_showMessage)
        m_showMessage(title, text);
}

void NotifierPopup::setShowPosition(Notifier::ShowPosition position)
{
    // The motion decides whether the position fits the current effect; a refusal is reported
    // through the message shower.
    if (!m_motion.setShowPosition(position))
        refuse(u"Fehler"_s, u"The selected ShowPosition is invalid for the current ShowEffect value"_s);
}

namespace {

// The timing values come from the program, never from a user: one that the
// motion refuses is a programming error, kept out and named.
void warnUnless(bool taken, const char* what, int value)
{
    if (!taken)
        qWarning("Notifier: %s %d refused", what, value);
}

} // namespace

void NotifierPopup::setWaitInterval(int ms)
{
    warnUnless(m_motion.setWaitInterval(ms), "wait interval", ms);
}

void NotifierPopup::setFadeInterval(int ms)
{
    warnUnless(m_motion.setFadeInterval(ms), "fade interval", ms);
}

void NotifierPopup::setTransparency(int opacity)
{
    warnUnless(m_motion.setTransparency(opacity), "transparency", opacity);
}

void NotifierPopup::setDisplayedLines(int lines)
{
    warnUnless(m_motion.setDisplayedLines(lines), "displayed lines", lines);
}

void NotifierPopup::setCaptionShown(bool shown)
{
    // Whether the strip is shown changes the background and border colours, so the window is
    // repainted.
    m_motion.setCaptionShown(shown);
    update();
}

void NotifierPopup::setInactiveColor(const QColor& color)
{
    m_inactiveColor = color;
    update();
}

void NotifierPopup::setIcon(const QPixmap& icon)
{
    m_icon = icon;
    // A hidden icon gives the motion an empty size, so the layout leaves no room for it. The
    // device-independent size keeps a high-DPI pixmap at its logical size.
    m_motion.setIconSize(m_iconVisible ? m_icon.deviceIndependentSize().toSize() : QSize());
}

void NotifierPopup::setIconVisible(bool visible)
{
    m_iconVisible = visible;
    // Goes through setIcon so the motion's icon size is recomputed with the new visibility.
    setIcon(m_icon);
}

NotifierTextHeights NotifierPopup::textHeights() const
{
    return {QFontMetrics(m_fonts.title.font).height(), QFontMetrics(m_fonts.body.font).height(),
            QFontMetrics(m_fonts.footer.font).height()};
}

QStringList NotifierPopup::visibleLines() const
{
    // Cut down to the number of lines the motion allows. The same list feeds both painting and the
    // accessible description.
    return NoticeLines::visible(m_message, m_motion.displayedLines());
}

QRect NotifierPopup::screenArea() const
{
    // The whole screen, not its work area: the notice rises from the edge.
    QScreen* screen = m_anchor ? m_anchor->screen() : QGuiApplication::primaryScreen();
    // Without an anchor window the primary screen is used. When no screen exists at all, a fixed
    // 1024 by 768 area at the origin is used.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

void NotifierPopup::showNotice(const QString& title, const QString& message, const QString& footer)
{
    // The colour scheme is read again for each notice.
    m_scheme = desktopColorScheme();
    m_title = title;
    m_message = message;
    m_footer = footer;

    const NotifierTextHeights heights = textHeights();
    // The motion computes the height from the text heights and whether there is a footer. The
    // measurer may change it before the motion places the window, and the adjusted value is the
    // one used.
    int height = m_motion.heightFor(heights, !footer.isEmpty());
    if (m_measureHeight)
        m_measureHeight(height);
    const QRect screen = screenArea();
    // Remembered so apply() can turn the motion's screen-relative rectangle into global
    // coordinates, and dragging can turn global positions back.
    m_screenOrigin = screen.topLeft();
    m_motion.show(heights, !footer.isEmpty(), height, screen.size());
    m_closeButton.setRect(m_motion.closeButtonArea());

    setAccessibleName(title);
    // The description holds only the lines that fit, joined by newlines, matching what is drawn.
    // The alert event is sent last, after the window has been placed and shown.
    setAccessibleDescription(visibleLines().join(u'\n'));
    apply();
    raise();
    update();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void NotifierPopup::execute()
{
    // The stored lines are joined with CR LF into one message.
    showNotice(m_defaultTitle, m_defaultMessage.join(u"\r\n"_s), {});
}

void NotifierPopup::add(const QString& title, const QString& message)
{
    Q_UNUSED(title)
    Q_UNUSED(message)
    refuse(u"Not Implemented"_s, u"Multiple messages not supported"_s);
}

void NotifierPopup::dismiss()
{
    // The motion is reset, and apply() carries its resulting timers, opacity and visibility onto
    // the window at once.
    m_motion.reset();
    apply();
}

void NotifierPopup::stepOnce()
{
    // One animation step. apply() then adjusts the step timer's interval, which the motion may
    // change from one phase to the next.
    m_motion.step();
    apply();
}

void NotifierPopup::checkHover()
{
    // A hidden notice (its close button was used) has no pointer on it.
    if (!isVisible() || !geometry().contains(QCursor::pos(screen()))) {
        // While the pointer is off the window, the motion is told so on every tick and the close
        // button's highlight is cleared. apply() then takes over whatever state the motion moves
        // to.
        m_motion.pointerLeft();
        if (m_closeButton.pointerGone())
            update();
        apply();
    }
}

void NotifierPopup::apply()
{
    const QRect place = m_motion.geometry().translated(m_screenOrigin);
    // Skipping an unchanged setGeometry avoids needless move and resize events on every timer
    // tick.
    if (geometry() != place)
        setGeometry(place);
    m_closeButton.setRect(m_motion.closeButtonArea());
    setWindowOpacity(m_motion.opacity() / 255.0);

    if (m_motion.stepTimerActive()) {
        // The interval is set only when it differs, because setInterval on a running QTimer
        // restarts it and would push each tick back.
        if (m_stepTimer.interval() != m_motion.stepInterval())
            m_stepTimer.setInterval(m_motion.stepInterval());
        if (!m_stepTimer.isActive())
            m_stepTimer.start();
    } else {
        m_stepTimer.stop();
        // A stopped timer still gets the current interval, so its next start uses it.
        m_stepTimer.setInterval(m_motion.stepInterval());
    }
    // The hover timer is started or stopped only on a change, so a running one is not restarted on
    // every apply.
    if (m_motion.hoverTimerActive() != m_hoverTimer.isActive()) {
        if (m_motion.hoverTimerActive())
            m_hoverTimer.start();
        else
            m_hoverTimer.stop();
    }

    // show() and hide() are called only when visibility changes. The update() afterwards repaints
    // for any change of colour or layout.
    if (m_motion.visible() && !isVisible())
        show();
    else if (!m_motion.visible() && isVisible())
        hide();
    update();
}

void NotifierPopup::enterEvent(QEnterEvent* event)
{
    // The motion learns it is hovered, which also switches currentColor to the active colour.
    m_motion.pointerEntered();
    apply();
    QWidget::enterEvent(event);
}

void NotifierPopup::leaveEvent(QEvent* event)
{
    // Leaving only clears the close button's highlight. The motion learns that the pointer has
    // gone through checkHover, which tests the cursor position.
    if (m_closeButton.pointerGone())
        update();
    QWidget::leaveEvent(event);
}

void NotifierPopup::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The motion judges whether the press starts a drag. The offset from the window's top-left to
    // the global pointer keeps the grabbed point under the pointer while moving.
    m_movingByStrip = m_motion.press(event->position().toPoint()) == NotifierMotion::Press::Drag;
    m_dragOffset = event->globalPosition().toPoint() - geometry().topLeft();
    m_closeButton.pressed(event->position().toPoint());
    apply();
}

void NotifierPopup::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging moves the window and gives the motion the screen-relative top-left, so its geometry
    // matches. Example: with origin (1920,0), pointer (2100,500) and offset (10,5), the window
    // goes to (2090,495) and the motion to (170,495).
    if (m_movingByStrip && (event->buttons() & Qt::LeftButton)) {
        const QPoint topLeft = event->globalPosition().toPoint() - m_dragOffset;
        m_motion.dragTo(topLeft - m_screenOrigin);
        move(topLeft);
        return;
    }
    // Only the close button's rectangle is repainted, and only when pointerAt returns true.
    if (m_closeButton.pointerAt(event->position().toPoint()))
        update(m_closeButton.rect());
}

void NotifierPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    m_movingByStrip = false;
    // An empty optional means the motion reports no click for this release.
    const std::optional<Notifier::ClickLocation> location = m_motion.release(point);
    const bool closeClicked = m_closeButton.released(point);
    apply();
    // Both the click signal and the closing are deferred by kClickPauseMs through single-shot
    // timers bound to this widget, so they are dropped if the widget is destroyed first.
    if (location) {
        QTimer::singleShot(NotifierMotion::kClickPauseMs, this,
                           [this, point, where = *location] { emit clicked(point, where); });
    }
    if (closeClicked) {
        QTimer::singleShot(NotifierMotion::kClickPauseMs, this, [this] {
            m_motion.hideWindow();
            apply();
        });
    }
}

bool NotifierPopup::hookAllows(QPainter& painter, PaintStage stage, const QRect& rect)
{
    // Without a hook, the default drawing always runs. With one, the painter state is saved and
    // restored around the call, so the hook's pen, font or clip changes do not leak into later
    // drawing; its return value decides whether the default drawing follows.
    if (!m_paintHook)
        return true;
    painter.save();
    const bool paintDefault = m_paintHook(painter, stage, rect);
    painter.restore();
    return paintDefault;
}

void NotifierPopup::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // Drawn back to front: the border lies over background and strip, and the close button is
    // drawn last so nothing covers it.
    paintBackground(painter);
    if (m_motion.captionShown())
        paintCaptionStrip(painter);
    paintBorder(painter);
    paintTexts(painter);
    if (!m_icon.isNull() && m_iconVisible)
        painter.drawPixmap(m_motion.iconArea().topLeft(), m_icon);
    if (m_motion.captionShown())
        m_closeButton.paint(painter);
}

void NotifierPopup::paintBackground(QPainter& painter)
{
    // Without the caption strip, the whole window is one flat colour that follows hovering. With
    // it, only the area below the strip gets the scheme's vertical gradient, and the strip is
    // painted by paintCaptionStrip.
    if (!m_motion.captionShown()) {
        painter.fillRect(rect(), currentColor());
        return;
    }
    const NotifierScheme& scheme = notifierScheme(m_scheme);
    const QRect body = rect().adjusted(0, NotifierMotion::kCaptionHeight, 0, 0);
    QLinearGradient gradient(body.topLeft(), body.bottomLeft());
    gradient.setColorAt(0, scheme.bodyStart);
    gradient.setColorAt(1, scheme.bodyEnd);
    painter.fillRect(body, gradient);
}

void NotifierPopup::paintCaptionStrip(QPainter& painter)
{
    const NotifierScheme& scheme = notifierScheme(m_scheme);
    const QRect strip = m_motion.captionStrip();
    QLinearGradient gradient(strip.topLeft(), strip.bottomLeft());
    gradient.setColorAt(0, scheme.stripStart);
    gradient.setColorAt(1, scheme.stripEnd);
    painter.fillRect(strip, gradient);
    // The grip: nine dots, each a white square with a dark one above and to
    // its left, and one lighter pixel.
    for (int dot = 0; dot < 9; ++dot) {
        // Dots are 4 pixels apart, starting 17 left of the centre. For a width of 300, the first
        // dot is at x 133 and the ninth at x 165.
        const int x = width() / 2 - 17 + dot * 4;
        // Order matters: the white square first, then the dark square one pixel up and left
        // overlapping it, then the single lighter pixel inside.
        painter.fillRect(x + 1, 3, 2, 2, Qt::white);
        painter.fillRect(x, 2, 2, 2, scheme.gripSquare);
        painter.fillRect(x + 1, 3, 1, 1, scheme.gripPixel);
    }
}

void NotifierPopup::paintBorder(QPainter& painter)
{
    // A hidden border, or a width of zero or less, draws nothing.
    if (!m_border.visible || m_border.width <= 0)
        return;
    // While the caption strip is shown, the scheme's border colour replaces the configured one.
    const QColor color = m_motion.captionShown() ? notifierScheme(m_scheme).border : m_border.color;
    const int w = m_border.width;
    // Four bands of w pixels are drawn inside the window along its edges, so the corners are
    // covered twice.
    painter.fillRect(0, 0, width(), w, color);
    painter.fillRect(0, height() - w, width(), w, color);
    painter.fillRect(0, 0, w, height(), color);
    painter.fillRect(width() - w, 0, w, height(), color);
}

void NotifierPopup::paintTexts(QPainter& painter)
{
    const QRect titleArea = m_motion.titleArea();
    if (hookAllows(painter, PaintStage::BeforeTitle, titleArea)) {
        painter.save();
        // Clipped to the title area, so a long title is cut rather than drawn over the body.
        painter.setClipRect(titleArea);
        painter.setFont(m_fonts.title.font);
        painter.setPen(m_fonts.title.color);
        painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_title);
        painter.restore();
    }

    // The body keeps its own line breaks only: a long line is cut at the
    // right edge, lines beyond the room are not drawn.
    const QRect bodyArea = m_motion.bodyArea();
    if (hookAllows(painter, PaintStage::BeforeBody, bodyArea)) {
        painter.save();
        painter.setClipRect(bodyArea);
        painter.setFont(m_fonts.body.font);
        painter.setPen(m_fonts.body.color);
        // The 10000-pixel width only keeps drawText from wrapping. Lines advance by the body
        // font's height, the same height the motion was given in showNotice.
        const int lineHeight = QFontMetrics(m_fonts.body.font).height();
        int top = bodyArea.top();
        for (const QString& line : visibleLines()) {
            painter.drawText(QRect(bodyArea.left(), top, 10000, lineHeight), Qt::AlignLeft | Qt::AlignTop, line);
            top += lineHeight;
        }
        painter.restore();
    }

    // Without a footer, neither the separator nor the footer text is drawn.
    if (!m_motion.hasFooter())
        return;
    // The separator is drawn even when the hook takes over the footer text.
    if (m_footerSeparator) {
        painter.setPen(Qt::black);
        painter.drawLine(m_motion.footerSeparator());
    }
    const QRect footerArea = m_motion.footerArea();
    if (hookAllows(painter, PaintStage::BeforeFooter, footerArea)) {
        painter.save();
        painter.setClipRect(footerArea);
        painter.setFont(m_fonts.footer.font);
        painter.setPen(m_fonts.footer.color);
        painter.drawText(footerArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_footer);
        painter.restore();
    }
}
