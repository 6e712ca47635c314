#pragma once
// The wizard commands of the main window: choosing the connection, asking
// the user through the wizard dialogs and generating the objects (the page
// tells the views of them). The dialogs sit behind an interface so
// tests answer them from a script.
#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/wizards/data_wizard.h"
#include "designer/wizards/login_wizard.h"
#include "designer/wizards/wizard_callbacks.h"

class QWidget;

namespace mardelle {

class WebDBConnection;
class MainWindow;
class UserPrompts;

class WizardDialogs {
 public:
  enum class Choice { Data, Login };
  virtual ~WizardDialogs() = default;
  // The chooser; none when it was cancelled.
  virtual std::optional<Choice> ChooseWizard() = 0;
  // Each wizard's dialog; none when it was not finished.
  virtual std::optional<DataWizardChoices> DataWizard(const std::vector<std::string>& tables,
                                                      EditableFieldLister fieldsOf, WizardMessage message) = 0;
  virtual std::optional<LoginWizardChoices> LoginWizard(const std::vector<std::string>& tables, FieldLister fieldsOf,
                                                        const std::string& pageNames, WizardMessage message) = 0;
};

// The real dialogs, modal over the window.
class QtWizardDialogs : public WizardDialogs {
 public:
  explicit QtWizardDialogs(QWidget* parent) : parent_(parent) {}
  std::optional<Choice> ChooseWizard() override;
  std::optional<DataWizardChoices> DataWizard(const std::vector<std::string>& tables, EditableFieldLister fieldsOf,
                                              WizardMessage message) override;
  std::optional<LoginWizardChoices> LoginWizard(const std::vector<std::string>& tables, FieldLister fieldsOf,
                                                const std::string& pageNames, WizardMessage message) override;

 private:
  QWidget* parent_;
};

class WizardWiring : public QObject {
 public:
  // Installs the handlers of the three wizard commands; the real dialogs
  // unless others are given.
  WizardWiring(MainWindow& window, UserPrompts& prompts, std::unique_ptr<WizardDialogs> dialogs = nullptr);

  void RunDataWizard();
  void RunLoginWizard();
  void RunChooser();

 private:
  // The one selected connection, or none after telling the user so.
  WebDBConnection* Connection();
  // A generation's failure reaches the error box.
  void Apply(const SurfaceEffects& effects);
  WizardMessage Message();
  // One wizard over the chosen connection: ask(tables, connection) shows its
  // dialog, generate(page, connection, choices) builds what it chose.
  template <class Ask, class Generate>
  void RunWizard(Ask ask, Generate generate);

  MainWindow& window_;
  UserPrompts& prompts_;
  std::unique_ptr<WizardDialogs> dialogs_;
};

}  // namespace mardelle
