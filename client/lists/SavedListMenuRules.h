#pragma once

#include "contacts/ComposeMode.h"

// The enabled states of the two menus that offer the saved distribution
// lists: "Verteilerliste laden" (recipient list context menu) and
// "Verteilerliste löschen" (main menu "Bearbeiten", deletes saved lists).
// Saved lists hold mobile numbers, so fax mode offers neither.
struct SavedListMenuStates
{
    bool load = false;
    bool remove = false;
};

// After the lists were read: nothing to offer disables both; otherwise
// loading is offered, deleting only in SMS mode.
SavedListMenuStates savedListMenusAfterReading(bool anyList, ComposeMode mode);
// After a switch of the compose mode: both follow the mode.
SavedListMenuStates savedListMenusAfterModeSwitch(ComposeMode mode);
