/*
 * Paints three fixed-width status panels from a shared StatusPanels record and turns left clicks
 * into signals. Only a reference to the panels is kept, so they must outlive the widget, and each
 * change signal repaints the whole bar. Panel positions come from kPanelWidths alone, so panelAt
 * and panelRect agree regardless of the widget's actual width.
 */
#include "notify/widgets/StatusBarWidget.h"

#include "notify/StatusPanels.h"
#include "notify/widgets/PanelColors.h"

#include <QMouseEvent>
#include <QPainter>

StatusBarWidget::StatusBarWidget(const StatusPanels& panels, QWidget* parent)
    : QWidget(parent)
    , m_panels(panels)
{
    setObjectName(QStringLiteral("statusPanels"));
    // The minimum height is the font height plus 6, which leaves room for the 2-pixel top indent
    // of the text.
    setMinimumHeight(sizeHint().height());
    setMouseTracking(true); // the hand over a link
    connect(&m_panels, &StatusPanels::changed, this, [this] { update(); });
}

QSize StatusBarWidget::sizeHint() const
{
    return {kPanelWidths[0] + kPanelWidths[1] + kPanelWidths[2], fontMetrics().height() + 6};
}

// Walks the widths from the left. With 220, 240 and 200, x 219 is panel 0 and x 220 is panel 1; x
// 660 and beyond, or any negative x, gives -1.
int StatusBarWidget::panelAt(int x)
{
    int left = 0;
    for (int i = 0; i < 3; ++i) {
        if (x >= left && x < left + kPanelWidths[i])
            return i;
        left += kPanelWidths[i];
    }
    return -1;
}

// There is no bounds check, so index must lie between 0 and 2.
QRect StatusBarWidget::panelRect(int index) const
{
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += kPanelWidths[i];
    return {left, 0, kPanelWidths[index], height()};
}

void StatusBarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor buttonFace = palette().color(QPalette::Button);
    for (int i = 0; i < StatusPanels::kPanelCount; ++i) {
        const StatusPanel& record = m_panels.panel(StatusPanelId(i));
        const QRect rect = panelRect(i);
        const std::optional<QColor> background = panelColor(record.tone);
        painter.fillRect(rect, background.value_or(buttonFace));
        // The link colour applies only to plain panels. On a coloured panel, a link gets the
        // contrast colour but is still underlined.
        painter.setPen(record.link && !background ? palette().color(QPalette::Link) : contrastTextColor(background));
        QFont font = this->font();
        font.setUnderline(record.link);
        painter.setFont(font);
        // Clipped to the panel so long text does not spill into the next one; clipping is switched
        // off again before the next panel.
        painter.setClipRect(rect);
        const int indent = i == 0 ? 4 : 2;
        painter.drawText(rect.adjusted(indent, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, record.text);
        painter.setClipping(false);
    }
}

bool StatusBarWidget::isLinkAt(int x) const
{
    const int index = panelAt(x);
    return index >= 0 && m_panels.panel(StatusPanelId(index)).link;
}

void StatusBarWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (event->button() == Qt::LeftButton) {
        // The send-time panel takes precedence: a click there emits sendTimePanelClicked even if
        // its text is a link.
        if (panelAt(x) == int(StatusPanelId::SendTime))
            emit sendTimePanelClicked();
        else if (isLinkAt(x))
            emit linkActivated(StatusPanelId(panelAt(x)));
    }
    QWidget::mouseReleaseEvent(event);
}

void StatusBarWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The pointing hand shows only over link panels, which is why mouse tracking is on.
    if (isLinkAt(event->position().toPoint().x()))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}
