/*
 * Offers the send and flash-send commands from draft content, recipient count, the flash switch
 * and a running job.
 */
#include "messaging/SendCommands.h"

SendCommandStates sendCommandStates(const SendCommandInput& input)
{
    SendCommandStates states;
    if (input.jobRunning || input.recipients <= 0 || !input.draft.hasContent())
        return states;
    states.send = true;
    states.flash = input.flashAllowed && input.draft.mode == ComposeMode::Sms;
    return states;
}
