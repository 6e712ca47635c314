// Feeds arbitrary bytes to the page file reader, with and without a session.
// A page that loads must save and load again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/access.h"
#include "model/main_web_form.h"
#include "model/page_records.h"
#include "model/page_stream.h"
#include "model/run_mode.h"
#include "web/application.h"

namespace {

using namespace mardelle;

class FuzzUser : public SessionData, public UserLevelSource {
 public:
  explicit FuzzUser(int32_t level) : level_(level) {}
  int32_t UserLevelForAccess() const override { return level_; }

 private:
  int32_t level_;
};

std::string Save(const TMainWebForm& page) {
  PageWriter w;
  w.WriteInt32(kPageFileMagic);
  if (!page.WritePage(&w, false)) std::abort();
  return w.TakeBytes();
}

void CheckStable(const TMainWebForm& page) {
  std::string once = Save(page);
  TMainWebForm again;
  if (!again.LoadPageBytes(once) || Save(again) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    RunningInServer = true;
    return true;
  }();
  (void)ready;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  {
    TMainWebForm designerPage;
    if (designerPage.LoadPageBytes(bytes)) CheckStable(designerPage);
  }
  {
    TIWApplication session("fuzz", "127.0.0.1");
    session.SetData(std::make_unique<FuzzUser>(static_cast<int32_t>(size % 8) - 1));
    TMainWebForm page(&session);
    page.LoadPageBytes(bytes);
    // The same bytes as a pasted selection.
    PageReader clip(bytes, &page);
    page.ReadPage(&clip, false);
    if (session.TakeMessages().size() > 2) std::abort();  // one report per read at most
  }
  return 0;
}
