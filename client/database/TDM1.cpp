/*
 * Builds the data module, with the main connection first and then each named query bound to it,
 * and wraps writes of several rows in one transaction on that connection.
 */
#include "database/TDM1.h"

TDM1::TDM1()
    : ADOConn01(QStringLiteral("ADOConn01"))
    , ADOtextbaustein(ADOConn01, QStringLiteral("ADOtextbaustein"))
    , ADOverteilerliste(ADOConn01, QStringLiteral("ADOverteilerliste"))
    , ADOverteilerlistecontacts(ADOConn01, QStringLiteral("ADOverteilerlistecontacts"))
    , ADOkontakte(ADOConn01, QStringLiteral("ADOkontakte"))
    , ADOgruppen(ADOConn01, QStringLiteral("ADOgruppen"))
    , ADOtabellenversion(ADOConn01, QStringLiteral("ADOtabellenversion"))
{
}

bool TDM1::Transaction(const std::function<bool()>& work, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // A second transaction is refused rather than nested, so work never runs inside a transaction
    // some outer caller began.
    if (ADOConn01.InTransaction())
        return fail(QStringLiteral("Es läuft bereits eine Transaktion"));
    if (!ADOConn01.BeginTrans())
        return fail(ADOConn01.lastError());
    // The reason given when work fails is fixed text; the statement's own error stays in the query
    // that failed.
    if (!work()) {
        ADOConn01.RollbackTrans();
        return fail(QStringLiteral("Die Änderungen wurden zurückgenommen"));
    }
    if (!ADOConn01.CommitTrans())
        return fail(ADOConn01.lastError());
    return true;
}
