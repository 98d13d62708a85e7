#pragma once

#include "messaging/MessageDraft.h"

// Which send commands are offered: the send button with "Nachricht
// versenden" (main menu and the text's context menu), and "Nachricht
// versenden [Flash-SMS]" (both menus).
struct SendCommandStates
{
    bool send = false;
    bool flash = false;
};

struct SendCommandInput
{
    const MessageDraft& draft;
    int recipients = 0;
    bool flashAllowed = false; // the stored switch "FlashSMSOK"
    bool jobRunning = false;
};

// Something to send and someone to send it to; a flash SMS besides only
// when the switch allows it and the message is an SMS. Nothing while a job
// is already sending.
SendCommandStates sendCommandStates(const SendCommandInput& input);
