#pragma once

#include <QtGlobal>

// Where a contact entry comes from. The numbers are stored and compared, so
// the order must not change.
enum class ContactSource : quint8 {
    Outlook = 0,
    Wab = 1,
    OwnContacts = 2,
    WindowsMail = 3,
    CombitCrm = 4,
    CaoFaktura = 5,
    MySql = 6,
    Unknown = 7,
};
