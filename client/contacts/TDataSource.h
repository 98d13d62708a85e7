#pragma once

#include <QtGlobal>

// Where a contact entry comes from. The numbers are stored and compared, so
// the order must not change.
enum TDataSource : quint8 {
    dsOutlook = 0,
    dsWAB = 1,
    dsMDB = 2,
    dsWindowsMail = 3,
    dsCombitCRM = 4,
    dsCAOfaktura = 5,
    dsMySQL = 6,
    dsUnknown = 7,
};
