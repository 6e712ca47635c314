#pragma once
// Copy and paste of page objects through the system clipboard. The block on
// the clipboard is a 32-bit little-endian byte count N followed by N bytes:
// the page stream of the selected objects (their count, then each object's
// type code and record), without magic number or page header.
#include <optional>
#include <string>
#include <string_view>

#include "designer/editing/surface_effects.h"

namespace mardelle {

class TMainWebForm;

// The MIME type the block travels under.
inline constexpr const char* kObjectsMimeType = "application/x-mardelle-objects";

// The clipboard as the commands see it; tests replace it with a fake.
class ObjectClipboard {
 public:
  virtual ~ObjectClipboard() = default;
  // The block held under the objects' MIME type, or none.
  virtual std::optional<std::string> Block() const = 0;
  // Replaces everything the clipboard held with this block.
  virtual void SetBlock(std::string block) = 0;
};

// Puts the stream on the clipboard as a block.
bool CopyStreamToClipboard(std::string_view stream, ObjectClipboard& clipboard);
// The stream of the clipboard's block; false when there is none or when the
// block is shorter than 4 bytes or its count is negative or larger than the
// bytes that follow it.
bool PasteStreamFromClipboard(std::string& stream, const ObjectClipboard& clipboard);

// Copies the selected objects; false (the clipboard unchanged) when nothing is
// selected or the selection cannot be written.
bool CopyObjects(const TMainWebForm& page, ObjectClipboard& clipboard);

// Adds the clipboard's objects to the page, alone in the selection, with their
// links resolved. A block that cannot be read whole adds nothing: the objects
// read before the failure are removed again.
SurfaceEffects PasteObjects(TMainWebForm& page, const ObjectClipboard& clipboard);

}  // namespace mardelle
