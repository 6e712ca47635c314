// Writes the data-entry forms the load figures are taken on into a site's
// page folder: Form100.pag and Form400.pag, each a grid of positioned edits
// with values, six labels, a combo box, a check box and a button that posts
// the whole form back. With --start NAME, the site starts on that page.
//
//   mardelle-make-form-pages SITE [--start Form100]
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/atomic_file.h"
#include "examples/page_building.h"
#include "model/main_web_form.h"
#include "model/objects/text_input_objects.h"

namespace fs = std::filesystem;
using namespace mardelle;
using namespace mardelle::pages;

namespace {

// Each object in the font a real form sets, as the example's pages do.
template <class C>
C* Styled(C* c) {
  c->Font.SetFontName("Arial");
  c->Font.SetSize(10);
  return c;
}

void BuildForm(TMainWebForm& page, int edits) {
  page.Title = "Order entry";
  page.Width = 1000;
  const int rows = (edits + 3) / 4;
  page.Height = 120 + 28 * rows;
  const char* labels[] = {"Customer", "Delivery", "Items", "Notes", "Terms", "Totals"};
  for (int i = 0; i < 6; ++i)
    Styled(Add<WebLabel>(page, std::string("Label") + std::to_string(i + 1), 20 + 160 * i, 12, 0, 0))->Caption = labels[i];
  for (int i = 0; i < edits; ++i) {
    char name[16], value[24];
    std::snprintf(name, sizeof name, "F%03d", i + 1);
    std::snprintf(value, sizeof value, "Value %03d", i + 1);
    auto* e = Styled(Add<WebEdit>(page, name, 20 + 240 * (i % 4), 44 + 28 * (i / 4), 220, 22));
    e->Text = value;
  }
  const int bottom = 44 + 28 * rows + 8;
  auto* country = Styled(Add<WebComboBox>(page, "Country", 20, bottom, 200, 22));
  country->SetItems({"Austria", "Belgium", "Denmark", "France", "Norway", "Portugal"});
  country->SetItemIndex(2);
  Styled(Add<WebCheckBox>(page, "Agree", 260, bottom, 200, 22))->Caption = "Terms agreed";
  Styled(Button(page, "Save", 500, bottom, "Save", ButtonCommand::cmdNone, ""));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--start")) {
    std::fprintf(stderr, "usage: %s SITE [--start PAGE]\n", argv[0]);
    return 2;
  }
  const fs::path pages = fs::path(argv[1]) / "pages";
  try {
    for (int edits : {100, 400}) {
      TMainWebForm form;
      BuildForm(form, edits);
      const fs::path file = pages / ("Form" + std::to_string(edits) + ".pag");
      if (!form.SavePageFile(file.string())) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
        return 1;
      }
    }
    if (argc == 4) WriteFileAtomic((pages / "DefaultPage.ini").string(), std::string(argv[3]) + ".pag\r\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
