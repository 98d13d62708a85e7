#include "cli/SettingsCommand.h"

#include "cli/CliContext.h"
#include "contacts/ContactSource.h"
#include "settings/SettingsKeys.h"

#include <functional>
#include <optional>

namespace {

using namespace SettingsKeys;

// One stored value as the command line sees it. `read` gives the stored
// value or, when it is missing, the default the program applies.
struct Setting
{
    QString name;
    bool secret = false;
    std::function<QString(RegistryRW&)> read;
    std::function<std::optional<bool>(RegistryRW&, const QString&)> write; // nullopt: bad value
};

using TextReader = bool (RegistryRW::*)(QString&) const;
using TextWriter = bool (RegistryRW::*)(const QString&);
using SwitchReader = bool (RegistryRW::*)(bool&) const;
using SwitchWriter = bool (RegistryRW::*)(bool);
using NumberReader = bool (RegistryRW::*)(int&) const;
using NumberWriter = bool (RegistryRW::*)(int);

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

Setting text(const TextValue& value, TextReader reader, TextWriter writer, bool secret = false)
{
    return {value.name.toString(), secret,
            [reader, value](RegistryRW& rw) {
                QString result = value.defaultValue.toString();
                (rw.*reader)(result);
                return result;
            },
            [writer](RegistryRW& rw, const QString& v) -> std::optional<bool> { return (rw.*writer)(v); }};
}

// A switch, shown as 1 or 0 and set from any of the words parseSwitch knows.
Setting switchSetting(const QString& name, std::function<bool(RegistryRW&)> read,
                      std::function<bool(RegistryRW&, bool)> write)
{
    return {name, false,
            [read](RegistryRW& rw) { return read(rw) ? QStringLiteral("1") : QStringLiteral("0"); },
            [write](RegistryRW& rw, const QString& v) -> std::optional<bool> {
                const std::optional<bool> on = parseSwitch(v);
                if (!on)
                    return std::nullopt;
                return write(rw, *on);
            }};
}

Setting onOff(const SwitchValue& value, SwitchReader reader, SwitchWriter writer)
{
    return switchSetting(
        value.name.toString(),
        [reader, value](RegistryRW& rw) {
            bool on = value.defaultValue;
            (rw.*reader)(on);
            return on;
        },
        [writer](RegistryRW& rw, bool on) { return (rw.*writer)(on); });
}

Setting number(const NumberValue& value, NumberReader reader, NumberWriter writer)
{
    Setting setting{value.name.toString(), false,
                    [reader, value](RegistryRW& rw) {
                        int n = value.defaultValue;
                        (rw.*reader)(n);
                        return QString::number(n);
                    },
                    {}};
    if (writer)
        setting.write = [writer](RegistryRW& rw, const QString& v) -> std::optional<bool> {
            bool ok = false;
            const int n = v.trimmed().toInt(&ok);
            if (!ok)
                return std::nullopt;
            return (rw.*writer)(n);
        };
    return setting;
}

// The switch of a contact source, named "useDataOK:" + the source's key name.
Setting sourceSwitch(ContactSource source)
{
    return switchSetting(
        kUseDataOK.name.toString() + u':' + sourceKeyName(static_cast<int>(source))->toString(),
        [source](RegistryRW& rw) { return rw.readUseDataOK(static_cast<int>(source)); },
        [source](RegistryRW& rw, bool on) { return rw.writeUseDataOK(static_cast<int>(source), on); });
}

QList<Setting> allSettings()
{
    using R = RegistryRW;
    QList<Setting> settings{
        text(kUser, &R::readUser, &R::writeUser),
        text(kPassword, &R::readPassword, &R::writePassword, true),
        text(kApikey, &R::readApikey, &R::writeApikey, true),
        text(kSenderNr, &R::readSenderNr, &R::writeSenderNr),
        text(kMinCredits, &R::readMinCredits, &R::writeMinCredits),
        text(kConfirmEmailAddress, &R::readConfirmEmailAddress, &R::writeConfirmEmailAddress),
        onOff(kFlashSMSOK, &R::readFlashSMSOK, &R::writeFlashSMSOK),
        number(kSMSlength, &R::readSMSlength, &R::writeSMSlength),
        onOff(kMessageSendClearOK, &R::readMessageSendClearOK, &R::writeMessageSendClearOK),
        onOff(kHistoryOK, &R::readHistoryOK, &R::writeHistoryOK),
        number(kHistoryLength, &R::readHistoryLength, nullptr),
        onOff(kDeliveryOK, &R::readDeliveryOK, &R::writeDeliveryOK),
        onOff(kAutostartOK, &R::readAutostartOK, &R::writeAutostartOK),
        onOff(kSecureOK, &R::readSecureOK, &R::writeSecureOK),
        onOff(kMailToSMSEMailOK, &R::readMailToSMSEMailOK, &R::writeMailToSMSEMailOK),
        onOff(kMailToSMSSubjectOK, &R::readMailToSMSSubjectOK, &R::writeMailToSMSSubjectOK),
        onOff(kMailToSMSMessageOK, &R::readMailToSMSMessageOK, &R::writeMailToSMSMessageOK),
        onOff(kMailToSMSEMailMaxLengthOK, &R::readMailToSMSEMailMaxLengthOK,
              &R::writeMailToSMSEMailMaxLengthOK),
        onOff(kMailToSMSSubjectMaxLengthOK, &R::readMailToSMSSubjectMaxLengthOK,
              &R::writeMailToSMSSubjectMaxLengthOK),
        onOff(kMailToSMSMessageMaxLengthOK, &R::readMailToSMSMessageMaxLengthOK,
              &R::writeMailToSMSMessageMaxLengthOK),
        number(kMailToSMSEMailMaxLength, &R::readMailToSMSEMailMaxLength, &R::writeMailToSMSEMailMaxLength),
        number(kMailToSMSSubjectMaxLength, &R::readMailToSMSSubjectMaxLength,
               &R::writeMailToSMSSubjectMaxLength),
        number(kMailToSMSMessageMaxLength, &R::readMailToSMSMessageMaxLength,
               &R::writeMailToSMSMessageMaxLength),
        sourceSwitch(ContactSource::Outlook),
        sourceSwitch(ContactSource::OwnContacts),
    };
    return settings;
}

std::optional<Setting> findSetting(const QString& name)
{
    for (const Setting& setting : allSettings())
        if (setting.name.compare(name, Qt::CaseInsensitive) == 0)
            return setting;
    return std::nullopt;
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
    for (const Setting& setting : allSettings())
        m_err << ' ' << setting.name;
    m_err << Qt::endl;
    return CliUsage;
}

int SettingsCommand::get(const QString& name)
{
    const std::optional<Setting> setting = findSetting(name);
    if (!setting) {
        m_err << "Unbekannte Einstellung: " << name << Qt::endl;
        return usage();
    }
    const QString value = setting->read(m_context.settings);
    if (setting->secret)
        // Keys and passwords are never shown; say only whether one is stored.
        m_out << (value.isEmpty() ? "nicht gesetzt" : "gesetzt") << Qt::endl;
    else
        m_out << value << Qt::endl;
    return CliOk;
}

int SettingsCommand::set(const QString& name, QString value)
{
    const std::optional<Setting> setting = findSetting(name);
    if (!setting) {
        m_err << "Unbekannte Einstellung: " << name << Qt::endl;
        return usage();
    }
    if (!setting->write) {
        m_err << "Die Einstellung " << setting->name << " kann nicht geschrieben werden." << Qt::endl;
        return CliUsage;
    }
    // "-" keeps secrets out of the process list and the shell history.
    if (value == u"-")
        value = m_in.readLine();
    const std::optional<bool> written = setting->write(m_context.settings, value);
    if (!written) {
        m_err << "Ungültiger Wert für " << setting->name << Qt::endl;
        return CliUsage;
    }
    if (!*written) {
        m_err << "Die Einstellung " << setting->name << " konnte nicht gespeichert werden." << Qt::endl;
        return CliFailed;
    }
    return CliOk;
}
