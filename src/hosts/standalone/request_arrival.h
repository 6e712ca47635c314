#pragma once
// Whether the bytes a connection has received so far hold a whole HTTP
// request, so that a worker can answer it without waiting for the client.
#include <cstddef>
#include <string_view>

namespace mardelle {

// A longer header block is refused without reading on.
constexpr size_t kMaxHeaderBytes = 64 * 1024;

enum class Arrival { Partial, Ready, HeadersTooLong };

// `data` starts at a request. Ready when the whole request has arrived, or
// when a worker is to read the rest itself: a body over maxBody (the HTTP
// library refuses it), a chunked body, one that waits for "100 Continue", or
// one that would take more than the budget of waiting connections.
Arrival RequestArrival(std::string_view data, size_t maxBody, bool overBudget);

}  // namespace mardelle
