// Pastes arbitrary bytes, as the clipboard's block, into a page that already
// holds objects. A paste either adds objects that copy and paste again, or
// adds nothing at all.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "designer/editing/object_clipboard.h"
#include "designer/editing/page_objects.h"
#include "model/main_web_form.h"
#include "model/page_records.h"

namespace {

using namespace mardelle;

class BytesClipboard : public ObjectClipboard {
 public:
  std::optional<std::string> Block() const override { return block; }
  void SetBlock(std::string b) override { block = std::move(b); }
  std::optional<std::string> block;
};

// A page with a label, a table and a grid showing it, two of them selected.
void Fill(TMainWebForm& page) {
  const int32_t codes[] = {1, 39, 28};
  for (int32_t code : codes) {
    Component* c = FindPageRecordClass(code)->create(page);
    c->SetName(FindPageRecordClass(code)->className.substr(3) + "1");
    c->SetTag(code == 39 ? 0 : 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMainWebForm page;
  Fill(page);
  const int before = page.ComponentCount();
  BytesClipboard clipboard;
  clipboard.block = std::string(reinterpret_cast<const char*>(data), size);
  PasteObjects(page, clipboard);
  if (page.ComponentCount() == before) {
    if (page.Modified()) std::abort();  // nothing was added
    return 0;
  }
  if (!page.Modified()) std::abort();
  // What was pasted is the selection now; it copies and pastes again whole.
  BytesClipboard again;
  if (!CopyObjects(page, again)) return 0;  // only objects of no class arrived
  const int pasted = page.ComponentCount();
  PasteObjects(page, again);
  if (page.ComponentCount() <= pasted) std::abort();
  return 0;
}
