#pragma once
// The designer's main window: the page being edited, the command table's
// menus and buttons, the palette, the page list beside the design surface and
// the status bar. Commands run their logic classes inside one guard.
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/program_folders.h"
#include "designer/app/menu_commands.h"
#include "designer/app/designer_settings.h"
#include "designer/app/page_list_commands.h"
#include "designer/editing/page_document.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QListView;
class QMenu;
class QScrollArea;
class QSplitter;
class QToolBar;

namespace mardelle {
struct DesignerContext;
class TMainWebForm;
class PageListModel;
class PreviewServerControl;
class SurfaceEditing;
class SurfaceWidget;
class UrlOpener;
class UserPrompts;

class MainWindow : public QMainWindow, private PageListView, private DocumentListener {
  Q_OBJECT
 public:
  // Reads the settings file (writing the default one on the first start) and
  // creates the page form, which opens the default page. The program's
  // context must outlive the window.
  MainWindow(const DesignerContext& context, UserPrompts& prompts, UrlOpener& urls, std::string appDir,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // The first show's work: the page list, the default page opened, the page
  // list hidden, the start prompt, then Started. Runs once; showing the
  // window runs it.
  void FormShow();
  // The question asked at the first show before the inspector appears.
  void SetStartPrompt(std::function<void()> prompt) { startPrompt_ = std::move(prompt); }

  TMainWebForm& Page() { return document_->Page(); }
  // The page with its selection and Modified flag; every view follows it.
  PageDocument& Document() { return *document_; }
  PageCommands& Pages() { return *pages_; }
  const DesignerSettings& Settings() const { return settings_; }
  const std::string& AppDir() const { return appDir_; }
  // The program's folders, as its context holds them.
  const ProgramFolders& Folders() const { return folders_; }

  // Runs a command's handler inside the guard that shows any error.
  void Run(Command c);
  // Runs any piece of work of the window inside the same guard.
  void Guard(const std::function<void()>& work);
  void SetCommandHandler(Command c, std::function<void()> handler);
  bool HasCommandHandler(Command c) const { return handlers_.count(c) != 0; }
  QAction* Action(Command c) const { return actions_.at(c); }

  // The type code of the palette button that is down (0: "Select").
  int PaletteTag() const;
  void ResetPalette();
  QButtonGroup* Palette() const { return palette_; }

  SurfaceWidget* Surface() const { return surface_; }
  // The surface's mouse, keys and Edit commands.
  SurfaceEditing& Editing() const { return *editing_; }
  bool GridShown() const;
  // Draws the page into the surface's picture again, as a view option
  // (the grid) changed.
  void RepaintSurface();

  // The preview server, once there is one; none by default.
  void SetPreviewServer(PreviewServerControl* server) { server_ = server; }

  QLabel* StatusPanel(int index) const { return panels_[index]; }
  QListView* PageList() const { return listBox_; }
  QComboBox* PageCombo() const { return combo_; }
  QWidget* PageListPanel() const { return listPanel_; }
  QWidget* ControlBar() const { return controlBar_; }
  QMenu* SurfaceMenu() const { return popup_; }

 signals:
  // The first show is over: the windows beside this one appear.
  void Started();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // PageListView
  void PagesChanged() override;
  void SelectionChanged() override;
  void Busy(bool on) override;
  // DocumentListener: the surface, the status bar's title and the lists'
  // selection follow the page.
  void DocumentChanged(const PageChange& change) override;
  // Sizes the surface for the page and repaints it.
  void ResetSurface();
  // Status panel 2: the open page's title.
  void ShowPageTitle();

  void BuildActions();
  void BuildMenus();
  QWidget* BuildControlBar();
  QWidget* BuildPalette();
  QWidget* BuildListPanel();
  void BuildStatusBar();
  void InstallHandlers();

  void PageListToggled();
  void ShowServerSettings();
  void ShowHelp();

  UserPrompts& prompts_;
  UrlOpener& urls_;
  const ProgramFolders folders_;
  std::string appDir_;
  DesignerSettings settings_;
  std::unique_ptr<PageDocument> document_;
  TMainWebForm* page_ = nullptr;
  std::unique_ptr<PageCommands> pages_;
  PreviewServerControl* server_ = nullptr;
  std::function<void()> startPrompt_;
  bool shown_ = false;
  bool syncing_ = false;

  std::map<Command, QAction*> actions_;
  std::map<Command, std::function<void()>> handlers_;
  QWidget* controlBar_ = nullptr;
  QButtonGroup* palette_ = nullptr;
  QComboBox* combo_ = nullptr;
  QWidget* listPanel_ = nullptr;
  QListView* listBox_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QScrollArea* scrollBox_ = nullptr;
  SurfaceWidget* surface_ = nullptr;
  SurfaceEditing* editing_ = nullptr;
  QMenu* popup_ = nullptr;
  QLabel* panels_[3] = {};
  PageListModel* model_ = nullptr;
};

}  // namespace mardelle
