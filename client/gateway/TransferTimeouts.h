#pragma once

// Time-outs of one transfer; the response time-outs count from the moment the
// connection is up and the request goes out.
struct TransferTimeouts
{
    int connectMs = 5000;
    // Message and update requests: the whole answer must have arrived by
    // then, however busily a slow server drips it.
    int responseMs = 5000;
    // Downloads of update files: restarts with every byte that moves, so a
    // slow but steady download is never cut off.
    int downloadIdleMs = 60000;
};
