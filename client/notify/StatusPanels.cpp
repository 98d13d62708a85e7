/*
 * Keeps the three status bar panel records in an array indexed by the panel enum's value. Each
 * setter changes one field and emits changed with the panel's id.
 */
#include "notify/StatusPanels.h"

StatusPanels::StatusPanels(QObject* parent)
    : QObject(parent)
{
    // Each record's id is its index, so panel(id) always returns the record carrying that id.
    for (int i = 0; i < kPanelCount; ++i)
        m_panels[size_t(i)].id = StatusPanelId(i);
}

void StatusPanels::setText(StatusPanelId id, const QString& text)
{
    // The limit counts UTF-16 code units, not characters.
    QString cut = text.left(kMaxTextLength);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1); // never keep half of a character outside the basic plane
    m_panels[size_t(id)].text = cut;
    // New text clears the link flag, so a link must be set again after the text.
    m_panels[size_t(id)].link = false;
    emit changed(id);
}

void StatusPanels::setTone(StatusPanelId id, PanelTone tone)
{
    m_panels[size_t(id)].tone = tone;
    emit changed(id);
}

void StatusPanels::setLink(StatusPanelId id, bool link)
{
    m_panels[size_t(id)].link = link;
    emit changed(id);
}

const StatusPanel& StatusPanels::panel(StatusPanelId id) const
{
    return m_panels[size_t(id)];
}
