#include "notify/StatusPanels.h"

QColor contrastTextColor(const PanelColor& background)
{
    if (!background || *background == QColor(Qt::white))
        return QColor(Qt::black);
    // Perceived darkness; black backgrounds fall out of it as white text.
    const QColor& c = *background;
    const double darkness = 1.0 - (0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue()) / 255.0;
    return darkness < 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

StatusPanels::StatusPanels(QObject* parent)
    : QObject(parent)
{
    for (int i = 0; i < kPanelCount; ++i)
        m_panels[i].index = i;
}

void StatusPanels::setStatusText(const QString& text, int index)
{
    if (index < 0 || index >= kPanelCount)
        return;
    QString cut = text.left(kMaxTextLength);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1); // never keep half of a character outside the basic plane
    m_panels[index].text = cut;
    emit changed(index);
}

void StatusPanels::setStatusColor(const PanelColor& color, int index)
{
    if (index < 0 || index >= kPanelCount)
        return;
    m_panels[index].color = color;
    emit changed(index);
}

const StatusPanel& StatusPanels::panel(int index) const
{
    return m_panels.at(index);
}
