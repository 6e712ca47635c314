#include "web/controls/graphics_controls.h"

namespace mardelle {

void TIWImageFile::FireEvent(const std::string& argument) {
  if (OnClick) OnClick(*this, argument);
}

void TIWLink::FireEvent(const std::string& argument) {
  if (OnClick) OnClick(*this, argument);
}

void TIWTimer::FireEvent(const std::string& argument) {
  if (OnTimer) OnTimer(*this, argument);
}

}  // namespace mardelle
