#include "gateway/GatewayAnswer.h"

#include <QRegularExpression>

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

// "success": false is a refusal whatever its "errortext" says; the known
// texts only tell the reason.
int refusalCode(const json& object)
{
    const auto errortext = object.find("errortext");
    if (errortext == object.end() || !errortext->is_string())
        return -1;
    const std::string& text = errortext->get_ref<const std::string&>();
    if (text == "invalid apikey / userdata")
        return 10;
    if (text == "no credit")
        return 20;
    if (text == "invalid data")
        return 30;
    return -1;
}

bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool overflows(const QByteArray& number)
{
    // Only a well-formed number may become text: "1e400e5" stays an error.
    static const QRegularExpression grammar(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?)")));
    if (!grammar.match(QString::fromLatin1(number)).hasMatch())
        return false;
    try {
        const json value = json::parse(number.constBegin(), number.constEnd());
        return false;
    } catch (const json::out_of_range&) {
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// The parser refuses a whole answer for one number beyond the range of a
// double ("balance": 1e400). Such numbers become strings of their digits, so
// that the rest of the answer is read and the value itself reads as no
// number. Strings are left alone, malformed numbers too (they stay errors).
QByteArray quoteOverflowingNumbers(const QByteArray& text)
{
    QByteArray result;
    result.reserve(text.size() + 16);
    bool inString = false;
    for (qsizetype i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            result.append(c);
            if (c == '\\' && i + 1 < text.size()) {
                result.append(text[i + 1]);
                i += 2;
                continue;
            }
            inString = c != '"';
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            result.append(c);
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype end = i;
            while (end < text.size() && isNumberChar(text[end]))
                ++end;
            const QByteArray token = text.mid(i, end - i);
            if (overflows(token))
                result.append('"').append(token).append('"');
            else
                result.append(token);
            i = end;
            continue;
        }
        result.append(c);
        ++i;
    }
    return result;
}

json parse(const QByteArray& text)
{
    try {
        return json::parse(text.constBegin(), text.constEnd());
    } catch (const json::out_of_range&) {
        const QByteArray quoted = quoteOverflowingNumbers(text);
        return json::parse(quoted.constBegin(), quoted.constEnd());
    }
}

} // namespace

GatewayAnswer GatewayAnswer::read(const QByteArray& utf8Text, int httpStatus)
{
    GatewayAnswer answer;
    json root;
    try {
        root = parse(utf8Text);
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

    const auto success = root.find("success");
    const bool saysSuccess = success != root.end() && truth(*success);
    if (saysSuccess)
        answer.code = 0;
    else if (success != root.end())
        answer.code = refusalCode(root);

    // An error page of a proxy or load balancer can be a JSON object too
    // ("{}" with 500): without the gateway's word the message is not sent.
    const bool httpSuccess = httpStatus >= 200 && httpStatus <= 299;
    if (!httpSuccess && !saysSuccess && answer.code == 0)
        answer.code = -1;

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
