#pragma once
// The one body reader of the hosts whose server hands a body over as it
// arrives (the Apache module and the extension library): the buffer grows
// with the bytes received, never to the length a client merely declared.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace mardelle {

enum class BodyRead {
  Whole,     // body holds all of it
  TooLarge,  // more than maxBytes was declared or sent
  Broken,    // the source failed, or ended before the declared length
};

// Gives up to `size` bytes of the body into `buffer`: how many, 0 at its end,
// less than 0 when the connection failed.
using BodySource = std::function<long(char* buffer, size_t size)>;

// Reads a body of `declared` bytes (none for a chunked one, read to its end)
// into body, at most maxBytes. A declared length over maxBytes is refused
// before anything is read.
BodyRead ReadBody(const BodySource& source, std::optional<size_t> declared, size_t maxBytes, std::string& body);

}  // namespace mardelle
