// The page list and the page commands on a temporary pages folder.
#include <QtTest>
#include <filesystem>

#include "designer/app/page_list_commands.h"
#include "designer/app/page_files.h"
#include "designer/app/page_folder.h"
#include "designer/scripted_prompts.h"
#include "model/main_web_form.h"
#include "model/page_model_context.h"

using namespace mardelle;
using namespace mardelle::test;

namespace {
std::vector<std::string> Names(const PageCommands& pages) {
  std::vector<std::string> out;
  for (const PageEntry& p : pages.Pages()) out.push_back(p.Name + (p.IsDefault ? "*" : ""));
  return out;
}

// A folder with the pages Home (the default) and Orders, listed and Home open.
struct Fixture {
  PageFolder folder;
  PageModelContext context;
  TMainWebForm page{nullptr, &context};
  ScriptedPrompts prompts;
  PageCommands pages{page, prompts, folder.Path()};

  Fixture() {
    folder.AddPage("Home.pag", "Home title");
    folder.AddPage("Orders.pag", "Orders title");
    folder.Write("DefaultPage.ini", "Home.pag\r\n");
    pages.LoadPageList();
    pages.FillPageLists();
    pages.OpenSelected();
  }
};
}  // namespace

class PageCommandsTest : public QObject {
  Q_OBJECT
 private slots:
  void listsPageFilesSortedWithoutRegardToCase() {
    PageFolder folder;
    for (const char* f : {"b.pag", "A.pag", "x.y.pag", "C.PAG", "d.Pag", ".hidden.pag", "e.pagx"}) folder.AddPage(f);
    folder.Write("c.txt", "not a page");
    std::filesystem::create_directory(folder.File("dir.pag"));
    folder.Write("DefaultPage.ini", "b.PAG\n");
    TMainWebForm page;
    ScriptedPrompts prompts;
    PageCommands pages(page, prompts, folder.Path());
    QVERIFY(pages.LoadPageList());
    QCOMPARE(Names(pages), (std::vector<std::string>{"A", "b*", "C", "d", "x"}));
    QCOMPARE(pages.GetPageNames(), std::string("A\r\nb\r\nC\r\nd\r\nx\r\n"));
    QVERIFY(prompts.shown.empty());
  }

  void pagesWithTheExtensionInAnotherCaseOpenSaveAndStayOnePage() {
    PageFolder folder;
    folder.AddPage("Upper.PAG", "upper title");
    folder.AddPage("Twin.pag", "twin lower");
    folder.AddPage("Twin.PAG", "twin upper");
    TMainWebForm page;
    ScriptedPrompts prompts;
    PageCommands pages(page, prompts, folder.Path());
    pages.LoadPageList();
    prompts.shown.clear();
    QCOMPARE(Names(pages), (std::vector<std::string>{"Twin", "Upper"}));
    pages.Choose(0);
    QCOMPARE(page.Title, std::string("twin lower"));
    pages.Choose(1);
    QCOMPARE(page.Title, std::string("upper title"));
    page.Title = "changed";
    page.MarkModified();
    pages.Save();
    QVERIFY(!folder.Has("Upper.pag"));
    TMainWebForm saved;
    QVERIFY(saved.LoadPageFile(folder.File("Upper.PAG")));
    QCOMPARE(saved.Title, std::string("changed"));
    // The default names the file as it is spelt, which the runtime opens.
    pages.SetDefault();
    QCOMPARE(folder.Read("DefaultPage.ini"), std::string("Upper.PAG\r\n"));
    // A name differing only in case from a listed page is still refused.
    prompts.names = {"upper"};
    pages.New();
    QCOMPARE(prompts.Texts(), std::vector<std::string>{"Page named \"Upper\" exists"});
    prompts.names = {"Gone"};
    pages.Rename();
    QVERIFY(folder.Has("Gone.pag"));
    QVERIFY(!folder.Has("Upper.PAG"));
    QCOMPARE(Names(pages), (std::vector<std::string>{"Twin", "Gone*"}));
    QCOMPARE(folder.Read("DefaultPage.ini"), std::string("Gone.pag\r\n"));
  }

  // With no page open, changed work is asked about; Yes names a new page.
  void unnamedChangedPageIsNeverDroppedSilently_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QString>("message");
    QTest::newRow("yes, named") << int(PromptAnswer::Yes) << "Kept" << true << "";
    QTest::newRow("yes, no name") << int(PromptAnswer::Yes) << "" << false << "";
    QTest::newRow("yes, taken name") << int(PromptAnswer::Yes) << "home" << false << "Page named \"Home\" exists";
    QTest::newRow("yes, bad name") << int(PromptAnswer::Yes) << "a.b" << false << "Invalid Page Name";
    QTest::newRow("no") << int(PromptAnswer::No) << "" << true << "";
    QTest::newRow("cancel") << int(PromptAnswer::Cancel) << "" << false << "";
  }
  void unnamedChangedPageIsNeverDroppedSilently() {
    QFETCH(int, answer);
    QFETCH(QString, name);
    QFETCH(bool, goesOn);
    QFETCH(QString, message);
    PageFolder folder;
    folder.AddPage("Home.pag");
    TMainWebForm page;
    ScriptedPrompts prompts;
    PageCommands pages(page, prompts, folder.Path());
    pages.LoadPageList();  // no default page: nothing is open
    prompts.shown.clear();
    page.Title = "placed work";
    page.MarkModified();
    prompts.answers = {PromptAnswer(answer)};
    prompts.names = {name.toStdString()};
    QCOMPARE(pages.SavePrompt("Exit"), goesOn);
    QCOMPARE(prompts.shown.at(0).text, std::string("Save Changes to file?"));
    QCOMPARE(prompts.shown.at(0).caption, std::string("Exit"));
    QCOMPARE(prompts.shown.size(), size_t(message.isEmpty() ? 1 : 2));
    if (!message.isEmpty()) QCOMPARE(prompts.shown.at(1).text, message.toStdString());
    QVERIFY(!folder.Has(".pag"));
    const bool kept = answer == int(PromptAnswer::Yes) && goesOn;
    QCOMPARE(folder.Has("Kept.pag"), kept);
    if (!kept) {
      QCOMPARE(Names(pages), std::vector<std::string>{"Home"});
      return;
    }
    TMainWebForm saved;
    QVERIFY(saved.LoadPageFile(folder.File("Kept.pag")));
    QCOMPARE(saved.Title, std::string("placed work"));
    QCOMPARE(Names(pages), (std::vector<std::string>{"Home", "Kept"}));
    QCOMPARE(page.PageName, std::string("Kept"));
    QCOMPARE(pages.CurrentPageIndex(), 1);
    QCOMPARE(pages.SelectedIndex(), 1);
    QVERIFY(!page.Modified());
  }

  void newAndOpeningAskAboutUnnamedWorkToo() {
    PageFolder folder;
    folder.AddPage("Home.pag", "home");
    TMainWebForm page;
    ScriptedPrompts prompts;
    PageCommands pages(page, prompts, folder.Path());
    pages.LoadPageList();
    prompts.shown.clear();
    page.Title = "first work";
    page.MarkModified();
    prompts.answers = {PromptAnswer::Yes};
    prompts.names = {"First", "Second"};
    pages.New();
    QCOMPARE(prompts.askedNames.size(), size_t(2));
    QVERIFY(folder.Has("First.pag"));
    QVERIFY(folder.Has("Second.pag"));
    QCOMPARE(Names(pages), (std::vector<std::string>{"Home", "First", "Second"}));
    QCOMPARE(page.PageName, std::string("Second"));

    // Opening a page over unnamed work asks as well; Cancel keeps the work.
    PageCommands fresh(page, prompts, folder.Path());
    fresh.LoadPageList();
    page.ClearPage();
    page.PageName.clear();
    page.Title = "more work";
    page.MarkModified();
    prompts.shown.clear();
    prompts.answers = {PromptAnswer::Cancel};
    fresh.Choose(0);
    QCOMPARE(prompts.Texts(), std::vector<std::string>{"Save Changes to file?"});
    QCOMPARE(page.Title, std::string("more work"));
    QCOMPARE(fresh.SelectedIndex(), -1);
  }

  void missingFolderOrDefaultIsReported() {
    TMainWebForm page;
    ScriptedPrompts prompts;
    PageCommands missing(page, prompts, "/nonexistent/pages");
    QVERIFY(!missing.LoadPageList());
    PageFolder folder;
    folder.AddPage("A.pag");
    PageCommands noDefault(page, prompts, folder.Path());
    QVERIFY(!noDefault.LoadPageList());
    noDefault.FillPageLists();
    QCOMPARE(Names(noDefault), std::vector<std::string>{"A"});
    QCOMPARE(noDefault.SelectedIndex(), -1);
    // Each message is followed by its reason, naming the file or folder.
    QCOMPARE(prompts.Texts(),
             (std::vector<std::string>{
                 "Load Pages Error\n\nThe pages folder \"/nonexistent/pages\" cannot be read: No such file or directory",
                 "Load Default Page Error\n\nNo page is the default yet: \"" + folder.File("DefaultPage.ini") +
                     "\" is missing or empty. Pages > Set Default Page makes the chosen page the default."}));
  }

  void opensTheDefaultPageAndChoosesOthers() {
    Fixture f;
    QCOMPARE(f.pages.CurrentPageIndex(), 0);
    QCOMPARE(f.page.PageName, std::string("Home"));
    QCOMPARE(f.page.Title, std::string("Home title"));
    f.pages.Choose(1);
    QCOMPARE(f.page.PageName, std::string("Orders"));
    QCOMPARE(f.page.Title, std::string("Orders title"));
    QCOMPARE(f.pages.CurrentPageIndex(), 1);
    QVERIFY(f.prompts.shown.empty());
  }

  void modifiedPageAsksBeforeAnotherOpens() {
    Fixture f;
    f.page.Title = "changed";
    f.page.MarkModified();
    f.prompts.answers = {PromptAnswer::Cancel};
    f.pages.Choose(1);
    QCOMPARE(f.prompts.Texts(), std::vector<std::string>{"Save Changes to file?"});
    QCOMPARE(f.pages.SelectedIndex(), 0);
    QCOMPARE(f.page.Title, std::string("changed"));
    f.prompts.answers = {PromptAnswer::Yes};
    f.pages.Choose(1);
    QCOMPARE(f.page.PageName, std::string("Orders"));
    TMainWebForm saved;
    QVERIFY(saved.LoadPageFile(f.folder.File("Home.pag")));
    QCOMPARE(saved.Title, std::string("changed"));
  }

  void newPageIsSavedAtOnceAndOpened() {
    Fixture f;
    f.page.PermissionMsg = "old";
    f.page.Width = 777;
    f.prompts.names = {" Fresh "};
    f.pages.New();
    QVERIFY(f.folder.Has(" Fresh .pag"));
    QCOMPARE(Names(f.pages), (std::vector<std::string>{"Home*", "Orders", " Fresh "}));
    QCOMPARE(f.pages.CurrentPageIndex(), 2);
    QCOMPARE(f.page.PageName, std::string(" Fresh "));
    TMainWebForm saved;
    QVERIFY(saved.LoadPageFile(f.folder.File(" Fresh .pag")));
    QCOMPARE(saved.Permission, -1);
    QCOMPARE(saved.PermissionMsg, std::string("Permission Denied, Please Login First"));
    QCOMPARE(saved.Title, std::string(" Fresh "));
    QCOMPARE(saved.Width, 777);
    QVERIFY(f.prompts.shown.empty());
  }

  void refusedNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("dot") << "a.b" << "Invalid Page Name";
    QTest::newRow("dot dot") << ".." << "Invalid Page Name";
    const QString bad = "Invalid Page Name: a page name cannot contain \"/\", \"\\\" or control characters";
    QTest::newRow("slash") << "a/b" << bad;
    QTest::newRow("backslash") << "a\\b" << bad;
    QTest::newRow("tab") << "a\tb" << bad;
    QTest::newRow("newline") << "a\nb" << bad;
    QTest::newRow("existing file") << "Orders" << "Page named \"Orders\" exists";
    QTest::newRow("other case") << "ORDERS" << "Page named \"Orders\" exists";
  }
  void refusedNames() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    for (bool rename : {false, true}) {
      Fixture f;
      const auto before = Names(f.pages);
      f.prompts.names = {name.toStdString()};
      if (rename) {
        f.pages.Choose(0);
        f.pages.Rename();
      } else {
        f.pages.New();
      }
      QCOMPARE(f.prompts.Texts(), std::vector<std::string>{message.toStdString()});
      QCOMPARE(Names(f.pages), before);
      QVERIFY(f.folder.Has("Home.pag"));
      QCOMPARE(f.folder.Read("DefaultPage.ini"), std::string("Home.pag\r\n"));
    }
  }

  void renamingTheDefaultPageRewritesDefaultPageIni() {
    Fixture f;
    f.page.MarkModified();
    f.prompts.names = {"Start"};
    f.pages.Rename();
    QVERIFY(!f.folder.Has("Home.pag"));
    QVERIFY(f.folder.Has("Start.pag"));
    QCOMPARE(f.folder.Read("DefaultPage.ini"), std::string("Start.pag\r\n"));
    QCOMPARE(Names(f.pages), (std::vector<std::string>{"Start*", "Orders"}));
    QCOMPARE(f.page.PageName, std::string("Start"));
    QVERIFY(f.page.Modified());
    QCOMPARE(f.page.Title, std::string("Home title"));
  }

  void renameNeverOverwrites() {
    Fixture f;
    // A file that appeared after the check still stops the rename.
    f.folder.Write("Late.pag", "someone else's");
    QVERIFY(!RenameNoReplace(f.folder.File("Home.pag"), f.folder.File("Late.pag")));
    QCOMPARE(f.folder.Read("Late.pag"), std::string("someone else's"));
    QVERIFY(f.folder.Has("Home.pag"));
    f.prompts.names = {"Late"};
    f.pages.Rename();
    QCOMPARE(f.prompts.Texts(), std::vector<std::string>{"Page named \"Late\" exists"});
    QCOMPARE(f.folder.Read("Late.pag"), std::string("someone else's"));
  }

  void deletingTheDefaultPageIsRefused() {
    Fixture f;
    f.pages.Delete();
    QCOMPARE(f.prompts.Texts(), std::vector<std::string>{"Cannot delete default page"});
    QVERIFY(f.folder.Has("Home.pag"));
  }

  void deleteAsksAndOpensTheNeighbour() {
    Fixture f;
    f.folder.AddPage("Zed.pag");
    TMainWebForm page;
    ScriptedPrompts prompts;
    PageCommands pages(page, prompts, f.folder.Path());
    pages.LoadPageList();
    pages.FillPageLists();
    pages.OpenSelected();
    pages.Choose(2);
    prompts.answers = {PromptAnswer::No};
    pages.Delete();
    QVERIFY(f.folder.Has("Zed.pag"));
    prompts.answers = {PromptAnswer::Yes};
    pages.Delete();
    QVERIFY(!f.folder.Has("Zed.pag"));
    QCOMPARE(prompts.Texts(), (std::vector<std::string>{"Delete \"Zed\" ?", "Delete \"Zed\" ?"}));
    QCOMPARE(prompts.shown[0].caption, std::string("Conform"));
    QCOMPARE(Names(pages), (std::vector<std::string>{"Home*", "Orders"}));
    QCOMPARE(pages.SelectedIndex(), 1);
    QCOMPARE(page.PageName, std::string("Orders"));
  }

  void deletingTheLastPageLeavesNoCurrentPage() {
    PageFolder folder;
    folder.AddPage("Only.pag");
    folder.Write("DefaultPage.ini", "Other.pag\r\n");
    TMainWebForm page;
    ScriptedPrompts prompts;
    PageCommands pages(page, prompts, folder.Path());
    pages.LoadPageList();
    pages.Choose(0);
    page.MarkModified();
    prompts.answers = {PromptAnswer::Yes};
    pages.Delete();
    QVERIFY(pages.Pages().empty());
    QCOMPARE(pages.SelectedIndex(), -1);
    QCOMPARE(pages.CurrentPageIndex(), -1);
    QVERIFY(page.PageName.empty());
    QVERIFY(!page.Modified());
    // Save has no page to save to; the prompt asks, and No writes nothing.
    page.MarkModified();
    pages.Save();
    prompts.answers = {PromptAnswer::No};
    QVERIFY(pages.SavePrompt());
    QCOMPARE(prompts.shown.size(), size_t(2));
    QCOMPARE(QDir(QString::fromStdString(folder.Path())).entryList({"*.pag"}).size(), 0);
  }

  void setDefaultPageMovesTheMark() {
    Fixture f;
    f.pages.Choose(1);
    f.pages.SetDefault();
    QCOMPARE(Names(f.pages), (std::vector<std::string>{"Home", "Orders*"}));
    QCOMPARE(f.folder.Read("DefaultPage.ini"), std::string("Orders.pag\r\n"));
  }

  void emptyPagesDirRefusesCommands() {
    TMainWebForm page;
    ScriptedPrompts prompts;
    PageCommands pages(page, prompts, "");
    QVERIFY(!pages.LoadPageList());
    prompts.shown.clear();
    prompts.names = {"Anything"};
    pages.New();
    QVERIFY(prompts.askedNames.empty());
    const std::string refusal = "No pages folder is set: PagesDir in the server settings is empty";
    QCOMPARE(prompts.Texts(), std::vector<std::string>{refusal});
    QVERIFY(!FileExists("/Anything.pag"));
  }

  void unreadablePageReportsOnceAndStaysUsable() {
    Fixture f;
    f.folder.Write("Broken.pag", "garbage bytes");
    PageCommands pages(f.page, f.prompts, f.folder.Path());
    f.context.DesignerMessageBox = [&](const std::string& text, const std::string& caption) {
      f.prompts.Tell(text, caption, PromptIcon::Error);
    };
    f.context.DesignerForm = true;
    pages.LoadPageList();
    pages.FillPageLists();
    pages.OpenSelected();
    pages.Choose(0);
    QCOMPARE(f.page.PageName, std::string("Broken"));
    QCOMPARE(f.prompts.Count("Data IO Error"), 1);
    pages.Choose(1);
    QCOMPARE(f.page.Title, std::string("Home title"));
  }
};

QTEST_GUILESS_MAIN(PageCommandsTest)
#include "designer_page_list_commands_test.moc"
