#pragma once

#include "contacts/vcard/VCardDate.h"

#include <QString>

// What the contact list takes from one vCard: the names, the four numbers
// it distinguishes (each as the card writes it, without caller-ID codes)
// and the two dates.
struct VCardContact
{
    QString fileAs;     // the formatted name, else "Last, First", else the organisation
    QString salutation; // the name prefix, such as "Herr" or "Frau Dr."
    QString fullName;
    QString firstName;
    QString lastName;
    QString companyName;
    QString mobile;
    QString businessFax;
    QString homePhone;
    QString businessPhone;
    VCardDate birthday;
    VCardDate anniversary;

    friend bool operator==(const VCardContact&, const VCardContact&) = default;
};
