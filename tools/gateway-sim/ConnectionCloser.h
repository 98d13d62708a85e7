#pragma once

#include <string>

// Ends a connection without an answer. cpp-httplib hands its handlers no
// socket, so the socket is found among the process's open files by the
// addresses of both ends, which the request does carry, and shut down in
// both directions. The server still owns and closes the descriptor; its
// attempt to write the answer then fails, and the client reads the end of
// the stream where an HTTP answer should be.
namespace ConnectionCloser {

// False when no socket with these ends is open.
bool shutDown(const std::string& remoteAddress, int remotePort, int localPort);

} // namespace ConnectionCloser
