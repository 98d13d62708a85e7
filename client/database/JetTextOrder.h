#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>
#include <QStringView>

// The order in which Jet sorts text: German and without regard to case.
// Texts this leaves equal (they differ in case only, or in characters the
// language ignores) come in the order of their UTF-16 code units, so that
// the order is total and the same on every run. SQLite sorts through it
// (the collation of every ORDER BY), and so does whatever sorts rows in
// memory the way such a statement would.
class JetTextOrder
{
public:
    // A text prepared for many comparisons: keys compare as their texts do
    // under compare(). The key refers to the text, which must outlive it.
    class Key
    {
    public:
        int compare(const Key& other) const
        {
            if (const int order = m_collation.compare(other.m_collation))
                return order;
            return m_text.compare(other.m_text);
        }

    private:
        friend class JetTextOrder;
        // The collator takes a QString; one that borrows the characters
        // saves a copy per key.
        Key(const QCollator& collator, QStringView text)
            : m_collation(collator.sortKey(QString::fromRawData(text.data(), text.size())))
            , m_text(text)
        {
        }

        QCollatorSortKey m_collation;
        QStringView m_text;
    };

    JetTextOrder();

    // <0, 0 or >0.
    int compare(QStringView a, QStringView b) const;
    Key key(QStringView text) const;

private:
    QCollator m_collator;
};
