#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace mardelle {

// Writes bytes to a temporary file in the same folder, flushes it to disk and
// renames it over path, so a failure leaves the old file as it was. The
// temporary is held locked until the rename.
// Throws std::system_error naming the path on failure.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// Removes from folder the temporary files of writes that were cut short (the
// process was killed): WriteFileAtomic's own names, regular files of this
// user that no write holds any more; where the file system keeps no locks,
// those last written more than olderThan ago (a write in progress, of this or
// another process, is far younger). Nothing else is touched; a folder that
// cannot be read is left alone.
void RemoveStaleTemporaryFiles(const std::string& folder,
                               std::chrono::seconds olderThan = std::chrono::minutes(10));

}  // namespace mardelle
