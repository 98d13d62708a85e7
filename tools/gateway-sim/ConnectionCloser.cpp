/*
 * Finds one connection's socket by scanning /proc/self/fd. Each entry named by a number is asked
 * for its peer and local address. Both addresses are turned into numeric host and port form, and
 * the first socket whose peer host, peer port and local port all match is shut down in both
 * directions. The local host is not compared.
 */
#include "ConnectionCloser.h"

#include <netdb.h>
#include <sys/socket.h>

#include <charconv>
#include <filesystem>

namespace ConnectionCloser {

namespace {

// The same numeric form cpp-httplib puts into Request::remote_addr.
bool numericAddress(const sockaddr_storage& address, socklen_t length, std::string& host, int& port)
{
    // NI_MAXHOST and NI_MAXSERV are the buffer sizes getnameinfo defines for a host and a service.
    char hostText[NI_MAXHOST];
    char portText[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, hostText, sizeof hostText, portText,
                    sizeof portText, NI_NUMERICHOST | NI_NUMERICSERV)
        != 0)
        return false;
    host = hostText;
    const std::string_view portView(portText);
    // False when the port text is not a number. Only the error code is checked.
    return std::from_chars(portView.data(), portView.data() + portView.size(), port).ec == std::errc();
}

} // namespace

bool shutDown(const std::string& remoteAddress, int remotePort, int localPort)
{
    std::error_code error;
    // With the error_code overload, a folder that cannot be opened gives no iterations and so
    // returns false instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        int fd = -1;
        // Skips entries whose names are not numbers.
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc())
            continue;

        sockaddr_storage peer {};
        socklen_t peerLength = sizeof peer;
        sockaddr_storage local {};
        socklen_t localLength = sizeof local;
        // Descriptors that are not sockets, and listening sockets that have no peer, fail here and
        // are skipped.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0
            || getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0)
            continue;

        std::string peerHost;
        int peerPort = -1;
        std::string localHost;
        int ownPort = -1;
        if (!numericAddress(peer, peerLength, peerHost, peerPort)
            || !numericAddress(local, localLength, localHost, ownPort))
            continue;
        if (peerHost == remoteAddress && peerPort == remotePort && ownPort == localPort)
            return ::shutdown(fd, SHUT_RDWR) == 0;
    }
    return false;
}

} // namespace ConnectionCloser
