#pragma once
// Joins the object inspector to the main window: "Object Inspector" shows
// it, an opened page or a changed selection reaches it, and what it asks of
// the designer (repaint, page title, page names, selecting by name, error
// boxes) goes to the window.
#include <QObject>
#include <QPointer>
#include <string>

#include "inspector/dialogs/dialog_services.h"
#include "inspector/dialogs/qt_property_dialogs.h"
#include "inspector/property_editors.h"
#include "inspector/property_form.h"

namespace mardelle {
class Component;
}

namespace mardelle::designer {

class MainWindow;
class SurfaceEditing;
class UserPrompts;

class InspectorLink : public QObject, private InspectorDesigner {
 public:
  InspectorLink(MainWindow& window, UserPrompts& prompts);
  ~InspectorLink() override;

  // The surface's selection and object changes reach the inspector.
  void Attach(SurfaceEditing& editing);

  TPropertyForm& Form() { return *form_; }
  // The page's objects listed again, and the selection shown.
  void Reload();

 private:
  void RepaintSurface() override;
  void ResetSurface() override;
  void ShowPageTitle(const std::string& title) override;
  std::string PageNames() override;
  void SelectObjectByName(const std::string& name) override;
  void ShowError(const std::string& message) override;

  MainWindow& window_;
  UserPrompts& prompts_;
  SurfaceEditing* editing_ = nullptr;
  QtPropertyEditors editors_;
  QtDialogServices services_;
  QtPropertyDialogs dialogs_;
  // A window of the main window's, freed with this link.
  QPointer<TPropertyForm> form_;
};

}  // namespace mardelle::designer
