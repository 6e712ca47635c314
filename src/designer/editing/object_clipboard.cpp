#include "designer/editing/object_clipboard.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "designer/editing/page_objects.h"
#include "designer/editing/selection.h"
#include "model/main_web_form.h"
#include "model/page_stream.h"

namespace mardelle {

namespace {
constexpr size_t kCountSize = 4;

// Frees the components the page gained after it had count of them.
void RemoveAddedComponents(TMainWebForm& page, int count) {
  while (page.ComponentCount() > count) delete page.Components(page.ComponentCount() - 1);
}
}  // namespace

bool CopyStreamToClipboard(std::string_view stream, ObjectClipboard& clipboard) {
  if (stream.size() > static_cast<size_t>(INT32_MAX)) return false;
  uint32_t n = static_cast<uint32_t>(stream.size());
  std::string block;
  block.reserve(kCountSize + stream.size());
  for (int i = 0; i < 4; ++i) block.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  block.append(stream);
  clipboard.SetBlock(std::move(block));
  return true;
}

bool PasteStreamFromClipboard(std::string& stream, const ObjectClipboard& clipboard) {
  std::optional<std::string> block = clipboard.Block();
  if (!block || block->size() < kCountSize) return false;
  uint32_t raw = 0;
  for (int i = 0; i < 4; ++i) raw |= static_cast<uint32_t>(static_cast<uint8_t>((*block)[i])) << (8 * i);
  int32_t n = static_cast<int32_t>(raw);
  // The block may be larger than its count says; never smaller.
  if (n < 0 || static_cast<size_t>(n) > block->size() - kCountSize) return false;
  stream.assign(*block, kCountSize, static_cast<size_t>(n));
  return true;
}

bool CopyObjects(const TMainWebForm& page, ObjectClipboard& clipboard) {
  PageWriter writer(&page);
  if (!page.WritePage(&writer, true)) return false;
  return CopyStreamToClipboard(writer.Bytes(), clipboard);
}

SurfaceEffects PasteObjects(TMainWebForm& page, const ObjectClipboard& clipboard) {
  if (!clipboard.Block()) return {};
  // Only the pasted objects end up selected.
  for (Component* c : PageObjects(page)) SetMark(*c, kSelectedMark, false);
  page.Edited(PageChange::View(page_change::kSelection));

  std::string stream;
  if (!PasteStreamFromClipboard(stream, clipboard)) {
    ShowSelection(page);
    return {};
  }
  int before = page.ComponentCount();
  PageReader reader(stream, &page);
  if (!page.ReadPage(&reader, false)) {
    // A block that cannot be read whole adds nothing ("Data IO Error" was shown).
    RemoveAddedComponents(page, before);
    ShowSelection(page);
    return {};
  }
  // Records of no class add nothing; cleared marks alone are no change.
  if (page.ComponentCount() > before) {
    std::vector<std::string> added;
    for (int i = before; i < page.ComponentCount(); ++i) added.push_back(page.Components(i)->Name());
    page.Edited(PageChange::Edit(page_change::kObjectsAdded | page_change::kSelection, std::move(added)));
  }
  std::string error;
  try {
    page.ResolveLinks();
  } catch (const std::exception& ex) {
    // A data set saved open that cannot open: the objects stay, the user is told.
    error = ex.what();
  }
  ShowSelection(page);
  SurfaceEffects e;
  e.error = error;
  return e;
}

}  // namespace mardelle
