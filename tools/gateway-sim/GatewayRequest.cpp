/*
 * Parses a request body in two passes. A SAX pass with DepthGuard checks syntax and nesting depth
 * without building anything. A full parse then builds the document, which is read member by
 * member. Missing text members stay empty, while members of the wrong type refuse the whole
 * request. File entries without a name are dropped, and an unreadable version becomes 0.0.0.0.
 */
#include "GatewayRequest.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Requests are two levels deep; a body of millions of brackets would
// otherwise build a tree of millions of nodes before it is refused.
constexpr std::size_t MaxDepth = 32;

// Checks syntax and depth without building anything.
class DepthGuard final : public nlohmann::json_sax<json>
{
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // Counts one level for each opening bracket. Returning false aborts sax_parse, so the 33rd
    // nested level is refused.
    bool start_object(std::size_t) override { return ++m_depth <= MaxDepth; }
    bool key(string_t&) override { return true; }
    // The comma operator lowers the depth and then returns true.
    bool end_object() override { return --m_depth, true; }
    bool start_array(std::size_t) override { return ++m_depth <= MaxDepth; }
    bool end_array() override { return --m_depth, true; }
    // Returns false so that any syntax error makes sax_parse return false.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    std::size_t m_depth = 0;
};

// A member that must be a text when present.
bool readText(const json& object, const char* key, std::string& target)
{
    const auto it = object.find(key);
    if (it == object.end())
        return true;
    if (!it->is_string())
        return false;
    // Only a member that is a string gets here; a missing member leaves target as it was.
    target = it->get<std::string>();
    return true;
}

} // namespace

std::optional<GatewayRequest> GatewayRequest::parse(const std::string& body)
{
    DepthGuard guard;
    if (!json::sax_parse(body, &guard))
        return std::nullopt;
    // With exceptions off this cannot throw. The first pass already ruled out syntax errors, and
    // is_object refuses top-level arrays, numbers and strings.
    const json document = json::parse(body, nullptr, false);
    if (!document.is_object())
        return std::nullopt;

    GatewayRequest request;
    std::string doNotSend;
    if (!readText(document, "apikey", request.m_apiKey) || !readText(document, "dnr", request.m_dnr)
        || !readText(document, "donotsend", doNotSend))
        return std::nullopt;
    // Only the exact text "1" counts; "true" or "0" do not.
    request.m_doNotSend = doNotSend == "1";

    const auto files = document.find("files");
    if (files == document.end())
        return request;
    if (!files->is_array())
        return std::nullopt;
    for (const json& entry : *files) {
        if (!entry.is_object())
            return std::nullopt;
        File file;
        if (!readText(entry, "filename", file.filename))
            return std::nullopt;
        // An odd version is the client's business; it just gets every offer.
        const auto versionMember = entry.find("version");
        // A version that is not a string is ignored, unlike a filename of the wrong type, which
        // refuses the request.
        if (versionMember != entry.end() && versionMember->is_string())
            file.version =
                FourPartVersion::parse(versionMember->get_ref<const std::string&>()).value_or(FourPartVersion());
        // An empty or missing filename drops only this entry and keeps the request.
        if (!file.filename.empty())
            request.m_files.push_back(std::move(file));
    }
    return request;
}
