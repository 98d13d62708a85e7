/*
 * Packs an entry's twelve texts into one character block. setTexts() first works out for each text
 * an end offset and either its own characters or a link to an equal earlier text, then copies into
 * a new block; text() reads them back. The copy constructor duplicates the block, and setText()
 * rewrites every text through texts() and setTexts().
 */
#include "contacts/ContactEntry.h"

#include <algorithm>
#include <limits>

namespace {

// This limit keeps every end offset within a quint16.
constexpr qsizetype kMaxLength = std::numeric_limits<quint16>::max();

} // namespace

ContactEntry::ContactEntry(const ContactEntry& other)
    : entryId(other.entryId)
    , ownContactId(other.ownContactId)
    , folderId(other.folderId)
    , gender(other.gender)
    , source(other.source)
    , isFolder(other.isFolder)
    , birthday(other.birthday)
    , anniversary(other.anniversary)
    , m_ends(other.m_ends)
    , m_repeats(other.m_repeats)
{
    if (const qsizetype size = other.length(); size > 0) {
        m_chars = std::make_unique_for_overwrite<char16_t[]>(size_t(size));
        std::copy_n(other.m_chars.get(), size, m_chars.get());
    }
}

ContactEntry& ContactEntry::operator=(const ContactEntry& other)
{
    // Building a copy first and moving it in leaves *this unchanged when the allocation throws.
    if (this != &other)
        *this = ContactEntry(other);
    return *this;
}

ContactEntry::Texts ContactEntry::texts() const
{
    Texts values;
    for (int i = 0; i < kTextCount; ++i)
        values[Text(i)] = text(Text(i));
    return values;
}

void ContactEntry::setText(Text which, QStringView value)
{
    Texts values = texts();
    values[which] = value;
    setTexts(values);
}

void ContactEntry::setTexts(const Texts& values)
{
    // Where each text goes: behind the ones before it, or onto an equal
    // one placed before it. `owners` are the texts that hold characters.
    std::array<quint16, kTextCount> ends {};
    std::array<quint16, kTextCount> sizes {};
    std::array<int, kTextCount> owners {};
    int ownerCount = 0;
    quint64 repeats = 0;
    qsizetype total = 0;
    for (int i = 0; i < kTextCount; ++i) {
        const QStringView value = values.values[size_t(i)];
        if (!value.isEmpty()) {
            int same = -1;
            // Only owners are compared, so a repeat always names a text that holds characters,
            // never another repeat.
            for (int k = 0; k < ownerCount && same < 0; ++k) {
                const QStringView placed = values.values[size_t(owners[size_t(k)])];
                if (placed.size() == value.size() && placed == value)
                    same = owners[size_t(k)];
            }
            if (same >= 0) {
                // Four bits per text hold the owner's index plus one: a FirstName equal to FileAs
                // stores 1 in bits 8 to 11.
                repeats |= quint64(same + 1) << (4 * i);
            } else if (total < kMaxLength) {
                qsizetype size = std::min(value.size(), kMaxLength - total);
                if (size < value.size() && value[size - 1].isHighSurrogate())
                    --size; // never half of a character outside the basic plane
                if (size > 0) {
                    sizes[size_t(i)] = quint16(size);
                    owners[size_t(ownerCount++)] = i;
                    total += size;
                }
            }
        }
        // Every text records the running total, so an empty, dropped or repeating text gets a
        // zero-length range there.
        ends[size_t(i)] = quint16(total);
    }

    // Filled apart and then swapped in: the values may point into the
    // characters being replaced.
    std::unique_ptr<char16_t[]> chars;
    if (total > 0) {
        chars = std::make_unique_for_overwrite<char16_t[]>(size_t(total));
        for (int k = 0; k < ownerCount; ++k) {
            const size_t i = size_t(owners[size_t(k)]);
            std::copy_n(values.values[i].utf16(), sizes[i], chars.get() + ends[i] - sizes[i]);
        }
    }
    m_chars = std::move(chars);
    m_ends = ends;
    m_repeats = repeats;
}
