// Feeds arbitrary bytes to the page file reader, with and without a session.
// A page that loads must save and load again to the same bytes. Opening the
// data sets saved open may fail with the data layer's error, as the loader
// lets it: that is an answer, not a finding.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/data_error.h"
#include "model/access.h"
#include "model/main_web_form.h"
#include "model/page_records.h"
#include "model/page_stream.h"
#include "model/page_model_context.h"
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
  std::optional<std::string> bytes = page.PageFileBytes();
  if (!bytes) std::abort();
  return *bytes;
}

// Loads the bytes; an error raised while the links are resolved counts as
// a page read, since the objects are on the page by then.
bool Load(TMainWebForm& page, std::string_view bytes, bool& linksFailed) {
  try {
    return page.LoadPageBytes(bytes);
  } catch (const DataError&) {
    linksFailed = true;
    return true;
  }
}

void CheckStable(const TMainWebForm& page) {
  std::string once = Save(page);
  TMainWebForm again;
  bool linksFailed = false;
  if (!Load(again, once, linksFailed) || Save(again) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Read as a server reads: no design-time reads of data sets.
  static const PageModelContext server = [] {
    PageModelContext c;
    c.RunningInServer = true;
    return c;
  }();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  {
    TMainWebForm designerPage(nullptr, &server);
    bool linksFailed = false;
    if (Load(designerPage, bytes, linksFailed) && !linksFailed) CheckStable(designerPage);
  }
  {
    TIWApplication session("fuzz", "127.0.0.1");
    session.SetData(std::make_unique<FuzzUser>(static_cast<int32_t>(size % 8) - 1));
    TMainWebForm page(&session, &server);
    bool linksFailed = false;
    Load(page, bytes, linksFailed);
    // The same bytes as a pasted selection.
    PageReader clip(bytes, &page);
    page.ReadPage(&clip, false);
    // One "Data IO Error" per read at most; refused master links may add their own messages.
    auto messages = session.TakeMessages();
    if (std::count(messages.begin(), messages.end(), "Data IO Error") > 2) std::abort();
  }
  return 0;
}
