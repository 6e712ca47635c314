#pragma once
// The designer's window with the inspector beside it and its wizard dialogs
// answered from a script.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/app/designer_desk.h"
#include "designer/app/inspector_link.h"
#include "designer/app/wizard_wiring.h"

namespace mardelle::test {

// Answers the wizard dialogs from a script and keeps what they were offered.
class ScriptedWizards : public WizardDialogs {
 public:
  std::optional<Choice> choice;
  std::optional<DataWizardChoices> data;
  std::optional<LoginWizardChoices> login;
  std::vector<std::string> tablesOffered;
  std::string pagesOffered;
  int dialogs = 0;

  std::optional<Choice> ChooseWizard() override { return choice; }
  std::optional<DataWizardChoices> DataWizard(const std::vector<std::string>& tables, EditableFieldLister,
                                              WizardMessage) override {
    ++dialogs;
    tablesOffered = tables;
    return data;
  }
  std::optional<LoginWizardChoices> LoginWizard(const std::vector<std::string>& tables, FieldLister,
                                                const std::string& pageNames, WizardMessage) override {
    ++dialogs;
    tablesOffered = tables;
    pagesOffered = pageNames;
    return login;
  }
};

// The window, shown as at the program's start, with the inspector and the
// scripted wizards wired to it.
struct WizardDesk : DesignerDesk<> {
  std::unique_ptr<MainWindow> window;
  InspectorLink* link = nullptr;
  ScriptedWizards* wizards = nullptr;

  explicit WizardDesk(std::initializer_list<DeskPage> pages = {{"Home", "Home"}, {"Orders", "Orders"}})
      : DesignerDesk(pages) {
    window = std::make_unique<MainWindow>(context, prompts, urls, app.Path());
    link = new InspectorLink(*window, prompts);
    auto script = std::make_unique<ScriptedWizards>();
    wizards = script.get();
    new WizardWiring(*window, prompts, std::move(script));
    window->FormShow();
  }
};

}  // namespace mardelle::test
