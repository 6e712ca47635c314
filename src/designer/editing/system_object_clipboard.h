#pragma once
// The system clipboard carrying the objects' block under its MIME type, so
// objects move between pages and between two running designers.
#include "designer/editing/object_clipboard.h"

namespace mardelle {

class SystemObjectClipboard : public ObjectClipboard {
 public:
  std::optional<std::string> Block() const override;
  void SetBlock(std::string block) override;
};

}  // namespace mardelle
