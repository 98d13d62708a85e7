#pragma once

#include "common/ContactFixtures.h"
#include "contacts/ContactNode.h"

#include <memory>
#include <utility>

// Contact tree nodes linked by hand, as the model links them, for the rules
// that work on nodes without a model.
inline ContactNode* childNode(ContactNode& parent, ContactEntryPtr entry, bool visible = true)
{
    auto child = std::make_unique<ContactNode>();
    child->entry = std::move(entry);
    child->parent = &parent;
    child->visible = visible;
    ContactNode* node = child.get();
    parent.children.push_back(std::move(child));
    return node;
}
