/*
 * Keeps the remembered SMS recipients as numbered name and phone values under one settings key,
 * numbered from 1. Reading and writing are both capped by the caller's limit and by kMaxStored,
 * whichever is smaller. write and replace build the same values and differ only in that replace
 * passes KeyContents::Replace to writeTexts. historyLimit supplies the usual limit from the
 * settings.
 */
#include "history/HistoryStore.h"

#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

#include <algorithm>

namespace {

constexpr int kDefaultLimit = 20;

QString numbered(QStringView prefix, int number)
{
    // The number is padded to three digits, so 7 becomes prefix plus "007".
    return prefix.toString() + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

} // namespace

HistoryStore::HistoryStore(SettingsFile& file)
    : m_file(file)
{
}

QString HistoryStore::nameValue(int number)
{
    return numbered(SettingsKeys::kHistoryCustomerNamePrefix, number);
}

QString HistoryStore::phoneValue(int number)
{
    return numbered(SettingsKeys::kHistoryCustomerPhonePrefix, number);
}

QList<HistoryEntry> HistoryStore::read(int limit) const
{
    QList<HistoryEntry> entries;
    if (!m_file.keyExists(SettingsKeys::kHistoryKey))
        return entries;
    // A number whose name or phone is missing is skipped, so later entries move up in the returned
    // list.
    for (int number = 1; number <= std::min(limit, kMaxStored); ++number) {
        const TextResult name = m_file.readText(SettingsKeys::kHistoryKey, nameValue(number));
        const TextResult phone = m_file.readText(SettingsKeys::kHistoryKey, phoneValue(number));
        if (name.found() && phone.found())
            entries.append({name.value, phone.value});
    }
    return entries;
}

QList<std::pair<QString, QString>> HistoryStore::values(const QList<HistoryEntry>& entries, int limit) const
{
    QList<std::pair<QString, QString>> values;
    // The smallest of the three wins; a limit of zero or below yields no values.
    const qsizetype count = std::min<qsizetype>({entries.size(), limit, kMaxStored});
    for (qsizetype position = 0; position < count; ++position) {
        const int number = static_cast<int>(position) + 1;
        values.append({nameValue(number), entries.at(position).customerName});
        values.append({phoneValue(number), entries.at(position).customerPhone});
    }
    return values;
}

bool HistoryStore::write(const QList<HistoryEntry>& entries, int limit)
{
    return m_file.writeTexts(SettingsKeys::kHistoryKey, values(entries, limit));
}

bool HistoryStore::remove()
{
    // Returns false without deleting when the key does not exist.
    return m_file.keyExists(SettingsKeys::kHistoryKey) && m_file.deleteKey(SettingsKeys::kHistoryKey);
}

bool HistoryStore::replace(const QList<HistoryEntry>& entries, int limit)
{
    return m_file.writeTexts(SettingsKeys::kHistoryKey, values(entries, limit), KeyContents::Replace);
}

int historyLimit(const Settings& settings)
{
    const std::optional<qint32> stored = settings.stored(SettingsKeys::kHistoryLength);
    // A missing or zero stored length means the default of 20; any other stored value is returned
    // as it is.
    return !stored || *stored == 0 ? kDefaultLimit : *stored;
}
