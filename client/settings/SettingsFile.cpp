#include "settings/SettingsFile.h"

#include "base/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLockFile>
#include <QLoggingCategory>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>
#include <variant>

namespace {

Q_LOGGING_CATEGORY(lc, "tavrin.settings.file", QtCriticalMsg)

constexpr QChar kSeparator = u'\\';
// Far above any real settings file; a bigger file is not read into memory.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
constexpr int kLockTimeoutMs = 10000;
constexpr int kMaxDamagedCopies = 1000; // per second

// Same type as SettingsFile::Data: a text, a number, or whatever else a hand
// edit left there, kept as it is.
using Data = std::variant<QString, quint32, QJsonValue>;

struct StoredValue
{
    QString name; // as first spelt
    Data data;
};

struct StoredKey
{
    QString path;                      // normalized, as first spelt
    QMap<QString, StoredValue> values; // by case-folded name
};

QString fold(QStringView text)
{
    return text.toString().toCaseFolded();
}

bool isBelow(const QString& foldedPath, const QString& foldedAncestor)
{
    return foldedAncestor.isEmpty()
           || (foldedPath.size() > foldedAncestor.size() && foldedPath.startsWith(foldedAncestor)
               && foldedPath.at(foldedAncestor.size()) == kSeparator);
}

QString parentPath(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(kSeparator);
    return cut < 0 ? QString() : path.left(cut);
}

// What identifies one version of the file on disk. An atomic save gives the
// file a new inode, so this changes with every save even within one tick of
// the clock.
struct Signature
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    bool operator==(const Signature& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
               && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

enum class FileState {
    Missing,
    Valid,
    Damaged,    // not a settings file of ours: reads as empty, moved aside on write
    Unreadable, // exists but cannot be read: never replaced
};

// Qt's reader refuses a number beyond the range of a double (1e400) and with
// it the whole file. Such a number, and only a number of valid form, is
// turned into null at the place the reader names: a value of a wrong type
// that reads as its default, while the rest of the file is used.
bool nullOutOfRangeNumber(QByteArray& text, qsizetype at)
{
    static const QRegularExpression number(QStringLiteral(R"(^-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?$)"));
    const auto inNumber = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    at = std::clamp<qsizetype>(at, 0, text.size());
    qsizetype start = at;
    while (start > 0 && inNumber(text.at(start - 1)))
        --start;
    qsizetype end = at;
    while (end < text.size() && inNumber(text.at(end)))
        ++end;
    if (start == end || !number.match(QString::fromLatin1(text.mid(start, end - start))).hasMatch())
        return false;
    text.replace(start, end - start, "null");
    return true;
}

QJsonDocument readJson(const QByteArray& bytes, QJsonParseError& error)
{
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    QByteArray text;
    while (error.error == QJsonParseError::IllegalNumber) {
        if (text.isNull())
            text = bytes;
        if (!nullOutOfRangeNumber(text, error.offset))
            break;
        document = QJsonDocument::fromJson(text, &error);
    }
    return document;
}

Data parseValue(const QJsonValue& value)
{
    if (value.isString())
        return Data(value.toString());
    if (value.isDouble()) {
        constexpr qint64 kInvalid = std::numeric_limits<qint64>::min();
        const qint64 number = value.toInteger(kInvalid);
        // Negative numbers are taken as their two's complement, which is what
        // a hand edit of a signed value means.
        if (number >= std::numeric_limits<qint32>::min() && number <= qint64(std::numeric_limits<quint32>::max()))
            return Data(static_cast<quint32>(number));
    }
    return Data(value);
}

} // namespace

struct SettingsFile::Hive
{
    QMap<QString, StoredKey> keys; // by case-folded path

    bool keyExists(const QString& foldedPath) const
    {
        if (foldedPath.isEmpty() || keys.contains(foldedPath))
            return true;
        for (auto it = keys.lowerBound(foldedPath); it != keys.cend(); ++it) {
            if (!it.key().startsWith(foldedPath))
                break;
            if (isBelow(it.key(), foldedPath))
                return true;
        }
        return false;
    }

    // The path with every key name that exists already spelt as it was
    // first created.
    QString spelled(const QString& path) const
    {
        QStringList names = path.split(kSeparator);
        QString foldedPrefix;
        for (qsizetype i = 0; i < names.size(); ++i) {
            foldedPrefix += (i ? QString(kSeparator) : QString()) + fold(names.at(i));
            const StoredKey* match = nullptr;
            for (auto it = keys.cbegin(); it != keys.cend() && !match; ++it) {
                if (it.key() == foldedPrefix || isBelow(it.key(), foldedPrefix))
                    match = &*it;
            }
            if (!match)
                break;
            names[i] = match->path.split(kSeparator).at(i);
        }
        return names.join(kSeparator);
    }

    // The key itself, made explicit when it so far only lay above others.
    StoredKey& materialize(const QString& path)
    {
        const QString folded = fold(path);
        if (auto existing = keys.find(folded); existing != keys.end())
            return *existing;
        return *keys.insert(folded, StoredKey {spelled(path), {}});
    }

    bool write(const QString& path, QStringView name, const Data& data, KeyCreation creation)
    {
        if (creation == KeyCreation::MustExist && !keyExists(fold(path)))
            return false;
        StoredKey& key = materialize(path);
        const QString foldedName = fold(name);
        auto existing = key.values.find(foldedName);
        if (existing == key.values.end())
            key.values.insert(foldedName, StoredValue {name.toString(), data});
        else
            existing->data = data; // keeps the name's first spelling
        return true;
    }

    static std::optional<Hive> parse(const QByteArray& bytes);
    QByteArray serialize() const;

    const StoredValue* find(const QString& path, QStringView name) const
    {
        const auto key = keys.constFind(fold(path));
        if (key == keys.cend())
            return nullptr;
        const auto value = key->values.constFind(fold(name));
        return value == key->values.cend() ? nullptr : &*value;
    }
};

std::optional<SettingsFile::Hive> SettingsFile::Hive::parse(const QByteArray& bytes)
{
    QJsonParseError error {};
    const QJsonDocument document = readJson(bytes, error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    Hive hive;
    const QJsonObject root = document.object();
    for (auto keyIt = root.begin(); keyIt != root.end(); ++keyIt) {
        const QString path = normalizedKeyPath(keyIt.key());
        if (path.isEmpty() || !keyIt.value().isObject())
            return std::nullopt;
        StoredKey& key = hive.keys[fold(path)];
        if (key.path.isEmpty())
            key.path = path;
        const QJsonObject values = keyIt.value().toObject();
        for (auto valueIt = values.begin(); valueIt != values.end(); ++valueIt) {
            const QString foldedName = fold(valueIt.key());
            // Two spellings of one name would leave open which one counts.
            if (key.values.contains(foldedName))
                return std::nullopt;
            key.values.insert(foldedName, StoredValue {valueIt.key(), parseValue(valueIt.value())});
        }
    }
    return hive;
}

QByteArray SettingsFile::Hive::serialize() const
{
    QJsonObject root;
    for (const StoredKey& key : keys) {
        QJsonObject values;
        for (const StoredValue& value : key.values) {
            if (const auto* text = std::get_if<QString>(&value.data))
                values.insert(value.name, *text);
            else if (const auto* number = std::get_if<quint32>(&value.data))
                values.insert(value.name, qint64(*number));
            else
                values.insert(value.name, std::get<QJsonValue>(value.data));
        }
        root.insert(key.path, values);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

struct SettingsFile::Snapshot
{
    FileState state = FileState::Missing;
    std::optional<Signature> signature;
    Hive hive;
};

namespace {

const SystemClock& systemClock()
{
    static const SystemClock clock;
    return clock;
}

bool pathExists(const QString& path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 || errno != ENOENT;
}

} // namespace

SettingsFile::SettingsFile(QString filePath, LogSink log, const Clock* clock)
    : m_filePath(std::move(filePath))
    , m_log(std::move(log))
    , m_clock(clock ? clock : &systemClock())
{
}

SettingsFile::~SettingsFile() = default;

QString SettingsFile::normalizedKeyPath(QStringView key)
{
    QStringList names;
    for (QStringView name : key.split(kSeparator, Qt::SkipEmptyParts))
        names.append(name.toString());
    return names.join(kSeparator);
}

const SettingsFile::Snapshot& SettingsFile::current() const
{
    struct stat info
    {
    };
    const QByteArray encoded = QFile::encodeName(m_filePath);
    auto remember = [this](FileState state, std::optional<Signature> signature = std::nullopt,
                           Hive hive = {}) -> const Snapshot& {
        m_cache = std::make_unique<Snapshot>(Snapshot {state, signature, std::move(hive)});
        return *m_cache;
    };

    if (::stat(encoded.constData(), &info) != 0)
        return remember(errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Unreadable);
    if (!S_ISREG(info.st_mode))
        return remember(FileState::Damaged); // a folder, a pipe, a device: never opened

    const Signature signature {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    if (m_cache && m_cache->signature == signature)
        return *m_cache;
    if (info.st_size > kMaxFileSize)
        return remember(FileState::Damaged, signature);

    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return remember(FileState::Unreadable);
    std::optional<Hive> hive = Hive::parse(file.read(kMaxFileSize + 1));
    if (!hive)
        return remember(FileState::Damaged, signature);
    return remember(FileState::Valid, signature, std::move(*hive));
}

bool SettingsFile::readable() const
{
    return current().state != FileState::Unreadable;
}

bool SettingsFile::keyExists(QStringView key) const
{
    const Snapshot& snapshot = current();
    return snapshot.state == FileState::Valid && snapshot.hive.keyExists(fold(normalizedKeyPath(key)));
}

bool SettingsFile::createKey(QStringView key)
{
    const QString path = normalizedKeyPath(key);
    if (path.isEmpty())
        return false;
    return modify([&path](Hive& hive) {
        if (hive.keys.contains(fold(path)))
            return Edit::Keep;
        hive.materialize(path);
        return Edit::Apply;
    });
}

TextResult SettingsFile::readText(QStringView key, QStringView name) const
{
    const Snapshot& snapshot = current();
    if (snapshot.state != FileState::Valid)
        return {};
    const StoredValue* value = snapshot.hive.find(normalizedKeyPath(key), name);
    if (!value)
        return {};
    if (const auto* text = std::get_if<QString>(&value->data))
        return {ValueStatus::Found, *text};
    return {ValueStatus::WrongType, {}};
}

NumberResult SettingsFile::readNumber(QStringView key, QStringView name) const
{
    const Snapshot& snapshot = current();
    if (snapshot.state != FileState::Valid)
        return {};
    const StoredValue* value = snapshot.hive.find(normalizedKeyPath(key), name);
    if (!value)
        return {};
    if (const auto* number = std::get_if<quint32>(&value->data))
        return {ValueStatus::Found, *number};
    return {ValueStatus::WrongType, 0};
}

bool SettingsFile::writeText(QStringView key, QStringView name, const QString& value, KeyCreation creation)
{
    return writeData(key, name, Data(value), creation);
}

bool SettingsFile::writeNumber(QStringView key, QStringView name, quint32 value, KeyCreation creation)
{
    return writeData(key, name, Data(value), creation);
}

bool SettingsFile::writeData(QStringView key, QStringView name, const Data& data, KeyCreation creation)
{
    const QString path = normalizedKeyPath(key);
    if (path.isEmpty())
        return false;
    return modify([&](Hive& hive) {
        if (const StoredValue* stored = hive.find(path, name); stored && stored->data == data)
            return Edit::Keep;
        return hive.write(path, name, data, creation) ? Edit::Apply : Edit::Reject;
    });
}

bool SettingsFile::writeTexts(QStringView key, const QList<std::pair<QString, QString>>& values, KeyContents contents)
{
    const QString path = normalizedKeyPath(key);
    if (path.isEmpty())
        return false;
    return modify([&](Hive& hive) {
        const QByteArray before = hive.serialize();
        if (contents == KeyContents::Replace) {
            const QString folded = fold(path);
            hive.keys.removeIf(
                [&folded](const auto& entry) { return entry.key() == folded || isBelow(entry.key(), folded); });
        }
        hive.materialize(path);
        for (const auto& [name, text] : values) {
            if (!hive.write(path, name, Data(text), KeyCreation::CreateMissing))
                return Edit::Reject;
        }
        return hive.serialize() == before ? Edit::Keep : Edit::Apply;
    });
}

bool SettingsFile::deleteValue(QStringView key, QStringView name)
{
    const QString path = normalizedKeyPath(key);
    return modify([&](Hive& hive) {
        auto stored = hive.keys.find(fold(path));
        if (stored == hive.keys.end() || stored->values.remove(fold(name)) == 0)
            return Edit::Reject;
        return Edit::Apply;
    });
}

bool SettingsFile::deleteKey(QStringView key)
{
    const QString path = normalizedKeyPath(key);
    if (path.isEmpty())
        return false; // the hive itself stays
    const QString folded = fold(path);
    return modify([&](Hive& hive) {
        if (!hive.keyExists(folded))
            return Edit::Reject;
        const QString parent = parentPath(hive.spelled(path));
        hive.keys.removeIf(
            [&folded](const auto& entry) { return entry.key() == folded || isBelow(entry.key(), folded); });
        // The key above stays, even when it so far existed only through this one.
        if (!parent.isEmpty() && !hive.keyExists(fold(parent)))
            hive.materialize(parent);
        return Edit::Apply;
    });
}

QStringList SettingsFile::valueNames(QStringView key) const
{
    const Snapshot& snapshot = current();
    QStringList names;
    if (snapshot.state != FileState::Valid)
        return names;
    const auto stored = snapshot.hive.keys.constFind(fold(normalizedKeyPath(key)));
    if (stored == snapshot.hive.keys.cend())
        return names;
    for (const StoredValue& value : stored->values) // ordered by folded name
        names.append(value.name);
    return names;
}

QStringList SettingsFile::subKeyNames(QStringView key) const
{
    const Snapshot& snapshot = current();
    QStringList names;
    if (snapshot.state != FileState::Valid)
        return names;
    const QString folded = fold(normalizedKeyPath(key));
    const qsizetype depth = folded.isEmpty() ? 0 : folded.count(kSeparator) + 1;
    QMap<QString, QString> byFolded;
    for (auto it = snapshot.hive.keys.cbegin(); it != snapshot.hive.keys.cend(); ++it) {
        if (it.key() == folded || !isBelow(it.key(), folded))
            continue;
        const QString name = it->path.split(kSeparator).at(depth);
        if (!byFolded.contains(fold(name)))
            byFolded.insert(fold(name), name);
    }
    return byFolded.values();
}

bool SettingsFile::modify(const std::function<Edit(Hive&)>& edit)
{
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        log(QStringLiteral("Einstellungsdatei kann nicht geschrieben werden: %1").arg(m_filePath));
        return false;
    }
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockTimeoutMs)) {
        log(QStringLiteral("Einstellungsdatei ist gesperrt: %1").arg(m_filePath));
        return false;
    }

    m_cache.reset(); // under the lock, always start from what is on disk
    const Snapshot& snapshot = current();
    if (snapshot.state == FileState::Unreadable) {
        log(QStringLiteral("Einstellungsdatei kann nicht gelesen werden, sie wird nicht "
                           "ersetzt: %1")
                .arg(m_filePath));
        return false;
    }
    const bool damaged = snapshot.state == FileState::Damaged;
    Hive hive = snapshot.state == FileState::Valid ? snapshot.hive : Hive {};
    switch (edit(hive)) {
    case Edit::Reject:
        return false;
    case Edit::Keep:
        return true;
    case Edit::Apply:
        break;
    }

    if (damaged && !moveDamagedAside())
        return false;

    QSaveFile file(m_filePath);
    const bool saved = file.open(QIODevice::WriteOnly)
                       && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                       && file.write(hive.serialize()) >= 0 && file.commit();
    m_cache.reset();
    if (!saved) {
        file.cancelWriting();
        log(QStringLiteral("Einstellungsdatei kann nicht geschrieben werden: %1").arg(m_filePath));
        return false;
    }
    return true;
}

bool SettingsFile::moveDamagedAside()
{
    const QString base =
        m_filePath + QStringLiteral(".damaged-") + m_clock->now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = base;
    for (int n = 2; pathExists(target) && n <= kMaxDamagedCopies; ++n)
        target = base + QLatin1Char('-') + QString::number(n);

    // A rename keeps the damaged content exactly, whatever it is (even a folder).
    if (pathExists(target)
        || ::rename(QFile::encodeName(m_filePath).constData(), QFile::encodeName(target).constData()) != 0) {
        log(QStringLiteral("Einstellungsdatei beschädigt, Kopie kann nicht gesichert werden: %1").arg(m_filePath));
        return false;
    }
    log(QStringLiteral("Einstellungsdatei beschädigt, Kopie gesichert: %1").arg(target));
    return true;
}

void SettingsFile::log(const QString& line) const
{
    qCWarning(lc) << line;
    if (m_log)
        m_log(line);
}
