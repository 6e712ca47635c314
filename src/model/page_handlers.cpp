#include "model/page_handlers.h"

#include <array>

namespace mardelle {

namespace {
std::array<PageHandlerFunction, 4>& Installed() {
  static std::array<PageHandlerFunction, 4> handlers;
  return handlers;
}
}  // namespace

void InstallPageHandler(PageHandler which, PageHandlerFunction f) {
  Installed()[static_cast<size_t>(which)] = std::move(f);
}

PageHandlerFunction BindPageHandler(PageHandler which) {
  return [which](TIWControl& sender, const std::string& argument) {
    const auto& f = Installed()[static_cast<size_t>(which)];
    if (f) f(sender, argument);
  };
}

}  // namespace mardelle
