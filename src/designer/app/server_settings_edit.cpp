#include "designer/app/server_settings_edit.h"

#include <stdexcept>

#include "core/atomic_file.h"
#include "core/settings_file.h"
#include "core/text_lines.h"

namespace mardelle {

std::string ServerSettingsEdit::Load() {
  auto text = ReadWholeFile(path_);
  if (!text) throw std::runtime_error("Cannot read \"" + path_ + "\"");
  ok_ = false;
  changed_ = false;
  return *text;
}

bool ServerSettingsEdit::Finish(const std::string& text) {
  if (!ok_ || !changed_) return false;
  WriteFileAtomic(path_, JoinLinesCrLf(SplitLines(text)));
  return true;
}

}  // namespace mardelle
