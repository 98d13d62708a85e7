#pragma once

#include <QString>

struct ContactNode;

// What a node of the contact tree says: its text (DisplayRole) and its
// hint (ToolTipRole).
namespace ContactTreeText {

// A contact its save-as name; a folder its name, with the number of its
// visible contacts when it shows its count and holds any.
QString displayText(const ContactNode& node);

// A contact its name and the details that are filled, one per line; a
// folder its text.
QString toolTip(const ContactNode& node);

} // namespace ContactTreeText
