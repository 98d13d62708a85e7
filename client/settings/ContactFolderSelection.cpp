/*
 * Keeps the user's chosen contact-store folder names as numbered text values under one settings
 * key. load collects each readable value in the order valueNames gives. save rewrites the key's
 * whole contents at once, or removes the key when the list is empty.
 */
#include "settings/ContactFolderSelection.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

QStringList ContactFolderSelection::load(const SettingsFile& file)
{
    QStringList names;
    if (!file.keyExists(SettingsKeys::kOutlookFolderNamesKey))
        return names;
    for (const QString& valueName : file.valueNames(SettingsKeys::kOutlookFolderNamesKey)) {
        const TextResult text = file.readText(SettingsKeys::kOutlookFolderNamesKey, valueName);
        // A value that is missing or not text is skipped, so the list can be shorter than the
        // number of values.
        if (text.found())
            names.append(text.value);
    }
    return names;
}

bool ContactFolderSelection::save(SettingsFile& file, const QStringList& names)
{
    // An empty list succeeds when the key is already absent; otherwise the result is that of
    // deleting it.
    if (names.isEmpty())
        return !file.keyExists(SettingsKeys::kOutlookFolderNamesKey)
               || file.deleteKey(SettingsKeys::kOutlookFolderNamesKey);
    QList<std::pair<QString, QString>> values;
    values.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        values.append({QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), names.at(i)});
    return file.writeTexts(SettingsKeys::kOutlookFolderNamesKey, values, KeyContents::Replace);
}
