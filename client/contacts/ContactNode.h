#pragma once

#include "contacts/ContactEntry.h"

#include <memory>
#include <vector>

// One line of the contact tree. `children` holds every child in tree order,
// hidden ones included; `shown` holds the visible ones, which are the rows
// the model exposes. The node keeps one reference to its entry; the
// recipient list may hold another, so releasing the node never leaves it
// with a freed entry. What the tree shows about the entry (visible,
// expanded, counted) is kept here, not in the entry.
struct ContactNode
{
    ContactEntryPtr entry;
    ContactNode* parent = nullptr;
    std::vector<std::unique_ptr<ContactNode>> children;
    std::vector<ContactNode*> shown;
    int row = -1;                // position in parent->shown, -1 while hidden
    bool visible = true;         // contacts: has a number for the show type; folders always
    bool expanded = false;       // as the view last reported it
    bool showsItemCount = false; // folders: the text names the contact count
    int itemCount = 0;           // visible contacts directly inside, as last counted

    bool isFolder() const { return entry && entry->isFolder; }
    bool isContact() const { return entry && !entry->isFolder; }
};

// Whether a folder's text names how many visible contacts lie directly in it.
enum class FolderCount { Shown, Hidden };

// Visits every node below `node` in tree order (each node before its
// children), hidden ones included. Nodes are handed out non-const: the tree
// owns them, and constness of the walk is the caller's matter.
template <typename Visit>
void walkBelow(const ContactNode* node, Visit&& visit)
{
    for (const auto& child : node->children) {
        visit(child.get());
        walkBelow(child.get(), visit);
    }
}
