/*
 * Moves the options dialog's values between the typed settings and UserOptions. load reads each
 * stored value with a fall-back, refusal checks before anything is written, and save writes every
 * field back. Both load and save turn an SMS length outside the offered choices into 160. save
 * stores an empty minimum-credit text for one that is not offered. Whether the trimmed API key
 * reaches kApiKeyMinLength decides which login refusal checks and save writes.
 */
#include "settings/UserOptions.h"

#include "settings/Settings.h"
#include "settings/SettingsKeys.h"

using namespace SettingsKeys;

const QList<qint32>& UserOptions::smsLengthChoices()
{
    // The lengths the dialog offers; the first, 160, also stands in for any length not listed
    // here.
    static const QList<qint32> choices {160, 306, 459, 612, 765, 918};
    return choices;
}

const QStringList& UserOptions::minCreditsChoices()
{
    // Kept as texts because save compares the trimmed text against them: " 25 " is stored as "25",
    // and "30" as an empty text.
    static const QStringList choices {QStringLiteral("0"),  QStringLiteral("10"),  QStringLiteral("25"),
                                      QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"),
                                      QStringLiteral("500")};
    return choices;
}

UserOptions UserOptions::load(const Settings& settings)
{
    UserOptions options;
    options.user = settings.stored(kUser).value_or(QString());
    // The password is read only when a user name is stored; with none it stays empty.
    if (!options.user.isEmpty())
        options.password = settings.stored(kPassword).value_or(QString());
    options.apiKey = settings.stored(kApikey).value_or(QString());
    // Trimmed only for display; save writes the sender as it is.
    options.sender = settings.stored(kSenderNr).value_or(QString()).trimmed();
    options.minCredits = settings.stored(kMinCredits).value_or(QString());
    options.confirmEmailAddress = settings.stored(kConfirmEmailAddress).value_or(QString()).trimmed();
    options.deliveryConfirmation = settings.stored(kDeliveryOK).value_or(false);
    options.flashSms = settings.stored(kFlashSMSOK).value_or(false);
    // The main window's fall-back of 918 is not the dialog's: a length it
    // does not offer shows its first choice.
    const qint32 length = settings.stored(kSMSlength).value_or(kSMSlengthDialogDefault);
    // A missing value gives 160, a stored 918 stays 918, and a stored 500 or 0 shows as 160.
    options.smsLength = smsLengthChoices().contains(length) ? length : kSMSlengthDialogDefault;
    options.clearAfterSend = settings.stored(kMessageSendClearOK).value_or(false);
    options.history = settings.stored(kHistoryOK).value_or(false);
    options.autostart = settings.stored(kAutostartOK).value_or(false);
    options.secureTransfer = settings.stored(kSecureOK).value_or(false);
    return options;
}

QString UserOptions::refusal(const Settings& settings) const
{
    if (const QString problem = settings.readProblem(kUser); !problem.isEmpty())
        return problem;
    // Only a key shorter than the minimum makes save write the password, so only then must the
    // scrambler accept it.
    if (apiKey.trimmed().size() < kApiKeyMinLength)
        return settings.refusal(kPassword, password);
    return {};
}

bool UserOptions::save(Settings& settings) const
{
    // Every value is written, also one equal to what is stored: OK stores
    // what the dialog shows.
    bool ok = true;
    const QString key = apiKey.trimmed();
    if (key.size() < kApiKeyMinLength) {
        // A short or empty key field keeps the stored key and stores the
        // older login instead.
        ok &= settings.setValue(kUser, user);
        ok &= settings.setValue(kPassword, password);
    } else {
        // The trimmed key is stored, and the older login is emptied in both of its values.
        ok &= settings.setValue(kApikey, key);
        ok &= settings.setValue(kUser, QString());
        ok &= settings.setValue(kPassword, QString());
    }
    ok &= settings.setValue(kSenderNr, sender);
    ok &= settings.setValue(kMinCredits,
                            minCreditsChoices().contains(minCredits.trimmed()) ? minCredits.trimmed() : QString());
    ok &= settings.setValue(kConfirmEmailAddress, confirmEmailAddress.trimmed());
    ok &= settings.setValue(kFlashSMSOK, flashSms);
    ok &= settings.setValue(kSMSlength, smsLengthChoices().contains(smsLength) ? smsLength : kSMSlengthDialogDefault);
    ok &= settings.setValue(kMessageSendClearOK, clearAfterSend);
    ok &= settings.setValue(kAutostartOK, autostart);
    ok &= settings.setValue(kHistoryOK, history);
    ok &= settings.setValue(kDeliveryOK, deliveryConfirmation);
    ok &= settings.setValue(kSecureOK, secureTransfer);
    return ok;
}
