#pragma once
#include <string>
#include <string_view>

namespace mardelle {

// Writes bytes to a temporary file in the same folder, flushes it to disk and
// renames it over path, so a failure leaves the old file as it was.
// Throws std::runtime_error naming the path on failure.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

}  // namespace mardelle
