#pragma once

#include <QCollator>

#include <memory>
#include <vector>

struct ContactNode;

// The order of the contact tree: locale-aware (German) and case-insensitive
// by save-as name, so that "Ärger" sorts with the A.
class ContactOrder
{
public:
    ContactOrder();

    // <0, 0 or >0; 0 when either node carries no entry.
    int compare(const ContactNode* a, const ContactNode* b) const;

    // Sorts nodes in place. Folders have an empty save-as name, so they come
    // first ascending and last descending. Equal names keep their order.
    void sort(std::vector<std::unique_ptr<ContactNode>>& nodes, Qt::SortOrder order) const;

private:
    QCollator m_collator;
};
