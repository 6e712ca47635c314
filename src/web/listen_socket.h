#pragma once
// What every listening host does alike: its socket options, the message when
// the port cannot be had, and the line that says where it listens.
#include <string>

namespace mardelle {

// Options for a listening socket. A port in use by another server must fail to
// bind, so the address is reusable (a restart right after a stop) but the port
// is never shared with a second process.
void ExclusiveListenOptions(int socket);

// The reason a bind to address:port failed, from the errno it left.
std::string ListenFailure(const std::string& address, int port, int error);

// "every address (0.0.0.0) port 5555; open http://127.0.0.1:5555/" or
// "192.0.2.7 port 5555; open http://192.0.2.7:5555/".
std::string ListeningText(const std::string& address, int port, const std::string& scheme);

}  // namespace mardelle
