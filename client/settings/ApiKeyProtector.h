#pragma once

#include "base/LogSink.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// Keeps the stored API key readable by its own user only: AES-256-GCM with a
// random key in a file that only the user may read (mode 0600). The protected
// form is kPrefix followed by base64(nonce | ciphertext | tag); a stored value
// without the prefix is a plain key of an earlier version.
class ApiKeyProtector
{
public:
    static constexpr QStringView kPrefix = u"tvp1:";
    static constexpr qsizetype kKeySize = 32;
    static constexpr qsizetype kNonceSize = 12;
    static constexpr qsizetype kTagSize = 16;

    explicit ApiKeyProtector(QString keyFilePath, LogSink log = {});

    const QString& keyFilePath() const { return m_keyFilePath; }

    // Creates the key file on first use. std::nullopt when there is no usable key.
    std::optional<QString> protect(const QString& plain);

    // A value without the prefix comes back unchanged. std::nullopt when a
    // protected value cannot be opened: another user's value, a lost key file,
    // a changed value.
    std::optional<QString> unprotect(const QString& stored) const;

    static bool isProtected(QStringView stored);

private:
    enum class KeyState { Usable, Missing, Unusable };
    struct LoadedKey;

    LoadedKey loadKey() const;
    LoadedKey createKey();
    void log(const QString& line) const;

    QString m_keyFilePath;
    LogSink m_log;
};
