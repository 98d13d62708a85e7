#include "contacts/ContactEntry.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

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
        std::memcpy(m_chars.get(), other.m_chars.get(), size_t(size) * sizeof(char16_t));
    }
}

ContactEntry& ContactEntry::operator=(const ContactEntry& other)
{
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
    // one placed before it.
    std::array<quint16, kTextCount> ends {};
    std::array<qsizetype, kTextCount> sizes {};
    quint64 repeats = 0;
    qsizetype total = 0;
    for (int i = 0; i < kTextCount; ++i) {
        const QStringView value = values.values[size_t(i)];
        if (!value.isEmpty()) {
            int earlier = 0;
            while (earlier < i && (sizes[size_t(earlier)] == 0 || values.values[size_t(earlier)] != value))
                ++earlier;
            if (earlier < i) {
                repeats |= quint64(earlier + 1) << (4 * i);
            } else {
                qsizetype size = std::min(value.size(), kMaxLength - total);
                if (size < value.size() && size > 0 && value[size - 1].isHighSurrogate())
                    --size; // never half of a character outside the basic plane
                sizes[size_t(i)] = size;
                total += size;
            }
        }
        ends[size_t(i)] = quint16(total);
    }

    // Filled apart and then swapped in: the values may point into the
    // characters being replaced.
    std::unique_ptr<char16_t[]> chars;
    if (total > 0) {
        chars = std::make_unique_for_overwrite<char16_t[]>(size_t(total));
        for (int i = 0; i < kTextCount; ++i) {
            if (sizes[size_t(i)] > 0)
                std::memcpy(chars.get() + ends[size_t(i)] - sizes[size_t(i)], values.values[size_t(i)].data(),
                            size_t(sizes[size_t(i)]) * sizeof(char16_t));
        }
    }
    m_chars = std::move(chars);
    m_ends = ends;
    m_repeats = repeats;
}
