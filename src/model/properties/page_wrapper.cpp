#include "model/properties/page_wrapper.h"

#include "model/main_web_form.h"
#include "model/properties/row_table.h"

namespace mardelle {

namespace {

using Page = TMainWebForm;

// A size or access level: the page keeps any value, and the surface takes
// the page's new size before it is repainted.
RowDef<Page> SurfaceRow(std::string name, int32_t TIWAppForm::*m) {
  RowDef<Page> r = IntRow<Page>(std::move(name), Member<Page>(m));
  r.apply = [m](Page& p, PropertyVars& vars, const PropertyContext& ctx) {
    if (p.*m == vars.IntValue) return;
    p.*m = vars.IntValue;
    vars.IntValue = p.*m;
    ctx.MarkModified(true);
  };
  return r;
}

RowDef<Page> PermissionRow() {
  RowDef<Page> r = IntRow<Page>("Permission", Member<Page>(&Page::Permission));
  r.apply = [](Page& p, PropertyVars& vars, const PropertyContext& ctx) {
    if (p.Permission == vars.IntValue) return;
    p.Permission = vars.IntValue;
    ctx.MarkModified(true);
  };
  return r;
}

// The designer's status bar follows a new title.
RowDef<Page> TitleRow() {
  RowDef<Page> r = TextRow<Page>("Title", Member<Page>(&Page::Title));
  r.apply = [shared = r.apply](Page& p, PropertyVars& vars, const PropertyContext& ctx) {
    bool differs = p.Title != vars.Value;
    shared(p, vars, ctx);
    if (differs) ctx.TitleChanged();
  };
  return r;
}

class WebPagePrp : public RowsPrp<Page> {
 public:
  explicit WebPagePrp(const PropertyContext& ctx) : RowsPrp<Page>(std::string(), ctx, Rows()) {}
  void LoadProperties(Component*) override {
    FProperties.clear();
    if (ctx_.page) Fill(*ctx_.page);
  }

 protected:
  Page* Target() const override { return ctx_.page; }

 private:
  static RowTable<Page> Rows() {
    return {
        ColorRow<Page>("BackgroundColor", Member<Page>(&Page::BackgroundColor)),
        FileRow<Page>("BackgroundFile", kImageFileFilter,
                      Via<Page, std::string>([](const Page& p) { return p.Background.Filename; },
                                             [](Page& p, const std::string& v) { p.Background.SetFilename(v); })),
        TextRow<Page>("BackgroundFileURL",
                      Via<Page, std::string>([](const Page& p) { return p.Background.URL; },
                                             [](Page& p, const std::string& v) { p.Background.SetURL(v); })),
        TitleRow(),
        PermissionRow(),
        TextRow<Page>("PermissionMsg", Member<Page>(&Page::PermissionMsg)),
        SurfaceRow("Width", &TIWAppForm::Width),
        SurfaceRow("Height", &TIWAppForm::Height),
    };
  }
};

}  // namespace

std::unique_ptr<TPrp> MakeWebPagePrp(const PropertyContext& ctx) { return std::make_unique<WebPagePrp>(ctx); }

}  // namespace mardelle
