// Feeds arbitrary bytes to the gateway answer reader: it must never crash,
// hang or leak, whatever the gateway (or something in between) sends.
#include "gateway/GatewayAnswer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const GatewayAnswer answer = GatewayAnswer::read(text);
    // Touch the result so that nothing is optimised away.
    volatile qsizetype sink = answer.files.size() + answer.parseError.size() + answer.code;
    (void)sink;
    return 0;
}
