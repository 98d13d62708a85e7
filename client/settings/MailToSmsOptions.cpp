/*
 * Ties each of the three mail parts to its three settings descriptors by index, so loading and
 * saving walk kParts and parts in step. The order of kParts must therefore follow PartIndex:
 * Sender, Subject, Message.
 */
#include "settings/MailToSmsOptions.h"

#include "settings/Settings.h"
#include "settings/SettingsKeys.h"

using namespace SettingsKeys;

namespace {

// References into the key table, one triple per part: the part's switch, its limit switch and its
// length.
struct PartSettings
{
    const SwitchSetting& used;
    const SwitchSetting& limited;
    const NumberSetting& maxLength;
};

const std::array<PartSettings, 3> kParts {{
    {kMailToSMSEMailOK, kMailToSMSEMailMaxLengthOK, kMailToSMSEMailMaxLength},
    {kMailToSMSSubjectOK, kMailToSMSSubjectMaxLengthOK, kMailToSMSSubjectMaxLength},
    {kMailToSMSMessageOK, kMailToSMSMessageMaxLengthOK, kMailToSMSMessageMaxLength},
}};

} // namespace

MailToSmsOptions::MailToSmsOptions()
{
    // Taking each descriptor's default length makes a default-constructed object equal to what
    // load gives for an empty store.
    for (size_t i = 0; i < parts.size(); ++i)
        parts[i].maxLength = kParts[i].maxLength.defaultValue;
}

MailToSmsOptions MailToSmsOptions::load(const Settings& settings)
{
    MailToSmsOptions options;
    for (size_t i = 0; i < options.parts.size(); ++i) {
        Part& part = options.parts[i];
        part.used = settings.stored(kParts[i].used).value_or(false);
        part.limited = settings.stored(kParts[i].limited).value_or(false);
        // Each field falls back on its own, so one missing setting does not reset the rest of its
        // part.
        part.maxLength = settings.stored(kParts[i].maxLength).value_or(kParts[i].maxLength.defaultValue);
    }
    return options;
}

void MailToSmsOptions::save(Settings& settings) const
{
    for (size_t i = 0; i < parts.size(); ++i) {
        settings.setValue(kParts[i].used, parts[i].used);
        settings.setValue(kParts[i].limited, parts[i].limited);
        settings.setValue(kParts[i].maxLength, parts[i].maxLength);
    }
}
