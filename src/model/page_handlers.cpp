#include "model/page_handlers.h"

#include <array>

namespace mardelle {

namespace {
std::array<PageHandlerFunction, 4>& Installed() {
  static std::array<PageHandlerFunction, 4> handlers;
  return handlers;
}

struct Bound {
  PageHandler which;
  void operator()(TIWControl& sender, const std::string& argument) const {
    const auto& f = Installed()[static_cast<size_t>(which)];
    if (f) f(sender, argument);
  }
};
}  // namespace

void InstallPageHandler(PageHandler which, PageHandlerFunction f) {
  Installed()[static_cast<size_t>(which)] = std::move(f);
}

PageHandlerFunction BindPageHandler(PageHandler which) { return Bound{which}; }

bool IsBoundPageHandler(const PageHandlerFunction& f, PageHandler which) {
  const Bound* b = f.target<Bound>();
  return b && b->which == which;
}

}  // namespace mardelle
