#pragma once
// The page list and the commands on pages: open, new, rename, delete, save
// and set default. One list of pages feeds both the page list and the
// "Current Page" combo box, so one index names the same page in both.
#include <functional>
#include <string>
#include <vector>

namespace mardelle {

class TMainWebForm;
class UserPrompts;

struct PageEntry {
  std::string Name;
  bool IsDefault = false;
};

// What the window does when the page commands change something.
class PageListView {
 public:
  virtual ~PageListView() = default;
  // Rows were added, removed, renamed or their default mark changed.
  virtual void PagesChanged() {}
  // The selected index changed (both lists show it).
  virtual void SelectionChanged() {}
  // Around a page load: the hourglass cursor.
  virtual void Busy(bool on) {}
};

class PageCommands {
 public:
  PageCommands(TMainWebForm& page, UserPrompts& prompts, std::string pagesDir);

  void SetView(PageListView* view) { view_ = view; }

  const std::vector<PageEntry>& Pages() const { return pages_; }
  // The page open on the surface, -1 when none.
  int CurrentPageIndex() const { return currentPageIndex_; }
  // The page selected in the lists, -1 when none.
  int SelectedIndex() const { return selected_; }
  const std::string& PagesDir() const { return pagesDir_; }
  TMainWebForm& Page() { return page_; }

  // PagesDir/name.pag
  std::string PagePath(const std::string& name) const;

  // Creates the pages folder (and its parents) when it is missing, as the
  // designer's start does, so that a first start can make pages at once.
  // False when there is no folder afterwards; listing it then says why.
  bool MakeFolder();
  // Lists the pages folder and marks the default page. A failure's message
  // is followed by its reason, which the log gets too.
  bool LoadPageList();
  // Selects the default page (and names it the open one).
  void FillPageLists();
  // The first line of DefaultPage.ini, empty when there is none.
  std::string ReadDefaultPage() const;
  // Writes DefaultPage.ini naming fileName; says so and returns false on failure.
  bool SaveDefaultPage(const std::string& fileName);
  // Saves the page form to path; a failure has been reported.
  bool SavePage(const std::string& path);
  // Asks whether to save a modified page: true to go on, false when the
  // command stops (Cancel, or a failed save). A page without a name is
  // saved under a name asked for as New asks it (no name: the command stops).
  bool SavePrompt(const std::string& caption = "Confirm");

  // The page form's creation already read path: opening that same file at
  // start takes what it read instead of reading it again.
  void NotePreloaded(const std::string& path) { preloaded_ = path; }

  // A choice in the page list or the combo box: select index and open it.
  void Choose(int index);
  // Opens the page selected in the lists.
  void OpenSelected();
  void Save();
  void SetDefault();
  void New();
  void Rename();
  void Delete();

  // Every page name followed by CR LF, in list order.
  std::string GetPageNames() const;

 private:
  void Select(int index);
  void Changed();
  bool PagesDirSet();
  // Names the unnamed page, saves it and lists it as the open page.
  bool SaveAsNewPage();
  // The message that refuses name for a new or renamed page (the page at
  // except keeps its own name); empty when the name is fair.
  std::string NameRefusal(const std::string& name, int except) const;

  TMainWebForm& page_;
  UserPrompts& prompts_;
  PageListView* view_ = nullptr;
  std::string pagesDir_;
  std::vector<PageEntry> pages_;
  int currentPageIndex_ = -1;
  int selected_ = -1;
  std::string preloaded_;
  std::string folderProblem_;  // why MakeFolder could not make the folder
};

}  // namespace mardelle
