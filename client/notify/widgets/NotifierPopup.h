#pragma once

#include "notify/NotifierMotion.h"
#include "notify/widgets/NotifierCloseButton.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// A font of a notice with the colour its text is drawn in.
struct NotifierFont
{
    QFont font;
    QColor color;
};

struct NotifierFonts
{
    NotifierFont title;
    NotifierFont body;
    NotifierFont footer;
    NotifierFont caption; // the caption text is kept, not drawn
};

struct NotifierBorder
{
    QColor color {0x000080};
    int width = 2;
    bool visible = true;
};

// A short notice in a small borderless window in a corner of the screen,
// above every other window and never taking the keyboard focus: a title,
// a body of a fixed number of lines and an optional footer, with a thin
// caption strip carrying a close button. It enters, holds and leaves as
// NotifierMotion computes; resting the pointer on it holds it, and a click
// reports where it landed. One notice at a time: a new one replaces it.
class NotifierPopup : public QWidget
{
    Q_OBJECT

public:
    static inline const QColor kDefaultInactiveColor {0xA6CAF0};
    static inline const QColor kDefaultActiveColor {0xFF0000};

    // Called with the computed height, which it may change.
    using HeightMeasurer = std::function<void(int& height)>;
    // Called before the title, body and footer are drawn; returning false
    // leaves that part to the hook.
    using PaintHook = std::function<bool(QPainter&, Notifier::PaintStage, const QRect&)>;
    using MessageShower = std::function<void(const QString& title, const QString& text)>;

    explicit NotifierPopup(QWidget* parent = nullptr);

    // The timing and placement settings and the state of the notice.
    NotifierMotion& motion() { return m_motion; }
    const NotifierMotion& motion() const { return m_motion; }

    void setShowEffect(Notifier::ShowEffect effect) { m_motion.setShowEffect(effect); }
    // A position that does not fit the effect is refused with a message.
    void setShowPosition(Notifier::ShowPosition position);
    void setIndentFromScreenEdge(bool indent) { m_motion.setIndentFromScreenEdge(indent); }
    void setWaitInterval(int ms);
    void setFadeInterval(int ms);
    void setTransparency(int opacity);
    void setDisplayedLines(int lines);
    void setCaptionShown(bool shown);
    void setFooterSeparator(bool drawn) { m_footerSeparator = drawn; }
    bool footerSeparator() const { return m_footerSeparator; }
    void setAllowMultipleMessages(bool allow) { m_allowMultipleMessages = allow; }
    bool allowMultipleMessages() const { return m_allowMultipleMessages; }

    QColor inactiveColor() const { return m_inactiveColor; }
    void setInactiveColor(const QColor& color);
    QColor activeColor() const { return m_activeColor; }
    void setActiveColor(const QColor& color) { m_activeColor = color; }
    const NotifierFonts& fonts() const { return m_fonts; }
    void setFonts(const NotifierFonts& fonts) { m_fonts = fonts; }
    const NotifierBorder& border() const { return m_border; }
    void setBorder(const NotifierBorder& border) { m_border = border; }
    void setIcon(const QPixmap& icon);
    void setIconVisible(bool visible);
    void setCaption(const QString& caption) { m_caption = caption; }
    NotifierCloseButton& closeButton() { return m_closeButton; }

    // The texts execute() shows.
    void setTitle(const QString& title) { m_defaultTitle = title; }
    void setMessage(const QStringList& lines) { m_defaultMessage = lines; }
    void setFooter(const QString& footer) { m_defaultFooter = footer; }

    void setHeightMeasurer(HeightMeasurer measurer) { m_measureHeight = std::move(measurer); }
    void setPaintHook(PaintHook hook) { m_paintHook = std::move(hook); }
    // How refusals and add() speak to the user; a message box by default.
    void setMessageShower(MessageShower shower) { m_showMessage = std::move(shower); }
    // The notice appears on the screen where this window is.
    void setAnchorWindow(QWidget* window) { m_anchor = window; }

    // Shows a notice; an empty footer means none.
    void showNotice(const QString& title, const QString& message, const QString& footer = {});
    // Shows the title, message and footer set before.
    void execute();
    // Several notices at once are not supported; says so.
    void add(const QString& title, const QString& message);

    const QString& title() const { return m_title; }
    const QString& message() const { return m_message; }
    const QString& footer() const { return m_footer; }
    // The body lines the notice has room for.
    QStringList visibleLines() const;
    NotifierTextHeights textHeights() const;
    QColor currentColor() const { return m_motion.hovered() ? m_activeColor : m_inactiveColor; }

    // One tick of each timer, as the timers give them.
    void stepOnce();
    void checkHover();
    QTimer& stepTimer() { return m_stepTimer; }
    QTimer& hoverTimer() { return m_hoverTimer; }

signals:
    // A click (button released) on the notice, reported 80 ms later; none
    // for the caption strip. Call dismiss() to end the notice at once.
    void clicked(QPoint position, Notifier::ClickLocation location);

public slots:
    // Ends the notice now.
    void dismiss();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Takes over the motion's state: place, opacity, timers, visibility.
    void apply();
    void paintBackground(QPainter& painter);
    void paintCaptionStrip(QPainter& painter);
    void paintBorder(QPainter& painter);
    void paintTexts(QPainter& painter);
    bool hookAllows(QPainter& painter, Notifier::PaintStage stage, const QRect& rect);
    void refuse(const QString& title, const QString& text);
    QRect screenArea() const;

    NotifierMotion m_motion;
    QTimer m_stepTimer;
    QTimer m_hoverTimer;
    NotifierCloseButton m_closeButton;

    QColor m_inactiveColor = kDefaultInactiveColor;
    QColor m_activeColor = kDefaultActiveColor;
    NotifierFonts m_fonts;
    NotifierBorder m_border;
    QPixmap m_icon;
    bool m_iconVisible = true;
    QString m_caption;
    bool m_footerSeparator = true;
    bool m_allowMultipleMessages = false;
    Notifier::ColorScheme m_scheme = Notifier::ColorScheme::Normal;

    QString m_defaultTitle = QStringLiteral("Title");
    QStringList m_defaultMessage;
    QString m_defaultFooter;
    QString m_title;
    QString m_message;
    QString m_footer;

    HeightMeasurer m_measureHeight;
    PaintHook m_paintHook;
    MessageShower m_showMessage;
    QPointer<QWidget> m_anchor;
    QPoint m_screenOrigin;
    QPoint m_dragOffset;
    bool m_movingByStrip = false;
};
