#pragma once

#include "contacts/TTreeDataClass.h"

#include <memory>

// A contact entry is shared between the contact tree node that shows it and
// the recipient list that holds it, so neither can leave the other with a
// freed entry when a source is re-read or a subtree rebuilt.
using ContactEntry = std::shared_ptr<TTreeDataClass>;
