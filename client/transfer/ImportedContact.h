#pragma once

#include "database/OwnContactStore.h"

#include <QStringList>

// One contact of an import file, mapped to the columns the address dialog
// writes, with what the mapping had to leave out.
struct ImportedContact
{
    OwnContactRecord record; // id and folderId are not set
    // "Field: value" for every value the own contacts have no column for.
    QStringList notKept;
    // The dialog's labels of the fields cut to their column's length.
    QStringList cut;
};
