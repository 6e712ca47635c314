// Start-up: the settings file, the window's first show, its command table,
// the View toggles, the settings dialog and Help.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include "core/text_lines.h"
#include "designer/app/menu_commands.h"
#include "designer/app/designer_desk.h"
#include "designer/app/designer_settings.h"
#include "designer/app/inspector_link.h"
#include "designer/app/new_page_dialog.h"
#include "designer/app/preview_wiring.h"
#include "designer/app/server_settings_dialog.h"
#include "designer/app/server_settings_edit.h"
#include "designer/app/desktop_url_opener.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {
const char* const kDefaultText =
    "AppName=Mardelle\r\n"
    "Description=Mardelle Server Application\r\n"
    "SessionTimeout=10\r\n"
    "SessionTrackingMethod=URL\r\n"
    "BoundIP=\r\n"
    "ExecCmd=\r\n"
    "HistoryEnabled=False\r\n"
    "StartCmd=\r\n"
    "PagesDir=/opt/mardelle/Pages\r\n"
    "\r\n"
    "Port=8000\r\n"
    "\r\n"
    "LaunchURL for preview:\r\n"
    "LaunchURL=http://myhost/\r\n"
    "\r\n"
    "DeploymentPath for deployment\r\n"
    "DeploymentPath=/usr/lib/mardelle\r\n";

class RecordingUrls : public UrlOpener {
 public:
  bool OpenAddress(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  bool OpenLocalFile(const std::string& path) override {
    opened.push_back("file:" + path);
    return true;
  }
  std::vector<std::string> opened;
};

// A program folder whose Pages folder holds Home (the default) and Orders,
// and an empty system folder for the settings file.
struct Desk : DesignerDesk<RecordingUrls> {
  Desk() : DesignerDesk({{"Home", "Home title"}, {"Orders", "Orders title"}}) {}
};
}  // namespace

class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  void firstStartWritesTheDefaultLines() {
    PageFolder system;
    const std::string path = system.File("MardServer.ini");
    SettingsStart s = StartSettings(path, "/opt/mardelle", "myhost");
    QVERIFY(s.created);
    QVERIFY(s.error.empty());
    QCOMPARE(system.Read("MardServer.ini"), std::string(kDefaultText));
    QCOMPARE(SplitLines(kDefaultText).size(), size_t(17));
    QCOMPARE(s.values.PagesDir, std::string("/opt/mardelle/Pages"));
    QCOMPARE(s.values.LaunchURL, std::string("http://myhost/"));
    QCOMPARE(s.values.DeploymentPath, std::string("/usr/lib/mardelle"));
  }

  void anExistingFileIsOnlyRead() {
    PageFolder system;
    const std::string text = "pagesdir=/first\nPAGESDIR=/second\r\nlaunchurl=http://x/\rOther=1";
    system.Write("MardServer.ini", text);
    SettingsStart s = StartSettings(system.File("MardServer.ini"), "/opt/mardelle", "myhost");
    QVERIFY(!s.created);
    QCOMPARE(system.Read("MardServer.ini"), text);
    QCOMPARE(s.values.PagesDir, std::string("/first"));
    QCOMPARE(s.values.LaunchURL, std::string("http://x/"));
    QCOMPARE(s.values.DeploymentPath, std::string());
  }

  void anUnwritableSettingsFolderLeavesEmptyValues() {
    SettingsStart s = StartSettings("/nonexistent/folder/MardServer.ini", "/opt/mardelle", "myhost");
    QVERIFY(!s.error.empty());
    QVERIFY(s.values.PagesDir.empty());
  }

  void windowOpensTheDefaultPageWithTheListHidden() {
    Desk desk;
    auto w = desk.Start();
    QVERIFY(desk.prompts.shown.empty());
    QCOMPARE(SplitLines(desk.system.Read("MardServer.ini")).size(), size_t(17));
    QCOMPARE(w->Settings().PagesDir, desk.app.File("Pages"));
    QCOMPARE(w->Page().PageName, std::string("Home"));
    QCOMPARE(w->PageCombo()->currentText(), QString("Home [Default]"));
    QCOMPARE(w->PageCombo()->count(), 2);
    QCOMPARE(w->StatusPanel(0)->text(), QString(" The Server is Stopped"));
    QCOMPARE(w->StatusPanel(1)->text(), QString(" Active Sessions: 0"));
    QCOMPARE(w->StatusPanel(2)->text(), QString(" Home title"));
    QVERIFY(w->PageListPanel()->isHidden());
    QVERIFY(!w->Action(Command::PageList)->isChecked());
    QCOMPARE(w->PaletteTag(), 0);
    QCOMPARE(w->windowTitle(), QString("Mardelle"));

    w->Action(Command::PageList)->trigger();
    QVERIFY(!w->PageListPanel()->isHidden());
    QCOMPARE(w->PageList()->currentIndex().row(), 0);
    QCOMPARE(w->PageList()->model(), w->PageCombo()->model());

    // A choice in the combo box opens the page, and the list follows.
    w->PageCombo()->setCurrentIndex(1);
    emit w->PageCombo()->activated(1);
    QCOMPARE(w->Page().PageName, std::string("Orders"));
    QCOMPARE(w->PageList()->currentIndex().row(), 1);
    QCOMPARE(w->StatusPanel(2)->text(), QString(" Orders title"));
    QCOMPARE(w->StatusPanel(2)->textFormat(), Qt::PlainText);
  }

  void viewTogglesShowAndHide() {
    Desk desk;
    auto w = desk.Start();
    w->Action(Command::Toolbar)->trigger();
    QVERIFY(w->ControlBar()->isHidden());
    w->Action(Command::Toolbar)->trigger();
    QVERIFY(!w->ControlBar()->isHidden());
    w->Action(Command::Statusbar)->trigger();
    QVERIFY(w->statusBar()->isHidden());
    QVERIFY(w->GridShown());
    w->Action(Command::DisplayGrid)->trigger();
    QVERIFY(!w->GridShown());
  }

  void anUnreadableDefaultPageIsReportedOnce() {
    Desk desk;
    desk.app.Write("Pages/Home.pag", "not a page at all");
    auto w = desk.Start();
    QCOMPARE(desk.prompts.Count("Data IO Error"), 1);
    QCOMPARE(desk.prompts.shown.size(), size_t(1));
    QCOMPARE(w->Page().PageName, std::string("Home"));
    w->Pages().Choose(1);
    QCOMPARE(w->Page().Title, std::string("Orders title"));
  }

  void aPageWhoseDataDoesNotOpenIsReportedOnce() {
    Desk desk;
    const std::string db = desk.app.File("gone.db");
    desk.app.Write("gone.db", "");
    {
      TMainWebForm page;
      page.Title = "Home title";
      auto* conn = new WebDBConnection(&page);
      conn->SetName("Conn");
      conn->SetConnectionString("Provider=SQLite;Data Source=" + db);
      auto* query = new WebQuery(&page);
      query->SetName("Numbers");
      query->SetConnection(conn);
      query->SetSQLText("SELECT 1 AS n");
      query->Open();
      QVERIFY(page.SavePageFile(desk.app.File("Pages/Home.pag")));
    }
    // The same page naming a database file that is not there (connections
    // once opened stay pooled, so the file is renamed in the page instead).
    std::string bytes = desk.app.Read("Pages/Home.pag");
    const size_t at = bytes.find("gone.db");
    QVERIFY(at != std::string::npos);
    bytes.replace(at, 7, "miss.db");
    desk.app.Write("Pages/Home.pag", bytes);
    auto w = desk.Start();
    QCOMPARE(desk.prompts.shown.size(), size_t(1));
    QCOMPARE(desk.prompts.shown[0].caption, std::string("Error"));
    QCOMPARE(w->Page().PageName, std::string("Home"));
    QCOMPARE(w->StatusPanel(2)->text(), QString(" Home title"));
  }

  void everyCommandHasItsPlace() {
    for (const CommandInfo& info : Commands()) {
      QCOMPARE(&InfoOf(info.id), &info);
      int places = 0;
      for (const MenuEntry& m : MenuEntries()) places += m.command == info.id;
      for (const ToolEntry& t : ToolBarEntries()) places += t.command == info.id;
      QVERIFY2(places >= 1, info.handler);
      if (*info.shortcut) QVERIFY2(!QKeySequence(info.shortcut).isEmpty(), info.shortcut);
    }
    Desk desk;
    auto w = desk.Start();
    QCOMPARE(w->Action(Command::SavePage)->shortcut(), QKeySequence("Ctrl+S"));
    QCOMPARE(w->Action(Command::Delete)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QVERIFY(!w->Action(Command::StopServer)->isEnabled());
    QCOMPARE(w->SurfaceMenu()->defaultAction(), w->Action(Command::ObjectInspector));
  }

  // Wired as the program wires its window, every command that can be chosen
  // does something; Stop Server alone is never enabled.
  void everyCommandThatCanBeChosenHasAHandler() {
    Desk desk;
    auto w = desk.Start();
    new InspectorLink(*w, desk.prompts);
    PreviewWiring preview(*w, desk.prompts, desk.urls);
    for (const CommandInfo& info : Commands()) {
      if (info.id == Command::StopServer) {
        QVERIFY(!w->Action(info.id)->isEnabled());
        continue;
      }
      QVERIFY2(w->HasCommandHandler(info.id), info.caption);
    }
  }

  void aFailingCommandShowsItsError() {
    Desk desk;
    auto w = desk.Start();
    w->SetCommandHandler(Command::Copy, [] { throw std::runtime_error("copy failed"); });
    w->Run(Command::Copy);
    QCOMPARE(desk.prompts.shown.back().text, std::string("copy failed"));
    QCOMPARE(desk.prompts.shown.back().caption, std::string("Error"));
  }

  void settingsDialogSavesOnlyAChangeConfirmedWithOk() {
    PageFolder system;
    const std::string original = "PagesDir=/p\r\n";
    const std::string path = system.File("MardServer.ini");
    auto run = [&](const std::function<void(ServerSettingsDialog&)>& actions) {
      system.Write("MardServer.ini", original);
      ServerSettingsEdit edit(path);
      ServerSettingsDialog dialog(edit, [] { return std::string("A=1\r\nB=2\r\n"); });
      dialog.LoadText();
      actions(dialog);
      return edit.Finish(dialog.Text());
    };
    QVERIFY(run([](ServerSettingsDialog& d) {
      d.DefaultButton()->click();
      d.OkButton()->click();
    }));
    QCOMPARE(system.Read("MardServer.ini"), std::string("A=1\r\nB=2\r\n"));
    QVERIFY(!run([](ServerSettingsDialog& d) {
      d.Memo()->appendPlainText("Port=1");
      d.CancelButton()->click();
    }));
    QCOMPARE(system.Read("MardServer.ini"), original);
    QVERIFY(!run([](ServerSettingsDialog& d) { d.OkButton()->click(); }));
    QCOMPARE(system.Read("MardServer.ini"), original);
    ServerSettingsEdit edit(path);
    ServerSettingsDialog dialog(edit, {});
    QCOMPARE(dialog.windowTitle(), QString("Server Settings"));
    QCOMPARE(dialog.DefaultButton()->text(), QString("Defalut"));
  }

  void newPageDialogTakesTheNameAsTyped() {
    NewPageDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("New Page"));
    QCOMPARE(dialog.CancelButton()->text(), QString("Canel"));
    dialog.Edit()->setText("   ");
    dialog.OkButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.Result().empty());
    dialog.Edit()->setText(" Orders ");
    dialog.OkButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Result(), std::string(" Orders "));
  }

  void helpOpensThePageBesideTheProgram() {
    Desk desk;
    auto w = desk.Start();
    w->Run(Command::HelpContents);
    QCOMPARE(desk.prompts.Texts(),
             std::vector<std::string>{"The help file \"" + desk.app.File("Mardelle.html") + "\" is missing"});
    desk.app.Write("Mardelle.html", "<html></html>");
    w->Run(Command::HelpContents);
    w->Run(Command::WebPage);
    QCOMPARE(desk.urls.opened.size(), size_t(2));
    QCOMPARE(desk.urls.opened[0], "file:" + desk.app.File("Mardelle.html"));
    QVERIFY(desk.urls.opened[1].rfind("https://", 0) == 0);
  }
};

QTEST_MAIN(StartupTest)
#include "designer_startup_test.moc"
