#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Settings;

// What the options dialog shows on its pages "Benutzerdaten",
// "Einstellungen" and "Nachrichten", loaded from the stored settings and
// written back on OK.
struct UserOptions
{
    QString apiKey;
    QString user; // the older login; the dialog shows it only when one is stored
    QString password;
    QString sender;
    QString minCredits; // one of minCreditsChoices(), or anything stored before
    QString confirmEmailAddress;
    bool deliveryConfirmation = false;
    bool flashSms = false;
    bool clearAfterSend = false;
    bool history = false;
    bool autostart = false;
    bool secureTransfer = false;
    qint32 smsLength = 160; // one of smsLengthChoices()

    // A key this long replaces the older login.
    static constexpr qsizetype kApiKeyMinLength = 16;

    static const QList<qint32>& smsLengthChoices();
    static const QStringList& minCreditsChoices();

    static UserOptions load(const Settings& settings);

    // Why these values cannot be stored, found before anything is written
    // (an unreadable settings file, a password the scrambler cannot take);
    // empty when they can.
    QString refusal(const Settings& settings) const;
    // Writes every value; false when a write failed.
    bool save(Settings& settings) const;

    bool operator==(const UserOptions&) const = default;
};
