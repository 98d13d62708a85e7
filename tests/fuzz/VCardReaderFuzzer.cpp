// Feeds arbitrary bytes to the vCard reader: whatever a contact store holds,
// reading it must never crash, hang or leak, and what comes back must keep
// the reader's promises.
#include "contacts/vcard/VCardReader.h"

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
    int skipped = -1;
    const QList<VCardContact> contacts = VCardReader::read(bytes, &skipped);
    // Every card, whole or damaged, takes at least the eleven bytes of
    // "BEGIN:VCARD".
    require(skipped >= 0);
    require(static_cast<size_t>(contacts.size() + skipped) <= size / 8 + 1);
    for (const VCardContact& contact : contacts) {
        // A date is either none at all or a real one.
        require(contact.birthday == VCardDate() || contact.birthday.isValid());
        require(contact.anniversary == VCardDate() || contact.anniversary.isValid());
    }
    return 0;
}
