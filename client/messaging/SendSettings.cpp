/*
 * Reads the stored send values into one struct at each job start and tells whether they allow
 * logging in.
 */
#include "messaging/SendSettings.h"

#include "messaging/MessageLength.h"
#include "settings/Settings.h"
#include "settings/SettingsKeys.h"

SendSettings SendSettings::read(const Settings& settings)
{
    SendSettings values;
    values.user = settings.value(SettingsKeys::kUser);
    values.password = settings.value(SettingsKeys::kPassword);
    values.apiKey = settings.value(SettingsKeys::kApikey);
    values.senderNr = settings.value(SettingsKeys::kSenderNr);
    values.confirmEmailAddress = settings.value(SettingsKeys::kConfirmEmailAddress);
    values.clearAfterSend = settings.value(SettingsKeys::kMessageSendClearOK);
    values.deliveryNotice = settings.value(SettingsKeys::kDeliveryOK);
    values.secure = settings.value(SettingsKeys::kSecureOK);
    // The stored SMSlength passes through MessageLength::maximumSms instead of being used as
    // stored.
    values.maximumSmsLength = MessageLength::maximumSms(settings.value(SettingsKeys::kSMSlength));
    return values;
}

bool SendSettings::hasCredentials() const
{
    // A customer number without password fails unless an API key is set; an API key alone is
    // enough.
    return (!user.isEmpty() && !password.isEmpty()) || !apiKey.isEmpty();
}
