#pragma once

// Time-outs of one transfer. A response time-out counts from the moment the
// request has gone out and restarts with every byte that moves, so a slow but
// steady download is never cut off.
struct TransferTimeouts
{
    int connectMs = 5000;
    int responseMs = 5000;      // message and update requests
    int downloadIdleMs = 60000; // downloads of update files
};
