#include "cli/SettingsCommand.h"

#include "cli/CliContext.h"
#include "cli/StandardInput.h"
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

// The value the programs use, and why it is the default when it is: no
// usable value stored, or one the program does not use (a length of 0).
struct ShownValue
{
    QString text;
    QString defaultReason; // empty: the stored value is used
};

ShownValue usedValue(const Settings& settings, const AnySetting& setting)
{
    return std::visit(
        [&settings](const auto* entry) {
            const auto stored = settings.stored(*entry);
            const auto used = settings.value(*entry);
            if (!stored)
                return ShownValue {shown(used), QStringLiteral("kein gültiger Wert gespeichert")};
            if (*stored != used)
                return ShownValue {shown(used), QStringLiteral("gespeichert ist ") + shown(*stored)};
            return ShownValue {shown(used), QString()};
        },
        setting);
}

// Why the value was refused before it reached the file, or empty.
QString refusal(const Settings& settings, const AnySetting& setting, const QString& text)
{
    if (const auto* entry = std::get_if<const TextSetting*>(&setting))
        return settings.refusal(**entry, text);
    return {};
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

SettingsCommand::SettingsCommand(CliContext& context, QTextStream& out, QTextStream& err, StandardInput& in)
    : m_context(context)
    , m_out(out)
    , m_err(err)
    , m_in(in)
{
}

int SettingsCommand::run(const QStringList& arguments)
{
    if (arguments.size() == 1 && arguments[0] == u"list")
        return list();
    if (arguments.size() == 2 && arguments[0] == u"get")
        return get(arguments[1]);
    if (arguments.size() == 3 && arguments[0] == u"set")
        return set(arguments[1], arguments[2]);
    return usage();
}

int SettingsCommand::usage()
{
    m_err << "Aufruf: tavrinsms-cli settings list\n"
             "        tavrinsms-cli settings get NAME\n"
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

int SettingsCommand::list()
{
    for (const AnySetting& setting : kAllSettings) {
        const SettingDescriptor& descriptor = descriptorOf(setting);
        if (!descriptor.flags.testFlag(CommandLine))
            continue;
        if (const QString problem = m_context.settings.readProblem(descriptor); !problem.isEmpty()) {
            m_err << problem << Qt::endl;
            return CliFailed;
        }
        // What is stored, not the default the programs fall back on: a
        // setting that was never written says so.
        const std::optional<QString> stored = std::visit(
            [this](const auto* entry) -> std::optional<QString> {
                const auto value = m_context.settings.stored(*entry);
                return value ? std::optional<QString>(shown(*value)) : std::nullopt;
            },
            setting);
        QString text = QStringLiteral("nicht gesetzt");
        if (stored && descriptor.flags.testFlag(Secret))
            text = stored->isEmpty() ? QStringLiteral("nicht gesetzt") : QStringLiteral("gesetzt");
        else if (stored)
            text = *stored;
        m_out << descriptor.name << ": " << text << '\n';
    }
    m_out.flush();
    return CliOk;
}

int SettingsCommand::get(const QString& name)
{
    const std::optional<AnySetting> setting = findSetting(name);
    if (!setting) {
        m_err << "Unbekannte Einstellung: " << name << Qt::endl;
        return usage();
    }
    const SettingDescriptor& descriptor = descriptorOf(*setting);
    // An unreadable file must not pass for one without the value.
    if (const QString problem = m_context.settings.readProblem(descriptor); !problem.isEmpty()) {
        m_err << problem << Qt::endl;
        return CliFailed;
    }
    const ShownValue value = usedValue(m_context.settings, *setting);
    if (descriptor.flags.testFlag(Secret)) {
        // Keys and passwords are never shown; say only whether one is stored.
        m_out << (value.text.isEmpty() ? "nicht gesetzt" : "gesetzt") << Qt::endl;
        return CliOk;
    }
    // Standard output carries the value alone, for scripts.
    m_out << value.text << Qt::endl;
    if (!value.defaultReason.isEmpty())
        m_err << descriptor.name << ": Standardwert (" << value.defaultReason << ')' << Qt::endl;
    return CliOk;
}

int SettingsCommand::set(const QString& name, QString value)
{
    const std::optional<AnySetting> setting = findSetting(name);
    if (!setting) {
        m_err << "Unbekannte Einstellung: " << name << Qt::endl;
        return usage();
    }
    const SettingDescriptor& descriptor = descriptorOf(*setting);
    const QStringView shownName = descriptor.name;
    if (descriptor.flags.testFlag(ReadOnly)) {
        m_err << "Die Einstellung " << shownName << " kann nicht geschrieben werden." << Qt::endl;
        return CliUsage;
    }
    // "-" keeps secrets out of the process list and the shell history.
    if (value == u"-") {
        const std::optional<QString> line = m_in.readLine();
        if (!line) {
            m_err << StandardInput::invalidText() << ' ' << shownName << " bleibt unverändert." << Qt::endl;
            return CliUsage;
        }
        value = *line;
        // An empty pipe (an unset variable, a failed command) must not erase
        // what is stored; an empty value can still be given as "".
        if (value.trimmed().isEmpty()) {
            m_err << "Von der Standardeingabe kam kein Wert; " << shownName << " bleibt unverändert." << Qt::endl;
            return CliUsage;
        }
    } else if (descriptor.flags.testFlag(Secret) && !value.isEmpty()) {
        m_err << "Warnung: " << shownName
              << " auf der Befehlszeile ist für andere Benutzer dieses Rechners sichtbar und bleibt in der "
                 "Shell-Historie; mit \"-\" wird der Wert von der Standardeingabe gelesen."
              << Qt::endl;
    }
    const std::optional<bool> written = write(m_context.settings, *setting, value);
    if (!written) {
        m_err << "Ungültiger Wert für " << shownName << Qt::endl;
        return CliUsage;
    }
    if (!*written) {
        QString why = refusal(m_context.settings, *setting, value);
        if (why.isEmpty())
            why = m_context.settings.readProblem(descriptor);
        m_err << "Die Einstellung " << shownName << " konnte nicht gespeichert werden"
              << (why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why) << Qt::endl;
        return CliFailed;
    }
    return CliOk;
}
