#pragma once

#include "gateway/Recipient.h"
#include "gateway/TransferFailure.h"

// What the gateway made of one recipient's request. `code`: 0 sent (or
// accepted for the scheduled time), 10 key or login wrong, 20 no credit,
// 30 number wrong, -1 transfer failure or unspecified refusal.
struct RecipientResult
{
    Recipient recipient;
    int code = -1;
    // Why the transfer failed when it did (code -1); None when an answer came.
    TransferFailure failure = TransferFailure::None;

    bool sent() const { return code == 0; }
};
