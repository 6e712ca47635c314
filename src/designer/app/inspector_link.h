#pragma once
// Joins the object inspector to the main window: "Object Inspector" shows
// it, it follows the page's document (the object list, the object shown and
// its values), and what it asks of the designer (page names, selecting by
// name, error boxes) goes to the window.
#include <QObject>
#include <QPointer>
#include <string>

#include "designer/editing/page_document.h"
#include "inspector/dialogs/dialog_services.h"
#include "inspector/dialogs/qt_property_dialogs.h"
#include "inspector/property_editors.h"
#include "inspector/property_form.h"

namespace mardelle {

class Component;
class MainWindow;
class SurfaceEditing;
class UserPrompts;

class InspectorLink : public QObject, private InspectorDesigner, private DocumentListener {
 public:
  InspectorLink(MainWindow& window, UserPrompts& prompts);
  ~InspectorLink() override;

  TPropertyForm& Form() { return *form_; }

 private:
  void DocumentChanged(const PageChange& change) override;
  std::string PageNames() override;
  void SelectObjectByName(const std::string& name) override;
  void ShowError(const std::string& message) override;

  MainWindow& window_;
  UserPrompts& prompts_;
  QtPropertyEditors editors_;
  QtDialogServices services_;
  QtPropertyDialogs dialogs_;
  // A window of the main window's, freed with this link.
  QPointer<TPropertyForm> form_;
};

}  // namespace mardelle
