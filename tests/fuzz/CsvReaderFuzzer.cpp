// Feeds arbitrary bytes to the CSV reader: whatever file a user picks for an
// import, reading it must never crash, hang or leak, and every row it gives
// must be exactly as wide as the header.
#include "transfer/CsvReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CsvTable table = CsvReader::read(bytes);
    require(table.separator == u';' || table.separator == u',');
    // Every row takes at least one byte.
    require(static_cast<size_t>(table.rows.size()) <= size);
    for (const QStringList& row : table.rows)
        require(row.size() == table.header.size());
    return 0;
}
