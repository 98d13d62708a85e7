#pragma once

#include "FourPartVersion.h"

#include <optional>
#include <string>
#include <vector>

// The members of a gateway request body that the simulator acts on.
class GatewayRequest
{
public:
    struct File
    {
        std::string filename;
        FourPartVersion version; // 0.0.0.0 when missing or unreadable
    };

    // Nothing when the body is not a JSON object, is nested absurdly deep,
    // or has a member of the wrong kind ("dnr" a number, "files" not an
    // array of objects, ...). Missing texts count as empty.
    static std::optional<GatewayRequest> parse(const std::string& body);

    const std::string& apiKey() const { return m_apiKey; }
    const std::string& dnr() const { return m_dnr; }
    bool doNotSend() const { return m_doNotSend; }
    const std::vector<File>& files() const { return m_files; }

private:
    std::string m_apiKey;
    std::string m_dnr;
    bool m_doNotSend = false;
    std::vector<File> m_files;
};
