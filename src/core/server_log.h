#pragma once
// The server's log: start-up lines, warnings and page file failures. Lines go
// to standard error, which a web server module's host keeps in its error log.
#include <functional>
#include <string>

namespace mardelle {

// Writes "mardelle: <line>" as one line, whole even when threads log at once.
void ServerLog(const std::string& line);

// Sends every line to sink instead (tests); an empty sink restores standard
// error. Returns the sink that was set.
using ServerLogSink = std::function<void(const std::string&)>;
ServerLogSink SetServerLogSink(ServerLogSink sink);

}  // namespace mardelle
