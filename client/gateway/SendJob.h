#pragma once

#include "gateway/FaxPart.h"
#include "gateway/MessageType.h"
#include "gateway/ProgramFile.h"
#include "gateway/Recipient.h"
#include "gateway/RequestType.h"
#include "gateway/Transport.h"

#include <QList>
#include <QString>

// Everything one send job or update query tells the gateway. The caller
// fills it anew for every job; the client keeps nothing of it.
struct SendJob
{
    RequestType request = RequestType::Sms;
    MessageType messageType = MessageType::Text;
    QString text;     // the job's message; a recipient's own text replaces it
    QString sender;   // "snr"
    QString sendDate; // local time "yyyy-mm-dd hh:nn:ss"; empty: at once
    bool deliveryNotice = false;
    QString confirmEmail;  // sent as it is, also without a delivery notice
    bool testMode = false; // the gateway accepts but does not deliver
    Transport transport = Transport::Http;
    QString apiKey;
    QString appVersion; // four numbers joined by points; empty: left out
    QList<ProgramFile> programFiles;
    QList<FaxPart> faxParts;     // fax jobs only
    QList<Recipient> recipients; // not used by an update query
};
