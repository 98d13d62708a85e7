#include "contacts/ContactOrder.h"

#include "contacts/ContactNode.h"

#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>

ContactOrder::ContactOrder()
    : m_collator(QLocale(QLocale::German, QLocale::Germany))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

int ContactOrder::compare(const ContactNode* a, const ContactNode* b) const
{
    if (!a || !b || !a->entry || !b->entry)
        return 0;
    return m_collator.compare(a->entry->fileAs(), b->entry->fileAs());
}

void ContactOrder::sort(std::vector<std::unique_ptr<ContactNode>>& nodes, Qt::SortOrder order) const
{
    // Sort keys give the collator's order at a fraction of its compare cost,
    // which matters for a root holding thousands of contacts.
    struct Keyed
    {
        QCollatorSortKey key;
        std::unique_ptr<ContactNode> node;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(nodes.size());
    for (auto& node : nodes) {
        // The collator takes a QString; one that borrows the characters
        // saves a copy per node.
        const QStringView fileAs = node->entry ? node->entry->fileAs() : QStringView();
        keyed.push_back({m_collator.sortKey(QString::fromRawData(fileAs.data(), fileAs.size())), std::move(node)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [order](const Keyed& a, const Keyed& b) {
        const int c = a.key.compare(b.key);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    nodes.clear();
    for (Keyed& k : keyed)
        nodes.push_back(std::move(k.node));
}
