/*
 * Keeps one hive of settings in a JSON file and reflects every change on disk. current() stats the
 * file and reuses the cached parsed hive while its signature (device, inode, size, times) is
 * unchanged; otherwise it parses the file again and classifies it as missing, valid, damaged or
 * unreadable. Reads only use a valid snapshot and treat every other state as empty. Every change
 * goes through modify(): it takes a lock file, drops the cache, reads the file again, lets an edit
 * function change a copy of the hive, moves a damaged file aside, then saves atomically with
 * QSaveFile.
 */
#include "settings/SettingsFile.h"

#include "base/Clock.h"
#include "settings/SettingsHive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <variant>

namespace {

// Enabled from critical upward by default, so the warnings written in log() stay hidden unless
// logging rules enable this category.
Q_LOGGING_CATEGORY(lc, "tavrin.settings.file", QtCriticalMsg)

constexpr QChar kSeparator = u'\\';
// Far above any real settings file; a bigger file is not read into memory.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
// How long modify() waits for another writer's lock before it gives up and logs.
constexpr int kLockTimeoutMs = 10000;
// The backup name carries the time only to the second, so up to this many numbered names are tried
// for damaged copies made within one second.
constexpr int kMaxDamagedCopies = 1000; // per second

// What identifies one version of the file on disk. An atomic save gives the
// file a new inode, so this changes with every save even within one tick of
// the clock.
struct Signature
{
    // A snapshot without a signature (missing, unreadable) never equals a new one, so those states
    // are checked again on every call.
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

} // namespace

struct SettingsFile::Snapshot
{
    FileState state = FileState::Missing;
    std::optional<Signature> signature;
    SettingsHive hive;
};

namespace {

const SystemClock& systemClock()
{
    static const SystemClock clock;
    return clock;
}

// lstat does not follow links, so a dangling symbolic link counts as present; any error other than
// ENOENT also counts as present, so a name whose state is unknown is never used as a target.
bool pathExists(const QString& path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 || errno != ENOENT;
}

} // namespace

// Without a clock the shared system clock is used, which sets the timestamps of damaged copies.
SettingsFile::SettingsFile(QString filePath, LogSink log, const Clock* clock)
    : m_filePath(std::move(filePath))
    , m_log(std::move(log))
    , m_clock(clock ? clock : &systemClock())
{
}

SettingsFile::~SettingsFile() = default;

// Example: "\\A\\\\B\\" becomes "A\\B"; an empty string or only backslashes gives an empty path,
// which the write methods refuse.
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
    // Every result replaces the cache, so the cache always holds the last state seen.
    auto remember = [this](FileState state, std::optional<Signature> signature = std::nullopt,
                           SettingsHive hive = {}) -> const Snapshot& {
        m_cache = std::make_unique<Snapshot>(Snapshot {state, signature, std::move(hive)});
        return *m_cache;
    };

    // ENOENT or ENOTDIR means the file or a folder on its path is absent; any other stat error
    // (such as no permission) is treated as unreadable.
    if (::stat(encoded.constData(), &info) != 0)
        return remember(errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Unreadable);
    // Not a regular file: it is never opened, and since no signature is kept it is checked again
    // on each call.
    if (!S_ISREG(info.st_mode))
        return remember(FileState::Damaged); // a folder, a pipe, a device: never opened

    const Signature signature {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    // An unchanged signature means the same file version, so it is not read or parsed again.
    if (m_cache && m_cache->signature == signature)
        return *m_cache;
    // An oversized file is cached as damaged with its signature, so it is not stat-checked into a
    // read again until it changes.
    if (info.st_size > kMaxFileSize)
        return remember(FileState::Damaged, signature);

    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return remember(FileState::Unreadable);
    // The read stops one byte past the limit, so a file that grew after stat is not read whole.
    std::optional<SettingsHive> hive = SettingsHive::parse(file.read(kMaxFileSize + 1));
    if (!hive)
        return remember(FileState::Damaged, signature);
    return remember(FileState::Valid, signature, std::move(*hive));
}

bool SettingsFile::readable() const
{
    // Missing and damaged files count as readable; only a file that exists but cannot be read does
    // not.
    return current().state != FileState::Unreadable;
}

bool SettingsFile::keyExists(QStringView key) const
{
    const Snapshot& snapshot = current();
    // Only a valid file has keys; a key implied by a deeper key counts as existing.
    return snapshot.state == FileState::Valid && snapshot.hive.keyExists(normalizedKeyPath(key));
}

bool SettingsFile::createKey(QStringView key)
{
    const QString path = normalizedKeyPath(key);
    if (path.isEmpty())
        return false;
    // An existing key gives Keep, so the file is not saved again and the call still succeeds.
    return modify([&path](SettingsHive& hive) {
        if (hive.hasOwnKey(path))
            return Edit::Keep;
        hive.materialize(path);
        return Edit::Apply;
    });
}

TextResult SettingsFile::readText(QStringView key, QStringView name) const
{
    const Snapshot& snapshot = current();
    // A missing, damaged or unreadable file yields the default result, Missing with empty text.
    if (snapshot.state != FileState::Valid)
        return {};
    const SettingsHive::Data* value = snapshot.hive.find(normalizedKeyPath(key), name);
    if (!value)
        return {};
    if (const auto* text = std::get_if<QString>(value))
        return {ValueStatus::Found, *text};
    // A number or an unknown JSON value stored under this name is reported as WrongType, never
    // converted.
    return {ValueStatus::WrongType, {}};
}

NumberResult SettingsFile::readNumber(QStringView key, QStringView name) const
{
    const Snapshot& snapshot = current();
    if (snapshot.state != FileState::Valid)
        return {};
    const SettingsHive::Data* value = snapshot.hive.find(normalizedKeyPath(key), name);
    if (!value)
        return {};
    if (const auto* number = std::get_if<quint32>(value))
        return {ValueStatus::Found, *number};
    return {ValueStatus::WrongType, 0};
}

bool SettingsFile::writeText(QStringView key, QStringView name, const QString& value, KeyCreation creation)
{
    return writeData(key, name, SettingsHive::Data(value), creation);
}

bool SettingsFile::writeNumber(QStringView key, QStringView name, quint32 value, KeyCreation creation)
{
    return writeData(key, name, SettingsHive::Data(value), creation);
}

bool SettingsFile::writeData(QStringView key, QStringView name, const SettingsHive::Data& data, KeyCreation creation)
{
    const QString path = normalizedKeyPath(key);
    if (path.isEmpty())
        return false;
    return modify([&](SettingsHive& hive) {
        // Writing the value already stored is a Keep: the file is neither saved nor given a new
        // signature.
        if (const SettingsHive::Data* stored = hive.find(path, name); stored && *stored == data)
            return Edit::Keep;
        // write() fails only for MustExist when the key does not exist, which rejects the whole
        // change.
        return hive.write(path, name, data, creation) ? Edit::Apply : Edit::Reject;
    });
}

bool SettingsFile::writeTexts(QStringView key, const QList<std::pair<QString, QString>>& values, KeyContents contents)
{
    const QString path = normalizedKeyPath(key);
    if (path.isEmpty())
        return false;
    return modify([&](SettingsHive& hive) {
        // Comparing the serialized form before and after decides whether anything changed, even
        // after Replace has cleared the key and it was then refilled identically.
        const QByteArray before = hive.serialize();
        if (contents == KeyContents::Replace)
            hive.clearKey(path);
        hive.materialize(path);
        for (const auto& [name, text] : values) {
            // One failing write rejects the batch, and none of the values are saved.
            if (!hive.write(path, name, SettingsHive::Data(text), KeyCreation::CreateMissing))
                return Edit::Reject;
        }
        return hive.serialize() == before ? Edit::Keep : Edit::Apply;
    });
}

bool SettingsFile::deleteValue(QStringView key, QStringView name)
{
    const QString path = normalizedKeyPath(key);
    return modify([&](SettingsHive& hive) { return hive.removeValue(path, name) ? Edit::Apply : Edit::Reject; });
}

bool SettingsFile::deleteKey(QStringView key)
{
    const QString path = normalizedKeyPath(key);
    if (path.isEmpty())
        return false; // the hive itself stays
    // removeKey reports false for a key that does not exist, which turns the call into a failure.
    return modify([&](SettingsHive& hive) { return hive.removeKey(path) ? Edit::Apply : Edit::Reject; });
}

QStringList SettingsFile::valueNames(QStringView key) const
{
    const Snapshot& snapshot = current();
    return snapshot.state == FileState::Valid ? snapshot.hive.valueNames(normalizedKeyPath(key)) : QStringList();
}

QStringList SettingsFile::subKeyNames(QStringView key) const
{
    const Snapshot& snapshot = current();
    return snapshot.state == FileState::Valid ? snapshot.hive.subKeyNames(normalizedKeyPath(key)) : QStringList();
}

bool SettingsFile::modify(const std::function<Edit(SettingsHive&)>& edit)
{
    const QString folder = QFileInfo(m_filePath).absolutePath();
    // mkpath also succeeds when the folder exists already.
    if (!QDir().mkpath(folder)) {
        log(QStringLiteral("Einstellungsdatei kann nicht geschrieben werden: %1").arg(m_filePath));
        return false;
    }
    // The lock file sits beside the store and is released when QLockFile is destroyed on every
    // return.
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockTimeoutMs)) {
        log(QStringLiteral("Einstellungsdatei ist gesperrt: %1").arg(m_filePath));
        return false;
    }

    // Dropping the cache forces a fresh parse under the lock, so a change saved by another process
    // just before is not lost.
    m_cache.reset(); // under the lock, always start from what is on disk
    const Snapshot& snapshot = current();
    if (snapshot.state == FileState::Unreadable) {
        log(QStringLiteral("Einstellungsdatei kann nicht gelesen werden, sie wird nicht "
                           "ersetzt: %1")
                .arg(m_filePath));
        return false;
    }
    const bool damaged = snapshot.state == FileState::Damaged;
    // A missing or damaged file starts as an empty hive, so the edit builds a new file.
    SettingsHive hive = snapshot.state == FileState::Valid ? snapshot.hive : SettingsHive {};
    switch (edit(hive)) {
    case Edit::Reject:
        return false;
    case Edit::Keep:
        return true;
    case Edit::Apply:
        break;
    }

    // A damaged file is moved aside only when there is something to save; Keep and Reject leave it
    // in place.
    if (damaged && !moveDamagedAside())
        return false;

    // QSaveFile writes to a temporary file and replaces the store only on commit, so a failed save
    // leaves the old file intact.
    QSaveFile file(m_filePath);
    const bool saved = file.open(QIODevice::WriteOnly)
                       && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                       && file.write(hive.serialize()) >= 0 && file.commit();
    // Dropping the cache makes the next read parse the file just written, whether or not the save
    // worked.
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
    // The name is the file path plus ".damaged-" and the clock time to the second; when taken,
    // "-2", "-3" and so on up to "-1000" are tried.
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
    // Every line goes both to the logging category and to the optional sink.
    qCWarning(lc) << line;
    if (m_log)
        m_log(line);
}
