#pragma once

#include "gateway/FaxPart.h"
#include "gateway/MessageType.h"
#include "gateway/ProgramFile.h"
#include "gateway/RequestType.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct Recipient;
struct SendJob;

// Everything one request says; the gateway client fills it per recipient.
struct GatewayRequest
{
    RequestType requestType = RequestType::Sms;
    QString apikey;
    QString appversion;
    QString senddate;
    QString senderId;
    QString confirmEmail;
    QString destination;
    bool deliveryNotify = false;
    bool doNotSend = false;
    QList<ProgramFile> files;
    QString message;
    MessageType messageType = MessageType::Text;
    QList<FaxPart> faxParts;

    // The request a job makes for one recipient (their own text, else the
    // job's), and the one of an update query, which names no recipient.
    static GatewayRequest forRecipient(const SendJob& job, const Recipient& recipient);
    static GatewayRequest forUpdateQuery(const SendJob& job);

    // The body as the gateway expects it: compact JSON in UTF-8, the members
    // in a fixed order, optional ones only when they apply.
    QByteArray toJson() const;
};
