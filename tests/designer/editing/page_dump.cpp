// Prints the objects of page files as the page model reads them: per object
// in component order its page file, name, position and Tag.
// Usage: page_dump FILE...
#include <cstdio>

#include "model/main_web_form.h"
#include "web/control.h"

int main(int argc, char** argv) {
  using namespace mardelle;
  for (int i = 1; i < argc; ++i) {
    TMainWebForm page;
    if (!page.LoadPageFile(argv[i])) {
      std::fprintf(stderr, "page_dump: %s cannot be read\n", argv[i]);
      return 1;
    }
    for (int k = 0; k < page.ComponentCount(); ++k) {
      const Component* c = page.Components(k);
      const auto* control = dynamic_cast<const TIWControl*>(c);
      std::printf("%s %s %d %d %d\n", argv[i], c->Name().c_str(), control ? control->Left : 0,
                  control ? control->Top : 0, c->Tag());
    }
  }
  return 0;
}
