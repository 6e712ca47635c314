#include "designer/app/inspector_link.h"

#include "designer/app/main_window.h"
#include "designer/app/surface_editing.h"
#include "designer/user_prompts.h"
#include "designer/editing/selection.h"
#include "model/main_web_form.h"

namespace mardelle::designer {

InspectorLink::InspectorLink(MainWindow& window, UserPrompts& prompts)
    : QObject(&window), window_(window), prompts_(prompts), dialogs_(&window.Page(), services_) {
  form_ = new TPropertyForm(&window.Page(), *this, editors_, &dialogs_, window.AppDir(), &window);
  editors_.SetParent(form_);
  dialogs_.SetParent(form_);
  // The columns dialog edits fonts with the inspector's own font editor.
  services_.SetFontEditor([this](QWidget*, TIWFont& font) { return editors_.EditWebFont(&font); });
  window.SetCommandHandler(Command::ObjectInspector, [this] {
    form_->show();
    form_->raise();
    form_->activateWindow();
  });
  connect(&window, &MainWindow::PageSwitched, this, &InspectorLink::Reload);
  // At start the inspector stands below the control bar, at the left.
  connect(&window, &MainWindow::Started, this, [this] {
    form_->move(6, 108);
    form_->show();
  });
}

InspectorLink::~InspectorLink() { delete form_.data(); }

void InspectorLink::Attach(SurfaceEditing& editing) {
  editing_ = &editing;
  editing.reloadObjectList = [this] { form_->LoadObjectList(&window_.Page()); };
  editing.showObject = [this](Component* object) { form_->ShowObject(object); };
}

void InspectorLink::Reload() {
  form_->LoadObjectList(&window_.Page());
  form_->ShowObject(ShowSelectedInInspector(window_.Page()).inspectorObject);
}

void InspectorLink::RepaintSurface() { window_.RepaintSurface(); }
void InspectorLink::ResetSurface() { window_.ResetSurface(); }
void InspectorLink::ShowPageTitle(const std::string& title) { window_.ShowPageTitle(title); }

std::string InspectorLink::PageNames() {
  std::string names;
  for (const PageEntry& entry : window_.Pages().Pages()) names += entry.Name + "\r\n";
  return names;
}

void InspectorLink::SelectObjectByName(const std::string& name) {
  const SurfaceEffects effects = ::mardelle::SelectObjectByName(window_.Page(), name);
  if (effects.repaint) window_.RepaintSurface();
  if (effects.showInInspector) form_->ShowObject(effects.inspectorObject);
}

void InspectorLink::ShowError(const std::string& message) { prompts_.Tell(message, "Error", PromptIcon::Error); }

}  // namespace mardelle::designer
