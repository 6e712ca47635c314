#include "runtime/shared_start_page.h"

#include "model/main_web_form.h"
#include "model/page_records.h"
#include "web/application.h"
#include "web/control.h"
#include "web/page_renderer.h"
#include "web/render_context.h"
#include "web/shared_form.h"

namespace mardelle {

namespace {

// Whether every session may show the page as read: only controls that hold
// nothing of a database, so rendering reads no state a session changes.
bool Shareable(const TMainWebForm& form) {
  if (form.Permission >= 0) return false;
  for (int i = 0; i < form.ComponentCount(); ++i) {
    Component* c = form.Components(i);
    const PageRecordClass* cls = PageRecordClassOf(*c);
    if (!dynamic_cast<TIWControl*>(c) || !cls || cls->resolveLinks || cls->dataSet) return false;
  }
  return true;
}

class SharedStartPageForm : public SharedForm, public std::enable_shared_from_this<SharedStartPageForm> {
 public:
  SharedStartPageForm(const PageModelContext* context, std::string pagesDir, std::string path, std::string bytes)
      : context_(context), pagesDir_(std::move(pagesDir)), path_(std::move(path)), bytes_(std::move(bytes)) {}

  // False when the page cannot be shared.
  bool Build() {
    // The page's own session: whatever the load tells it reaches no visitor.
    SessionBinding bind(&owner_);
    form_ = std::make_unique<TMainWebForm>(&owner_, context_);
    bool loaded = false;
    try {
      loaded = Load(*form_, [](const TMainWebForm& f) { return Shareable(f); });
    } catch (...) {
      loaded = false;
    }
    if (!loaded || !owner_.TakeMessages().empty()) return false;
    auto order = std::make_unique<DrawingOrder>(*form_);
    rendered_ = RenderedControlsOf(*form_, order->controls);
    order->PlaceInputs(*rendered_);
    order_ = std::move(order);
    KeepMarkup();
    return true;
  }

  const TIWAppForm& Form() const override { return *form_; }
  const std::shared_ptr<const RenderedControls>& Rendered() const override { return rendered_; }
  const DrawingOrder& Order() const override { return *order_; }

  std::unique_ptr<TIWAppForm> CopyFor(TIWApplication& session) const override {
    auto form = std::make_unique<TMainWebForm>(&session, context_);
    Load(*form, {});
    // Built from the same bytes, the copy holds the same objects in the same
    // order: each control keeps to the markup of the one it came from.
    if (form->ComponentCount() == form_->ComponentCount()) {
      form->CopiedFrom = shared_from_this();
      for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* own = dynamic_cast<TIWControl*>(form->Components(i));
        auto* from = dynamic_cast<const TIWControl*>(form_->Components(i));
        if (own && from && own->Name() == from->Name()) own->SetMarkupOrigin(from);
      }
    }
    return form;
  }

 private:
  // As a new session's form loads its start page, from the bytes kept.
  bool Load(TMainWebForm& form, const std::function<bool(const TMainWebForm&)>& beforeData) const {
    form.PagesDir = pagesDir_;
    bool loaded = form.LoadPageBytes(bytes_, path_, beforeData);
    form.ClearModified();  // as read, whatever the read found
    return loaded;
  }

  // Each control that renders only from itself is drawn once at its tab
  // position, for every session that shows it unchanged.
  void KeepMarkup() {
    for (size_t i = 0; i < order_->controls.size(); ++i) {
      const TIWControl* c = order_->controls[i];
      if (c->RendersLike(*c) != TIWControl::kLike) continue;
      RenderContext ctx;
      ctx.tabOrder = &order_->tabOrder;
      c->Render(ctx);
      if (!ctx.timers.empty() || ctx.multipart) continue;
      const_cast<TIWControl*>(c)->KeepMarkup(std::move(ctx.out.Str()), order_->tabs[i]);
    }
  }

  // Declared first: freed after the form that points to it.
  TIWApplication owner_{"", ""};
  const PageModelContext* context_;
  std::string pagesDir_, path_, bytes_;
  std::unique_ptr<TMainWebForm> form_;
  std::unique_ptr<const DrawingOrder> order_;
  std::shared_ptr<const RenderedControls> rendered_;
};

}  // namespace

SharedStartPages::SharedStartPages() = default;
SharedStartPages::~SharedStartPages() = default;

std::shared_ptr<const SharedForm> SharedStartPages::Get(const PageModelContext* context, const std::string& pagesDir,
                                                        const std::string& path) const {
  std::optional<FileVersion> now = FileVersionOf(path);
  if (!now) return nullptr;
  {
    std::lock_guard g(lock_);
    auto it = kept_.find(path);
    if (it != kept_.end() && it->second.version == *now && it->second.pagesDir == pagesDir &&
        it->second.context == context) return it->second.page;
  }
  // The version kept is the one of the bytes read, whatever changed since the look above.
  std::optional<VersionedFile> file = ReadVersionedFile(path);
  if (!file) return nullptr;
  // Built outside the lock: a slow page holds up no other start.
  auto page = std::make_shared<SharedStartPageForm>(context, pagesDir, path, std::move(file->bytes));
  std::shared_ptr<const SharedForm> shared;
  if (page->Build()) shared = std::move(page);
  std::lock_guard g(lock_);
  kept_[path] = Kept{file->version, pagesDir, context, shared};
  return shared;
}

}  // namespace mardelle
