#pragma once

#include <QtGlobal>

#include <array>

class Settings;

// The e-mail forwarding options: which parts of a mail become the SMS, each
// cut to a length when its limit is on.
struct MailToSmsOptions
{
    struct Part
    {
        bool used = false;
        bool limited = false;
        qint32 maxLength = 0;

        bool operator==(const Part&) const = default;
    };
    enum PartIndex { Sender, Subject, Message };

    // The lengths that an empty store gives: 30, 40 and 400.
    MailToSmsOptions();

    std::array<Part, 3> parts;

    // A missing switch is off, a missing length the part's initial one.
    static MailToSmsOptions load(const Settings& settings);
    // Written only where their settings key exists already: the values
    // belong to the forwarding service, which creates the key.
    void save(Settings& settings) const;

    bool operator==(const MailToSmsOptions&) const = default;
};
