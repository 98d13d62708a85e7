#pragma once

#include <QString>

class Settings;

// The stored values a send job reads at its start, every time anew.
struct SendSettings
{
    QString user; // customer number
    QString password;
    QString apiKey;
    QString senderNr;
    QString confirmEmailAddress;
    bool clearAfterSend = false; // MessageSendClearOK
    bool deliveryNotice = false; // DeliveryOK
    bool secure = false;         // secureOK
    // The longest SMS text that may go out (SMSlength, held to six parts).
    int maximumSmsLength = 918;

    static SendSettings read(const Settings& settings);

    // Customer number and password together, or an API key.
    bool hasCredentials() const;
};
