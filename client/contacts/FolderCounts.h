#pragma once

#include <vector>

struct ContactNode;

// The contact counts that folders name in their text ("Kunden (3
// Einträge)"): visible contacts directly inside, subfolders and their
// contents not included.
namespace FolderCounts {

// Visible direct children that are folders (`folders`) or contacts.
int visibleChildren(const ContactNode& node, bool folders);

// Counts every folder below `root` that shows its count afresh and returns
// those whose count changed, in tree order.
std::vector<ContactNode*> recount(ContactNode& root);

} // namespace FolderCounts
