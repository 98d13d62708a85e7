/*
 * Counts visible direct children and refreshes the itemCount stored on the folders that show it.
 */
#include "contacts/FolderCounts.h"

#include "contacts/ContactNode.h"

namespace FolderCounts {

int visibleChildren(const ContactNode& node, bool folders)
{
    int count = 0;
    for (const auto& child : node.children) {
        if (child->visible && child->entry && child->entry->isFolder == folders)
            ++count;
    }
    return count;
}

std::vector<ContactNode*> recount(ContactNode& root)
{
    std::vector<ContactNode*> changed;
    walkBelow(&root, [&changed](ContactNode* n) {
        if (!n->entry || !n->showsItemCount)
            return;
        const int count = visibleChildren(*n, false);
        // Only changed folders are reported: a folder with two visible contacts and one hidden,
        // stored as 3, becomes 2 and is listed.
        if (count == n->itemCount)
            return;
        n->itemCount = count;
        changed.push_back(n);
    });
    return changed;
}

} // namespace FolderCounts
