#include "base/KonfigIni.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <limits>
#include <optional>

namespace {

// A konfig.ini is a few hundred bytes; of a huge file at that path only the
// start is read, so a misplaced disk image cannot fill the memory.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

// Keys by "section\nkey", both lower-cased; the first occurrence wins, as
// with the Windows profile functions.
using IniValues = QHash<QString, QString>;

QString makeKey(QStringView section, QStringView key)
{
    return section.toString().toLower() + u'\n' + key.toString().toLower();
}

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Files written with Notepad on a German Windows are Windows-1252.
    QStringDecoder ansi("Windows-1252", QStringDecoder::Flag::Stateless);
    if (ansi.isValid())
        return ansi(bytes);
    return QString::fromLatin1(bytes);
}

IniValues parse(const QString& text)
{
    IniValues values;
    QString section;
    bool inSection = false;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        const QStringView line = QStringView(text).mid(pos, end - pos).trimmed();
        pos = end + 1;

        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Keys under a broken header belong to no section we know.
            inSection = close > 0;
            section = inSection ? line.mid(1, close - 1).trimmed().toString() : QString();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inSection || eq < 0)
            continue;
        const QStringView key = line.left(eq).trimmed();
        QStringView value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        const QString id = makeKey(section, key);
        if (!values.contains(id))
            values.insert(id, value.toString());
    }
    return values;
}

// Like Delphi's StrToIntDef: decimal with an optional sign, or hexadecimal
// after "$" or "0x"; anything else, including an out-of-range number, fails.
std::optional<int> parseInteger(const QString& text)
{
    QStringView digits(text);
    bool negative = false;
    if (digits.startsWith(u'-') || digits.startsWith(u'+')) {
        negative = digits.startsWith(u'-');
        digits = digits.mid(1);
    }
    int base = 10;
    if (digits.startsWith(u'$')) {
        base = 16;
        digits = digits.mid(1);
    } else if (digits.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        digits = digits.mid(2);
    }
    // toLongLong would accept its own prefixes and blanks; only digits here.
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool decimal = u >= u'0' && u <= u'9';
        const bool hex = decimal || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!(base == 10 ? decimal : hex))
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong magnitude = digits.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    const qlonglong value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

class IniReader
{
public:
    IniReader(IniValues values, const LogSink& log)
        : m_values(std::move(values))
        , m_log(log)
    {
    }

    void text(QStringView section, QStringView key, QString& field) const
    {
        const auto it = m_values.constFind(makeKey(section, key));
        if (it != m_values.cend())
            field = it.value();
    }

    void text(QStringView section, QStringView key, std::optional<QString>& field) const
    {
        const auto it = m_values.constFind(makeKey(section, key));
        if (it != m_values.cend())
            field = it.value();
    }

    void integer(QStringView section, QStringView key, int& field, int min = std::numeric_limits<int>::min(),
                 int max = std::numeric_limits<int>::max()) const
    {
        const auto it = m_values.constFind(makeKey(section, key));
        if (it == m_values.cend())
            return;
        const auto value = parseInteger(it.value());
        if (value && *value >= min && *value <= max)
            field = *value;
        else
            reportDefault(section, key, it.value(), QString::number(field));
    }

    void boolean(QStringView section, QStringView key, bool& field) const
    {
        const auto it = m_values.constFind(makeKey(section, key));
        if (it == m_values.cend())
            return;
        if (const auto value = parseInteger(it.value()))
            field = *value != 0;
        else
            reportDefault(section, key, it.value(), field ? QStringLiteral("1") : QStringLiteral("0"));
    }

private:
    // Only numbers and switches can fail to parse, so no secret reaches the log.
    void reportDefault(QStringView section, QStringView key, const QString& value, const QString& fallback) const
    {
        if (m_log)
            m_log(QStringLiteral("konfig.ini [%1] %2=%3 ist ungültig, es gilt %4").arg(section, key, value, fallback));
    }

    IniValues m_values;
    const LogSink& m_log;
};

} // namespace

KonfigIni KonfigIni::read(const QString& path, const LogSink& log)
{
    KonfigIni ini;
    const QFileInfo info(path);
    // Only regular files: a directory, a FIFO or a device is no konfig.ini.
    if (!info.isFile())
        return ini;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ini;
    const IniValues values = parse(decode(file.read(MaxFileSize)));
    const IniReader r(values, log);

    r.text(u"db", u"file", ini.databaseFile);
    r.text(u"db", u"driver", ini.databaseDriver);
    ini.databaseDriver = ini.databaseDriver.trimmed().toLower();
    if (!ini.databaseDriver.isEmpty() && ini.databaseDriver != u"postgres") {
        if (log)
            log(QStringLiteral("konfig.ini [db] driver=%1 ist unbekannt, es gilt die Datei").arg(ini.databaseDriver));
        ini.databaseDriver.clear();
    }
    r.text(u"db", u"host", ini.databaseHost);
    r.integer(u"db", u"port", ini.databasePort, 1, 65535);
    r.text(u"db", u"name", ini.databaseName);
    r.text(u"db", u"user", ini.databaseUser);
    r.text(u"db", u"sslmode", ini.databaseSslMode);
    ini.databaseSslMode = ini.databaseSslMode.trimmed().toLower();
    static const QStringList sslModes {QStringLiteral("disable"), QStringLiteral("prefer"), QStringLiteral("require"),
                                       QStringLiteral("verify-full")};
    if (!sslModes.contains(ini.databaseSslMode)) {
        // A mistyped mode never weakens the connection: the strictest applies.
        if (log)
            log(QStringLiteral("konfig.ini [db] sslmode=%1 ist ungültig, es gilt verify-full")
                    .arg(ini.databaseSslMode));
        ini.databaseSslMode = QStringLiteral("verify-full");
    }
    r.text(u"db", u"sslrootcert", ini.databaseSslRootCert);
    // The password belongs in the user's settings, never in this file.
    if (values.contains(makeKey(u"db", u"password")) && log)
        log(QStringLiteral("konfig.ini [db] password wird nicht gelesen: das Kennwort gehört in die Einstellungen "
                           "(tavrinsms-cli settings set DbPassword -)"));
    r.integer(u"debug", u"level", ini.debugLevel);
    r.boolean(u"test", u"donotsend", ini.doNotSend);
    r.text(u"test", u"url", ini.testUrl);
    r.boolean(u"test", u"noupdate", ini.noUpdate);
    r.integer(u"test", u"timeout", ini.testTimeout);
    r.text(u"proxy", u"server", ini.proxyServer);
    // A port outside the TCP range would only fail later, at the first send.
    r.integer(u"proxy", u"port", ini.proxyPort, 1, 65535);
    r.text(u"proxy", u"username", ini.proxyUsername);
    r.text(u"proxy", u"password", ini.proxyPassword);
    r.boolean(u"proxy", u"password_required", ini.proxyPasswordRequired);
    r.text(u"gateway", u"host", ini.gatewayHost);
    r.text(u"gateway", u"cafile", ini.gatewayCaFile);
    r.integer(u"gateway", u"http_port", ini.gatewayHttpPort, 0, 65535);
    r.integer(u"gateway", u"https_port", ini.gatewayHttpsPort, 0, 65535);
    r.text(u"contacts", u"stores", ini.contactStores);
    return ini;
}
