/*
 * Builds the JSON body of a gateway request with ordered_json, so members appear in the order they
 * are set. forUpdateQuery copies the fields a job shares with every request, and forRecipient adds
 * the number and the text. toJson writes the fixed members, then the flags only when they are set,
 * then the program file list, then the members that belong to the request type.
 */
#include "gateway/GatewayRequest.h"

#include "gateway/SendJob.h"

#include <nlohmann/json.hpp>

namespace {

using ordered_json = nlohmann::ordered_json;

// QString::toStdString gives UTF-8, which the JSON library expects in its strings.
std::string utf8(const QString& text)
{
    return text.toStdString();
}

const char* msgtypeName(MessageType type)
{
    // Text, and any value outside the listed ones, gives "text".
    switch (type) {
    case MessageType::Flash:
        return "flash";
    case MessageType::Fax:
        return "fax";
    case MessageType::Text:
        break;
    }
    return "text";
}

// Every character up to code 32, meaning space and control characters, counts as blank, and an
// empty string is blank.
bool isBlank(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

} // namespace

QByteArray GatewayRequest::toJson() const
{
    ordered_json body = ordered_json::object();
    body["apikey"] = utf8(apikey);
    if (!appversion.isEmpty())
        body["appversion"] = utf8(appversion);
    if (!senddate.isEmpty())
        body["senddate"] = utf8(senddate);
    // appid is always the string "1". The flags are also sent as "1" strings and are left out when
    // false.
    body["appid"] = "1";
    body["snr"] = utf8(senderId);
    body["confirmemail"] = utf8(confirmEmail);
    body["dnr"] = utf8(destination);
    if (deliveryNotify)
        body["deliverynotify"] = "1";
    if (doNotSend)
        body["donotsend"] = "1";

    ordered_json fileList = ordered_json::array();
    for (const ProgramFile& file : files)
        fileList.push_back({{"version", utf8(file.version.toLower())}, {"filename", utf8(file.name.toLower())}});
    body["files"] = std::move(fileList);

    switch (requestType) {
    case RequestType::Sms:
        body["msg"] = utf8(message);
        body["msgtype"] = msgtypeName(messageType);
        break;
    // A fax request sends no msg. Parts with a blank PDF name become cover sheets and the others
    // carry PDF data, in the job's order; with no parts there is no fax member at all.
    case RequestType::Fax:
        body["msgtype"] = "fax";
        if (!faxParts.isEmpty()) {
            ordered_json parts = ordered_json::array();
            for (const FaxPart& part : faxParts) {
                if (!isBlank(part.pdfName))
                    parts.push_back({{"faxdata", utf8(part.pdfData)}, {"faxname", utf8(part.pdfName)}});
                else
                    parts.push_back({{"faxsubject", utf8(part.coverSubject)}, {"faxbody", utf8(part.coverText)}});
            }
            body["fax"] = std::move(parts);
        }
        break;
    case RequestType::Update:
        body["action"] = "update";
        break;
    }
    // QString::toStdString() already replaced broken surrogates, so the text
    // is valid UTF-8; `replace` only guards against surprises.
    const std::string text = body.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    return QByteArray::fromStdString(text);
}

GatewayRequest GatewayRequest::forUpdateQuery(const SendJob& job)
{
    GatewayRequest request;
    // requestType comes from the job, so forRecipient inherits Sms or Fax from it too.
    request.requestType = job.request;
    request.apikey = job.apiKey;
    request.appversion = job.appVersion;
    request.senddate = job.sendDate;
    request.senderId = job.sender;
    request.confirmEmail = job.confirmEmail;
    request.deliveryNotify = job.deliveryNotice;
    request.doNotSend = job.testMode;
    // Every request lists the program files, not only the update query, so any answer can offer
    // updates.
    request.files = job.programFiles;
    request.messageType = job.messageType;
    request.faxParts = job.faxParts;
    return request;
}

GatewayRequest GatewayRequest::forRecipient(const SendJob& job, const Recipient& recipient)
{
    GatewayRequest request = forUpdateQuery(job);
    request.destination = recipient.number;
    // Only an empty text falls back to the job's text; a text of spaces is sent as it is.
    request.message = recipient.text.isEmpty() ? job.text : recipient.text;
    return request;
}
