#include "gateway/GatewayAnswer.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using json = nlohmann::json;

// Truth of a member: true, a non-zero number and a non-empty string count as
// true; false, 0, "" and null as false; objects and arrays as true.
bool truth(const json& value)
{
    switch (value.type()) {
    case json::value_t::boolean:
        return value.get<bool>();
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        return value.get<double>() != 0.0;
    case json::value_t::string:
        return !value.get_ref<const std::string&>().empty();
    case json::value_t::null:
    case json::value_t::discarded:
        return false;
    default:
        return true;
    }
}

QString text(const json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number() || value.is_boolean())
        return QString::fromStdString(value.dump());
    return {};
}

QString member(const json& object, const char* name)
{
    const auto it = object.find(name);
    return it == object.end() ? QString() : text(*it);
}

// A balance as a number, or as a text that holds one ("12.50").
std::optional<double> number(const json& value)
{
    double result = 0.0;
    if (value.is_number()) {
        result = value.get<double>();
    } else if (value.is_string()) {
        bool ok = false;
        result = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(result))
        return std::nullopt;
    return result;
}

int refusalCode(const std::string& errortext, int current)
{
    if (errortext == "invalid apikey / userdata")
        return 10;
    if (errortext == "no credit")
        return 20;
    if (errortext == "invalid data")
        return 30;
    if (errortext == "invalid data / unknown")
        return -1;
    return current;
}

} // namespace

GatewayAnswer GatewayAnswer::read(const QByteArray& utf8Text)
{
    GatewayAnswer answer;
    json root;
    try {
        root = json::parse(utf8Text.constBegin(), utf8Text.constEnd());
    } catch (const json::exception& error) {
        // Not an answer of the gateway (a proxy's refusal page, an error
        // page, a cut-off body): the message cannot count as sent.
        answer.code = -1;
        answer.parseError = QString::fromUtf8(error.what());
        return answer;
    }
    if (!root.is_object()) {
        answer.code = -1;
        return answer;
    }

    if (const auto error = root.find("error"); error != root.end())
        answer.code = truth(*error) ? -1 : 0;

    if (const auto success = root.find("success"); success != root.end()) {
        if (truth(*success)) {
            answer.code = 0;
        } else if (const auto errortext = root.find("errortext"); errortext != root.end() && errortext->is_string()) {
            answer.code = refusalCode(errortext->get<std::string>(), answer.code);
        }
    }

    if (const auto balance = root.find("balance"); balance != root.end())
        answer.balance = number(*balance);

    if (const auto files = root.find("files"); files != root.end() && files->is_array()) {
        for (const json& element : *files) {
            if (!element.is_object())
                continue;
            answer.files.append({member(element, "filename"), member(element, "name"), member(element, "version"),
                                 member(element, "url"), member(element, "hash")});
        }
    }
    return answer;
}
