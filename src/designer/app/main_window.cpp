#include "designer/app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "core/paths.h"
#include "core/server_log.h"
#include "core/text_lines.h"
#include "designer/app/about_dialog.h"
#include "designer/app/about_info.h"
#include "designer/app/close_query.h"
#include "designer/app/designer_context.h"
#include "designer/app/icons.h"
#include "designer/app/page_list_model.h"
#include "designer/app/palette.h"
#include "designer/app/preview_server_control.h"
#include "designer/app/server_settings_dialog.h"
#include "designer/app/server_settings_edit.h"
#include "designer/app/surface_editing.h"
#include "designer/app/wizard_wiring.h"
#include "designer/app/surface_widget.h"
#include "designer/app/desktop_url_opener.h"
#include "designer/user_prompts.h"
#include "designer/painting/size_fitting.h"
#include "designer/painting/surface_painter.h"
#include "model/field_type_names.h"
#include "model/main_web_form.h"
#include "qt_shared/long_text.h"
#include "qt_shared/qt_strings.h"
#include "runtime/session_page_form.h"

namespace mardelle {

namespace {

constexpr int kPageListWidth = 145;
}  // namespace

MainWindow::MainWindow(const DesignerContext& context, UserPrompts& prompts, UrlOpener& urls, std::string appDir,
                       QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), urls_(urls), folders_(context.Folders), appDir_(std::move(appDir)) {
  setWindowTitle("Mardelle");
  InitFieldTypeNames();
  if (QScreen* s = screen()) setGeometry(s->availableGeometry());

  // A first start on a new system folder makes it and writes the defaults.
  SettingsStart start = StartSettingsIn(folders_.System, appDir_, LocalHostName());
  settings_ = start.values;
  if (start.created) ServerLog("wrote the default settings to " + folders_.SettingsFile);
  if (!start.error.empty()) {
    ServerLog("The settings file cannot be used: " + start.error);
    prompts_.Tell("The settings file cannot be used: " + start.error, "Error", PromptIcon::Error);
  }

  document_ = std::make_unique<PageDocument>(&context.Pages);
  page_ = &document_->Page();
  pages_ = std::make_unique<PageCommands>(*page_, prompts_, settings_.PagesDir);
  // The pages folder the settings name is made when missing; the page list
  // says why when it cannot be.
  pages_->MakeFolder();
  // The page form's creation opens the default page; opening it again at the
  // first show takes what was read here, so a failure is reported once.
  std::string first = pages_->ReadDefaultPage();
  if (!first.empty()) pages_->NotePreloaded(JoinPath(settings_.PagesDir, first));
  Guard([this] { IWAppFormCreate(*page_, folders_); });
  page_->PagesDir = settings_.PagesDir;

  model_ = new PageListModel(*pages_, this);
  BuildActions();
  BuildMenus();
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  controlBar_ = BuildControlBar();
  layout->addWidget(controlBar_);
  splitter_ = new QSplitter(Qt::Horizontal, central);
  splitter_->setChildrenCollapsible(false);
  listPanel_ = BuildListPanel();
  splitter_->addWidget(listPanel_);
  scrollBox_ = new QScrollArea(splitter_);
  scrollBox_->setBackgroundRole(QPalette::Base);
  auto* holder = new QWidget;
  holder->setBackgroundRole(QPalette::Base);
  auto* holderLayout = new QVBoxLayout(holder);
  holderLayout->setContentsMargins(3, 3, 3, 3);
  surface_ = new SurfaceWidget(holder);
  holderLayout->addWidget(surface_, 0, Qt::AlignLeft | Qt::AlignTop);
  holderLayout->addStretch(1);
  scrollBox_->setWidget(holder);
  scrollBox_->setWidgetResizable(true);
  splitter_->addWidget(scrollBox_);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({kPageListWidth, 2000});
  layout->addWidget(splitter_, 1);
  setCentralWidget(central);
  BuildStatusBar();

  popup_ = new QMenu(this);
  for (const auto& entry : PopupEntries()) {
    if (entry)
      popup_->addAction(actions_.at(*entry));
    else
      popup_->addSeparator();
  }
  popup_->setDefaultAction(actions_.at(Command::ObjectInspector));

  InstallHandlers();
  // The surface's mouse and keys, its popup menu and the Edit commands.
  editing_ = new SurfaceEditing(*this);
  // The data and login wizards.
  new WizardWiring(*this, prompts_);
  pages_->SetView(this);
  document_->AddListener(this);
  ResetSurface();
}

MainWindow::~MainWindow() {
  // The views go before the pages they show.
  delete centralWidget();
  pages_->SetView(nullptr);
}

void MainWindow::BuildActions() {
  for (const CommandInfo& info : Commands()) {
    auto* a = new QAction(qt::ToQString(info.caption), this);
    if (*info.shortcut) a->setShortcut(QKeySequence(qt::ToQString(info.shortcut)));
    a->setCheckable(info.checkable);
    a->setChecked(info.checked);
    a->setEnabled(info.enabled);
    a->setObjectName(info.handler);
    const Command id = info.id;
    connect(a, &QAction::triggered, this, [this, id] { Run(id); });
    actions_[id] = a;
  }
}

void MainWindow::BuildMenus() {
  std::map<std::string, QMenu*> menus;
  for (const MenuEntry& e : MenuEntries()) {
    QMenu*& top = menus[e.menu];
    if (!top) top = menuBar()->addMenu(qt::ToQString(e.menu));
    QMenu* target = top;
    if (*e.submenu) {
      QMenu*& sub = menus[std::string(e.menu) + ">" + e.submenu];
      if (!sub) sub = top->addMenu(qt::ToQString(e.submenu));
      target = sub;
    }
    if (e.command)
      target->addAction(actions_.at(*e.command));
    else
      target->addSeparator();
  }
}

QWidget* MainWindow::BuildControlBar() {
  auto* bar = new QWidget(this);
  auto* grid = new QGridLayout(bar);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);

  auto* tools = new QToolBar("ToolBar1", bar);
  tools->setIconSize(QSize(20, 20));
  tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (const ToolEntry& t : ToolBarEntries()) {
    if (!t.command) {
      tools->addSeparator();
      continue;
    }
    // A button of its own: its hint differs from the menu item's caption.
    auto* a = new QAction(ToolIcon(*t.command), qt::ToQString(t.hint), tools);
    a->setToolTip(qt::ToQString(t.hint));
    const Command id = *t.command;
    connect(a, &QAction::triggered, this, [this, id] { Run(id); });
    tools->addAction(a);
    if (QWidget* w = tools->widgetForAction(a)) w->setFixedSize(28, 26);
  }
  grid->addWidget(tools, 0, 0);

  auto* pageBox = new QWidget(bar);
  auto* pageLayout = new QHBoxLayout(pageBox);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  combo_ = new QComboBox(pageBox);
  combo_->setObjectName("ComboBox1");
  combo_->setToolTip("Current Page");
  combo_->setModel(model_);
  combo_->setItemDelegate(new PageItemDelegate(17, combo_));
  combo_->setMaxVisibleItems(12);
  combo_->setMinimumWidth(170);
  combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  pageLayout->addWidget(combo_);
  connect(combo_, &QComboBox::activated, this, [this](int index) { Guard([this, index] { pages_->Choose(index); }); });
  grid->addWidget(pageBox, 0, 1);

  auto* banner = new QLabel(" Mardelle 1.0 ", bar);
  banner->setObjectName("Panel5");
  QFont f;
  // Impact where it is installed, else a plain sans-serif face.
  f.setFamilies({"Impact", "DejaVu Sans Condensed", "DejaVu Sans"});
  f.setStyleHint(QFont::SansSerif);
  f.setBold(true);
  f.setPixelSize(20);
  f.setItalic(true);
  f.setUnderline(true);
  banner->setFont(f);
  QPalette p = banner->palette();
  p.setColor(QPalette::WindowText, Qt::blue);
  banner->setPalette(p);
  grid->addWidget(banner, 0, 2);
  grid->setColumnStretch(2, 1);

  grid->addWidget(BuildPalette(), 1, 0, 1, 3, Qt::AlignLeft);
  return bar;
}

QWidget* MainWindow::BuildPalette() {
  auto* box = new QWidget(this);
  box->setObjectName("ToolBar2");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  palette_ = new QButtonGroup(box);
  palette_->setExclusive(true);
  const auto rows = PaletteRows();
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const PaletteEntry& b = rows[r][c];
      auto* button = new QToolButton(box);
      button->setCheckable(true);
      button->setAutoRaise(true);
      button->setFixedSize(29, 28);
      button->setIconSize(QSize(22, 22));
      button->setIcon(PaletteIcon(b.code, qt::ToQString(b.hint)));
      button->setToolTip(qt::ToQString(b.hint));
      button->setObjectName(qt::ToQString(b.hint));
      palette_->addButton(button, b.code);
      grid->addWidget(button, static_cast<int>(r), static_cast<int>(c));
    }
  }
  ResetPalette();
  return box;
}

QWidget* MainWindow::BuildListPanel() {
  auto* panel = new QWidget;
  panel->setObjectName("Panel3");
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* header = new QWidget(panel);
  header->setAutoFillBackground(true);
  header->setBackgroundRole(QPalette::Mid);
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(0, 1, 1, 1);
  auto* caption = new QLabel("  Pages List", header);
  headerLayout->addWidget(caption, 1);
  auto* hide = new QToolButton(header);
  hide->setObjectName("SpeedButton2");
  hide->setAutoRaise(true);
  hide->setFixedSize(16, 16);
  hide->setText(qt::ToQString("\u00D7"));
  hide->setToolTip("Page List");
  connect(hide, &QToolButton::clicked, this, [this] { actions_.at(Command::PageList)->trigger(); });
  headerLayout->addWidget(hide);
  layout->addWidget(header);
  listBox_ = new QListView(panel);
  listBox_->setObjectName("ListBox1");
  listBox_->setModel(model_);
  listBox_->setItemDelegate(new PageItemDelegate(20, listBox_));
  listBox_->setUniformItemSizes(true);
  listBox_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listBox_->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(listBox_, 1);
  panel->setMinimumWidth(60);
  connect(listBox_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (syncing_ || !current.isValid()) return;
            Guard([this, row = current.row()] { pages_->Choose(row); });
          });
  return panel;
}

void MainWindow::BuildStatusBar() {
  const char* texts[3] = {" The Server is Stopped", " Active Sessions: 0", ""};
  const int widths[3] = {250, 200, 250};
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(texts[i], this);
    // A page title is text, whatever markup it holds.
    panels_[i]->setTextFormat(Qt::PlainText);
    panels_[i]->setFixedWidth(widths[i]);
    panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addWidget(panels_[i]);
  }
}

void MainWindow::InstallHandlers() {
  SetCommandHandler(Command::NewPage, [this] { pages_->New(); });
  SetCommandHandler(Command::DeletePage, [this] { pages_->Delete(); });
  SetCommandHandler(Command::RenamePage, [this] { pages_->Rename(); });
  SetCommandHandler(Command::SavePage, [this] { pages_->Save(); });
  SetCommandHandler(Command::SetDefaultPage, [this] { pages_->SetDefault(); });
  SetCommandHandler(Command::Exit, [this] { close(); });
  SetCommandHandler(Command::Toolbar, [this] { controlBar_->setVisible(actions_.at(Command::Toolbar)->isChecked()); });
  SetCommandHandler(Command::Statusbar,
                    [this] { statusBar()->setVisible(actions_.at(Command::Statusbar)->isChecked()); });
  SetCommandHandler(Command::PageList, [this] { PageListToggled(); });
  SetCommandHandler(Command::DisplayGrid, [this] { RepaintSurface(); });
  SetCommandHandler(Command::ServerSettings, [this] { ShowServerSettings(); });
  SetCommandHandler(Command::About, [this] {
    AboutDialog about(this);
    about.exec();
  });
  SetCommandHandler(Command::HelpContents, [this] { ShowHelp(); });
  SetCommandHandler(Command::TechnicalSupport, [this] {
    if (!urls_.OpenAddress(std::string("mailto:") + kSupportAddress))
      prompts_.Tell(std::string("Cannot start a mail program for ") + kSupportAddress, "Error", PromptIcon::Error);
  });
  SetCommandHandler(Command::WebPage, [this] {
    if (!urls_.OpenAddress(kHomePage))
      prompts_.Tell(std::string("Cannot open ") + kHomePage + " in a browser", "Error", PromptIcon::Error);
  });
}

void MainWindow::SetCommandHandler(Command c, std::function<void()> handler) {
  if (handler)
    handlers_[c] = std::move(handler);
  else
    handlers_.erase(c);
}

void MainWindow::Guard(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    prompts_.Tell(e.what(), "Error", PromptIcon::Error);
  } catch (...) {
    prompts_.Tell("Unexpected error", "Error", PromptIcon::Error);
  }
}

void MainWindow::Run(Command c) {
  Guard([this, c] {
    auto it = handlers_.find(c);
    if (it != handlers_.end()) it->second();
  });
}

int MainWindow::PaletteTag() const { return std::max(0, palette_->checkedId()); }

void MainWindow::ResetPalette() {
  if (QAbstractButton* select = palette_->button(0)) select->setChecked(true);
}

bool MainWindow::GridShown() const { return actions_.at(Command::DisplayGrid)->isChecked(); }

void MainWindow::ResetSurface() {
  // The old picture goes first: two of the largest would be twice the memory.
  surface_->TakePicture();
  surface_->SetPicture(::mardelle::ResetSurface(*page_));
  RepaintSurface();
  scrollBox_->ensureVisible(0, 0);
}

void MainWindow::RepaintSurface() {
  FitObjectSizes(*page_);
  QImage picture = surface_->TakePicture();
  if (picture.size() != SurfacePictureSize(*page_)) {
    picture = QImage();
    picture = ::mardelle::ResetSurface(*page_);
  }
  SurfaceOptions options;
  options.displayGrid = GridShown();
  ::mardelle::RepaintSurface(picture, *page_, options);
  surface_->SetPicture(std::move(picture));
}

void MainWindow::ShowPageTitle() {
  panels_[2]->setText(" " + LabelText(pages_->CurrentPageIndex() >= 0 ? page_->Title : std::string()));
}

void MainWindow::DocumentChanged(const PageChange& change) {
  using namespace page_change;
  if (change.Has(kPageSwitched | kPageSize))
    ResetSurface();
  else if ((change.kinds & ~(kTitle | kSaved | kSelectionShown)) != 0)
    RepaintSurface();
  if (change.Has(kPageSwitched | kTitle)) ShowPageTitle();
  // Both lists name the page now open.
  if (change.Has(kPageSwitched)) SelectionChanged();
}

void MainWindow::FormShow() {
  if (shown_) return;
  shown_ = true;
  Guard([this] {
    pages_->LoadPageList();
    pages_->FillPageLists();
    pages_->OpenSelected();
  });
  // The page list starts hidden: the combo box chooses pages until it is shown.
  actions_.at(Command::PageList)->trigger();
  if (startPrompt_) Guard(startPrompt_);
  emit Started();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // After the window is on screen, so that messages appear over it.
  if (!shown_) QTimer::singleShot(0, this, [this] { FormShow(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  bool may = false;
  Guard([&] { may = MayClose(server_, *pages_, prompts_); });
  if (!may) {
    event->ignore();
    return;
  }
  // The server's threads end before the window goes.
  if (server_ && server_->IsRunning()) Guard([this] { server_->Stop(); });
  event->accept();
}

void MainWindow::PageListToggled() {
  const bool show = actions_.at(Command::PageList)->isChecked();
  listPanel_->setVisible(show);
  if (show) {
    QList<int> sizes = splitter_->sizes();
    if (sizes.size() == 2 && sizes[0] < kPageListWidth) splitter_->setSizes({kPageListWidth, sizes[1]});
  }
}

void MainWindow::ShowServerSettings() {
  ServerSettingsEdit edit(folders_.SettingsFile);
  ServerSettingsDialog dialog(edit, [this] { return JoinLinesCrLf(DefaultSettingsLines(appDir_, LocalHostName())); },
                              this);
  if (dialog.Execute())
    prompts_.Tell("Server Settings Changed, Application Need Restart", "Server Settings", PromptIcon::Information);
}

void MainWindow::ShowHelp() {
  const std::string path = JoinPath(appDir_, kHelpFileName);
  if (!FileExists(path)) {
    prompts_.Tell("The help file \"" + path + "\" is missing", "Error", PromptIcon::Error);
    return;
  }
  if (!urls_.OpenLocalFile(path))
    prompts_.Tell("Cannot open the help file \"" + path + "\"", "Error", PromptIcon::Error);
}

void MainWindow::PagesChanged() {
  syncing_ = true;
  model_->Reload();
  syncing_ = false;
  SelectionChanged();
}

void MainWindow::SelectionChanged() {
  syncing_ = true;
  const int index = pages_->SelectedIndex();
  if (index >= 0) {
    listBox_->setCurrentIndex(model_->index(index));
  } else {
    listBox_->clearSelection();
    listBox_->setCurrentIndex(QModelIndex());
  }
  combo_->setCurrentIndex(index);
  syncing_ = false;
}

void MainWindow::Busy(bool on) {
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace mardelle
