#pragma once

#include "gateway/GatewayTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Everything one request says; the gateway client fills it per recipient.
struct GatewayRequest
{
    TRequestType requestType = request_sms;
    QString apikey;
    QString appversion;
    QString senddate;
    QString senderId;
    QString confirmEmail;
    QString destination;
    bool deliveryNotify = false;
    bool doNotSend = false;
    QList<myFiles> files;
    QString message;
    TMessageType messageType = msgtypeText;
    QList<myFaxFile> faxParts;

    // The body as the gateway expects it: compact JSON in UTF-8, the members
    // in a fixed order, optional ones only when they apply.
    QByteArray toJson() const;
};
