#include "gateway/GatewayRequest.h"

#include <nlohmann/json.hpp>

namespace {

using ordered_json = nlohmann::ordered_json;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

const char* msgtypeName(TMessageType type)
{
    switch (type) {
    case msgtypeFlash:
        return "flash";
    case msgtypeFAX:
        return "fax";
    case msgtypeText:
        break;
    }
    return "text";
}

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
    body["appid"] = "1";
    body["snr"] = utf8(senderId);
    body["confirmemail"] = utf8(confirmEmail);
    body["dnr"] = utf8(destination);
    if (deliveryNotify)
        body["deliverynotify"] = "1";
    if (doNotSend)
        body["donotsend"] = "1";

    ordered_json fileList = ordered_json::array();
    for (const myFiles& file : files)
        fileList.push_back({{"version", utf8(file.version.toLower())}, {"filename", utf8(file.name.toLower())}});
    body["files"] = std::move(fileList);

    switch (requestType) {
    case request_sms:
        body["msg"] = utf8(message);
        body["msgtype"] = msgtypeName(messageType);
        break;
    case request_fax:
        body["msgtype"] = "fax";
        if (!faxParts.isEmpty()) {
            ordered_json parts = ordered_json::array();
            for (const myFaxFile& part : faxParts) {
                if (!isBlank(part.pdf_name))
                    parts.push_back({{"faxdata", utf8(part.pdf_data)}, {"faxname", utf8(part.pdf_name)}});
                else
                    parts.push_back(
                        {{"faxsubject", utf8(part.cover_betreff)}, {"faxbody", utf8(part.cover_text)}});
            }
            body["fax"] = std::move(parts);
        }
        break;
    case request_update:
        body["action"] = "update";
        break;
    }
    // QString::toStdString() already replaced broken surrogates, so the text
    // is valid UTF-8; `replace` only guards against surprises.
    const std::string text = body.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    return QByteArray::fromStdString(text);
}
