#include "cli/SettingsCommand.h"

#include "cli/CliContext.h"
#include "settings/SettingsKeys.h"

#include <optional>
#include <variant>

namespace {

using namespace SettingsKeys;

std::optional<bool> parseSwitch(const QString& value)
{
    const QString v = value.trimmed().toLower();
    for (const char* on : {"1", "ja", "an", "true", "on"})
        if (v == QLatin1String(on))
            return true;
    for (const char* off : {"0", "nein", "aus", "false", "off"})
        if (v == QLatin1String(off))
            return false;
    return std::nullopt;
}

// A value as typed on the command line, in its entry's type; nullopt when the
// text is no such value. Switches take any of the words parseSwitch knows.
std::optional<QString> parseValue(const TextSetting&, const QString& text)
{
    return text;
}

std::optional<qint32> parseValue(const NumberSetting&, const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<bool> parseValue(const SwitchSetting&, const QString& text)
{
    return parseSwitch(text);
}

// How the command line prints a value; switches as 1 or 0.
QString shown(QStringView text)
{
    return text.toString();
}
QString shown(qint32 number)
{
    return QString::number(number);
}
QString shown(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

std::optional<AnySetting> findSetting(const QString& name)
{
    for (const AnySetting& setting : kAllSettings) {
        const SettingDescriptor& descriptor = descriptorOf(setting);
        if (descriptor.flags.testFlag(CommandLine) && descriptor.name.compare(name, Qt::CaseInsensitive) == 0)
            return setting;
    }
    return std::nullopt;
}

// The stored value or, when it is missing, the entry's default; unlike the
// program's own readers, a stored 0 is shown as it is.
QString storedOrDefault(const Settings& settings, const AnySetting& setting)
{
    return std::visit(
        [&settings](const auto* entry) {
            const auto stored = settings.stored(*entry);
            return stored ? shown(*stored) : shown(entry->defaultValue);
        },
        setting);
}

// nullopt when the text is no value of the entry's type, else whether it was written.
std::optional<bool> write(Settings& settings, const AnySetting& setting, const QString& text)
{
    return std::visit(
        [&settings, &text](const auto* entry) -> std::optional<bool> {
            const auto value = parseValue(*entry, text);
            if (!value)
                return std::nullopt;
            return settings.setValue(*entry, *value);
        },
        setting);
}

} // namespace

SettingsCommand::SettingsCommand(CliContext& context, QTextStream& out, QTextStream& err, QTextStream& in)
    : m_context(context)
    , m_out(out)
    , m_err(err)
    , m_in(in)
{
}

int SettingsCommand::run(const QStringList& arguments)
{
    if (arguments.size() == 2 && arguments[0] == u"get")
        return get(arguments[1]);
    if (arguments.size() == 3 && arguments[0] == u"set")
        return set(arguments[1], arguments[2]);
    return usage();
}

int SettingsCommand::usage()
{
    m_err << "Aufruf: tavrinsms-cli settings get NAME\n"
             "        tavrinsms-cli settings set NAME WERT   (WERT \"-\": von der Standardeingabe lesen)\n"
             "Namen:";
    for (const AnySetting& setting : kAllSettings) {
        const SettingDescriptor& descriptor = descriptorOf(setting);
        if (descriptor.flags.testFlag(CommandLine))
            m_err << ' ' << descriptor.name;
    }
    m_err << Qt::endl;
    return CliUsage;
}

int SettingsCommand::get(const QString& name)
{
    const std::optional<AnySetting> setting = findSetting(name);
    if (!setting) {
        m_err << "Unbekannte Einstellung: " << name << Qt::endl;
        return usage();
    }
    const QString value = storedOrDefault(m_context.settings, *setting);
    if (descriptorOf(*setting).flags.testFlag(Secret))
        // Keys and passwords are never shown; say only whether one is stored.
        m_out << (value.isEmpty() ? "nicht gesetzt" : "gesetzt") << Qt::endl;
    else
        m_out << value << Qt::endl;
    return CliOk;
}

int SettingsCommand::set(const QString& name, QString value)
{
    const std::optional<AnySetting> setting = findSetting(name);
    if (!setting) {
        m_err << "Unbekannte Einstellung: " << name << Qt::endl;
        return usage();
    }
    const QStringView shownName = descriptorOf(*setting).name;
    if (descriptorOf(*setting).flags.testFlag(ReadOnly)) {
        m_err << "Die Einstellung " << shownName << " kann nicht geschrieben werden." << Qt::endl;
        return CliUsage;
    }
    // "-" keeps secrets out of the process list and the shell history.
    if (value == u"-")
        value = m_in.readLine();
    const std::optional<bool> written = write(m_context.settings, *setting, value);
    if (!written) {
        m_err << "Ungültiger Wert für " << shownName << Qt::endl;
        return CliUsage;
    }
    if (!*written) {
        m_err << "Die Einstellung " << shownName << " konnte nicht gespeichert werden." << Qt::endl;
        return CliFailed;
    }
    return CliOk;
}
