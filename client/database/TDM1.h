#pragma once

#include "database/TADOConnection.h"
#include "database/TADOQuery.h"

#include <functional>

// The data module: the main connection and the named queries on it that the
// other parts of the program use. Created before the main window, closed
// until the first ADOopen().
class TDM1
{
public:
    TDM1();
    TDM1(const TDM1&) = delete;
    TDM1& operator=(const TDM1&) = delete;

    TADOConnection ADOConn01;

    TADOQuery ADOtextbaustein;
    TADOQuery ADOverteilerliste;
    TADOQuery ADOverteilerlistecontacts;
    TADOQuery ADOkontakte;
    TADOQuery ADOgruppen;
    TADOQuery ADOtabellenversion;

    // Runs work inside one transaction on ADOConn01, for operations that
    // write several rows: everything lands, or (work returned false, a
    // statement failed, the disk is full) nothing does. The connection must
    // be open. error gets the reason when the result is false.
    bool Transaction(const std::function<bool()>& work, QString* error = nullptr);
};
