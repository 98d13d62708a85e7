#pragma once

#include "settings/SettingsFile.h"

#include <QByteArray>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <variant>

// One hive of settings in memory, and its JSON form: keys by path (key
// names joined by backslashes), each with its values. Key and value names
// compare without regard to case and keep the spelling of their first
// creation. A value is a text, a 32-bit number, or whatever else a hand
// edit left there, kept as it is. Paths handed in are normalized
// (SettingsFile::normalizedKeyPath).
class SettingsHive
{
public:
    using Data = std::variant<QString, quint32, QJsonValue>;

    // nullopt for anything that is not a settings file of ours (not an
    // object of key objects, a name spelt two ways in one key). A number
    // beyond a double's range, which Qt's reader refuses with the whole
    // file, reads as a value of the wrong type instead.
    static std::optional<SettingsHive> parse(const QByteArray& bytes);
    QByteArray serialize() const;

    // A key exists when it was created or lies above a key that was.
    bool keyExists(const QString& path) const;
    // Created itself, not merely lying above another key.
    bool hasOwnKey(const QString& path) const;
    // The key itself, made explicit when it so far only lay above others.
    void materialize(const QString& path);

    const Data* find(const QString& path, QStringView name) const;
    // False when the key must exist and does not.
    bool write(const QString& path, QStringView name, const Data& data, KeyCreation creation);
    // False when there was no such value.
    bool removeValue(const QString& path, QStringView name);
    // The key with every key below it; the key above stays. False when the
    // key did not exist.
    bool removeKey(const QString& path);
    // Empties the key and removes every key below it.
    void clearKey(const QString& path);

    QStringList valueNames(const QString& path) const;
    QStringList subKeyNames(const QString& path) const;

private:
    struct Value
    {
        QString name; // as first spelt
        Data data;
    };
    struct Key
    {
        QString path;                // as first spelt
        QMap<QString, Value> values; // by case-folded name
    };

    QString spelled(const QString& path) const;
    void removeTree(const QString& foldedPath);

    QMap<QString, Key> m_keys; // by case-folded path
};
