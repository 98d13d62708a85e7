#pragma once

#include "base/LogSink.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <utility>
#include <variant>

class Clock;
class SettingsHive;

// Outcome of reading one value.
enum class ValueStatus {
    Found,
    Missing,   // the key or the value does not exist
    WrongType, // the value exists with another type (the other one, or one a hand edit left)
};

template <typename T>
struct ValueResult
{
    ValueStatus status = ValueStatus::Missing;
    T value {};

    bool found() const { return status == ValueStatus::Found; }
};

using TextResult = ValueResult<QString>;
using NumberResult = ValueResult<quint32>;

// What a write of several values does with what the key held before.
enum class KeyContents {
    Keep,    // other values and the keys below stay
    Replace, // the key holds exactly the written values afterwards
};

// Whether a write may create the key (and the keys above it).
enum class KeyCreation {
    CreateMissing,
    MustExist,
};

// One hive of the settings store, kept in one JSON file (its form is
// SettingsHive's): a flat object keyed by the full key path, each key an
// object of values (strings are text values, integers 32-bit number values). Key paths are key names separated by
// backslashes; key and value names compare without regard to case and keep the
// spelling of their first creation. A value of any other JSON type (true,
// 1.5, null, an object; a hand edit) reads as WrongType and is kept as it is
// until it is written.
//
// Every operation looks at the file again, so a value written by another
// process is seen by the next read. Writes are read-modify-write under a lock
// file beside the store and replace the file atomically. A damaged file (not
// an object of key objects) reads as empty; before the first write replaces
// it, it is moved aside and logged.
class SettingsFile
{
public:
    explicit SettingsFile(QString filePath, LogSink log = {}, const Clock* clock = nullptr);
    ~SettingsFile();

    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const QString& filePath() const { return m_filePath; }

    // False when the file exists but cannot be read (no permission, a
    // symbolic link that leads nowhere readable): its values then read as
    // missing, and no write replaces it.
    bool readable() const;

    // A key exists when it was created or lies above a key that was.
    bool keyExists(QStringView key) const;
    bool createKey(QStringView key);

    TextResult readText(QStringView key, QStringView name) const;
    NumberResult readNumber(QStringView key, QStringView name) const;

    bool writeText(QStringView key, QStringView name, const QString& value,
                   KeyCreation creation = KeyCreation::CreateMissing);
    bool writeNumber(QStringView key, QStringView name, quint32 value,
                     KeyCreation creation = KeyCreation::CreateMissing);

    // Several text values (name, text) of one key in a single save, so that
    // a crash leaves either all of them or none; creates the key when
    // missing.
    bool writeTexts(QStringView key, const QList<std::pair<QString, QString>>& values,
                    KeyContents contents = KeyContents::Keep);

    // Both return false when there was nothing to delete.
    bool deleteValue(QStringView key, QStringView name);
    bool deleteKey(QStringView key); // with all keys below it

    // Sorted without regard to case, as first spelt.
    QStringList valueNames(QStringView key) const;
    QStringList subKeyNames(QStringView key) const;

    // The key path as stored: names joined by single backslashes, no
    // backslash at either end.
    static QString normalizedKeyPath(QStringView key);

private:
    struct Snapshot;
    // What an edit did to the hive: Apply saves it, Keep succeeds without
    // saving (nothing changed), Reject fails without saving.
    enum class Edit { Apply, Keep, Reject };

    const Snapshot& current() const;
    bool writeData(QStringView key, QStringView name, const std::variant<QString, quint32, QJsonValue>& data,
                   KeyCreation creation);
    bool modify(const std::function<Edit(SettingsHive&)>& edit);
    bool moveDamagedAside();
    void log(const QString& line) const;

    QString m_filePath;
    LogSink m_log;
    const Clock* m_clock;
    mutable std::unique_ptr<Snapshot> m_cache;
};
