/*
 * Pure mappings from whether any list exists and from the compose mode to the enabled states of
 * both menus; in fax mode deleting is never enabled.
 */
#include "lists/SavedListMenuRules.h"

SavedListMenuStates savedListMenusAfterReading(bool anyList, ComposeMode mode)
{
    if (!anyList)
        return {false, false};
    return {true, mode == ComposeMode::Sms};
}

SavedListMenuStates savedListMenusAfterModeSwitch(ComposeMode mode)
{
    const bool sms = mode == ComposeMode::Sms;
    return {sms, sms};
}
