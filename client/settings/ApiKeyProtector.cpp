/*
 * Encrypts and decrypts stored texts with AES-256-GCM under a per-user key kept in a file. A
 * protected text is the prefix followed by base64 of nonce, ciphertext and tag, and the prefix
 * also serves as the authenticated data. protect() loads the key and creates the key file when it
 * is missing; unprotect() only loads it and passes texts without the prefix through unchanged. Key
 * bytes live in LoadedKey, which wipes them on destruction, and every failure comes back as an
 * empty optional, with file problems written to the log sink.
 */
#include "settings/ApiKeyProtector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

unsigned char* bytes(QByteArray& data)
{
    return reinterpret_cast<unsigned char*>(data.data());
}

// The prefix is authenticated along with the value, so a value cannot be
// passed off under another format version.
QByteArray associatedData()
{
    return ApiKeyProtector::kPrefix.toUtf8();
}

// Loops because read() may return fewer bytes than asked. An interrupted call is retried, and an
// error or end of file before the buffer is full gives false.
bool readExactly(int fd, QByteArray& buffer)
{
    qsizetype done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + done, size_t(buffer.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Loops until every byte is written. An interrupted call is retried, and an error or a zero-byte
// write gives false.
bool writeExactly(int fd, const QByteArray& buffer)
{
    qsizetype done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::write(fd, buffer.constData() + done, size_t(buffer.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

// The key bytes are wiped when they are no longer needed.
struct ApiKeyProtector::LoadedKey
{
    KeyState state = KeyState::Missing;
    QByteArray key;

    LoadedKey() = default;
    LoadedKey(KeyState s, QByteArray k = {})
        : state(s)
        , key(std::move(k))
    {
    }
    LoadedKey(LoadedKey&&) noexcept = default;
    LoadedKey& operator=(LoadedKey&&) noexcept = default; // swaps: the old bytes get wiped too
    ~LoadedKey()
    {
        // OPENSSL_cleanse is used because the compiler cannot drop it as a dead store, as it could
        // a plain memset before the memory is freed.
        if (!key.isEmpty())
            OPENSSL_cleanse(key.data(), size_t(key.size()));
    }
};

ApiKeyProtector::ApiKeyProtector(QString keyFilePath, LogSink log)
    : m_keyFilePath(std::move(keyFilePath))
    , m_log(std::move(log))
{
}

bool ApiKeyProtector::isProtected(QStringView stored)
{
    // Only the prefix is checked; the rest is validated when decoding.
    return stored.startsWith(kPrefix);
}

std::optional<QString> ApiKeyProtector::protect(const QString& plain)
{
    LoadedKey loaded = loadKey();
    // Only a missing file leads to a new key. An unusable one (wrong owner, mode or size, or a
    // read error) is left alone, and protect() fails.
    if (loaded.state == KeyState::Missing)
        loaded = createKey();
    if (loaded.state != KeyState::Usable)
        return std::nullopt;

    const QByteArray input = plain.toUtf8();
    const QByteArray aad = associatedData();
    // A fresh random nonce for each call, so protecting the same text twice gives different
    // results.
    QByteArray nonce(kNonceSize, Qt::Uninitialized);
    // GCM works as a stream mode, so the ciphertext is exactly as long as the input.
    QByteArray cipher(input.size(), Qt::Uninitialized);
    QByteArray tag(kTagSize, Qt::Uninitialized);
    if (RAND_bytes(bytes(nonce), int(nonce.size())) != 1)
        return std::nullopt;

    CipherContext ctx = newContext();
    int length = 0;
    int finalLength = 0;
    // Each step runs only if the previous one returned 1. The nonce length is set before key and
    // nonce are given, the authenticated data is passed with a null output buffer, and the tag is
    // read only after the final call.
    const bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(kNonceSize), nullptr) == 1
                    && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(loaded.key), bytes(nonce)) == 1
                    && EVP_EncryptUpdate(ctx.get(), nullptr, &length, bytes(aad), int(aad.size())) == 1
                    && EVP_EncryptUpdate(ctx.get(), bytes(cipher), &length, bytes(input), int(input.size())) == 1
                    && EVP_EncryptFinal_ex(ctx.get(), bytes(cipher) + length, &finalLength) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, int(kTagSize), tag.data()) == 1;
    if (!ok)
        return std::nullopt;
    // For GCM the final call writes no bytes, so the size equals the input size.
    cipher.resize(length + finalLength);
    // The layout is nonce, ciphertext, tag, which unprotect splits again by the fixed sizes.
    return kPrefix.toString() + QString::fromLatin1((nonce + cipher + tag).toBase64());
}

std::optional<QString> ApiKeyProtector::unprotect(const QString& stored) const
{
    if (!isProtected(stored))
        return stored;

    // Strict decoding: an invalid base64 character fails the whole value instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(QStringView(stored).mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Anything shorter than nonce plus tag cannot be valid. An empty ciphertext, from an empty
    // plain text, is allowed.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize)
        return std::nullopt;
    const QByteArray& data = decoded.decoded;
    const QByteArray nonce = data.left(kNonceSize);
    const QByteArray cipher = data.mid(kNonceSize, data.size() - kNonceSize - kTagSize);
    QByteArray tag = data.right(kTagSize);

    // unprotect never creates a key, so with the file missing decryption fails.
    const LoadedKey loaded = loadKey();
    if (loaded.state != KeyState::Usable)
        return std::nullopt;

    const QByteArray aad = associatedData();
    QByteArray plain(cipher.size(), Qt::Uninitialized);
    CipherContext ctx = newContext();
    int length = 0;
    int finalLength = 0;
    const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(kNonceSize), nullptr) == 1
                    && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(loaded.key), bytes(nonce)) == 1
                    && EVP_DecryptUpdate(ctx.get(), nullptr, &length, bytes(aad), int(aad.size())) == 1
                    && EVP_DecryptUpdate(ctx.get(), bytes(plain), &length, bytes(cipher), int(cipher.size())) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, int(kTagSize), tag.data()) == 1
                    && EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + length, &finalLength) == 1;
    std::optional<QString> result;
    if (ok) {
        plain.resize(length + finalLength);
        result = QString::fromUtf8(plain);
    }
    // The decrypted bytes are wiped whether or not decryption succeeded; the result is a separate
    // UTF-16 string built from them.
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    return result;
}

ApiKeyProtector::LoadedKey ApiKeyProtector::loadKey() const
{
    const QByteArray path = QFile::encodeName(m_keyFilePath);
    // O_NOFOLLOW refuses a symbolic link as the last path component. That error is not ENOENT, so
    // it makes the key unusable.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // Only a missing file counts as Missing; every other open error makes the key unusable.
        if (errno == ENOENT)
            return {KeyState::Missing};
        log(QStringLiteral("Schlüsseldatei kann nicht gelesen werden: %1").arg(m_keyFilePath));
        return {KeyState::Unusable};
    }
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });

    struct stat info
    {
    };
    // The checks use the opened descriptor, so they describe the same file that is then read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        log(QStringLiteral("Schlüsseldatei ist keine Datei: %1").arg(m_keyFilePath));
        return {KeyState::Unusable};
    }
    // The file must belong to the effective user and grant no group or other permission at all.
    // Mode 0600 or 0400 passes; 0640 fails.
    if (info.st_uid != ::geteuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        log(QStringLiteral("Schlüsseldatei ist nicht nur für den Benutzer lesbar und wird nicht "
                           "verwendet: %1")
                .arg(m_keyFilePath));
        return {KeyState::Unusable};
    }
    if (info.st_size != kKeySize) {
        log(QStringLiteral("Schlüsseldatei hat die falsche Größe und wird nicht verwendet: %1").arg(m_keyFilePath));
        return {KeyState::Unusable};
    }
    // The buffer is created at full size for readExactly to fill. If the read fails, the partly
    // filled buffer is wiped when the local object goes away.
    LoadedKey loaded(KeyState::Usable, QByteArray(kKeySize, '\0'));
    if (!readExactly(fd, loaded.key)) {
        log(QStringLiteral("Schlüsseldatei kann nicht gelesen werden: %1").arg(m_keyFilePath));
        return {KeyState::Unusable};
    }
    return loaded;
}

ApiKeyProtector::LoadedKey ApiKeyProtector::createKey()
{
    auto failed = [this] {
        log(QStringLiteral("Schlüsseldatei kann nicht angelegt werden: %1").arg(m_keyFilePath));
        return LoadedKey(KeyState::Unusable);
    };
    // Parent directories are created first; mkpath also succeeds when they already exist.
    if (!QDir().mkpath(QFileInfo(m_keyFilePath).absolutePath()))
        return failed();

    LoadedKey fresh(KeyState::Usable, QByteArray(kKeySize, '\0'));
    if (RAND_bytes(bytes(fresh.key), int(kKeySize)) != 1)
        return failed();

    // Written completely under a private name first and then linked into
    // place, so nobody ever sees a half-written key; link() fails when another
    // process got there first, and its key is the one to use.
    QByteArray temporary = QFile::encodeName(m_keyFilePath) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // O_CREAT | O_EXCL, mode 0600
    if (fd < 0)
        return failed();
    // The data is flushed to disk before the final name can point at it.
    const bool written = writeExactly(fd, fresh.key) && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(temporary.constData(), QFile::encodeName(m_keyFilePath).constData()) == 0;
    // errno is saved straight after link(), before unlink() can change it.
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked)
        return fresh;
    // When the other process's key is loaded instead, this fresh key is wiped as it goes out of
    // scope.
    if (written && linkError == EEXIST)
        return loadKey();
    return failed();
}

void ApiKeyProtector::log(const QString& line) const
{
    // Without a sink, log lines are dropped.
    if (m_log)
        m_log(line);
}
