/*
 * Compares texts with a German, case-insensitive collator and breaks its ties by UTF-16 code
 * units, so two different texts never compare equal.
 */
#include "database/JetTextOrder.h"

#include <QLocale>

JetTextOrder::JetTextOrder()
    : m_collator(QLocale(QLocale::German, QLocale::Germany))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

int JetTextOrder::compare(QStringView a, QStringView b) const
{
    const int order = m_collator.compare(a, b);
    return order != 0 ? order : a.compare(b);
}

JetTextOrder::Key JetTextOrder::key(QStringView text) const
{
    return Key(m_collator, text);
}
