#include "designer/app/page_list_commands.h"

#include <exception>
#include <unistd.h>

#include "core/component.h"
#include "core/pages_folder.h"
#include "core/paths.h"
#include "core/server_log.h"
#include "designer/app/page_files.h"
#include "designer/user_prompts.h"
#include "model/main_web_form.h"

namespace mardelle {

namespace {
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string ExistsMessage(const std::string& name) { return "Page named \"" + name + "\" exists"; }
}  // namespace

PageCommands::PageCommands(TMainWebForm& page, UserPrompts& prompts, std::string pagesDir)
    : page_(page), prompts_(prompts), pagesDir_(std::move(pagesDir)) {}

std::string PageCommands::PagePath(const std::string& name) const { return PageFilePath(pagesDir_, name); }

void PageCommands::Select(int index) {
  selected_ = (index >= 0 && index < static_cast<int>(pages_.size())) ? index : -1;
  if (view_) view_->SelectionChanged();
}

void PageCommands::Changed() {
  if (view_) view_->PagesChanged();
}

bool PageCommands::PagesDirSet() {
  if (!pagesDir_.empty()) return true;
  prompts_.Tell(kNoPagesDir, "Information", PromptIcon::Information);
  return false;
}

bool PageCommands::MakeFolder() {
  if (pagesDir_.empty() || DirectoryExists(pagesDir_)) return !pagesDir_.empty();
  const std::string why = MakeFolders(pagesDir_);
  if (why.empty()) {
    ServerLog("created the pages folder " + pagesDir_);
    return true;
  }
  folderProblem_ = "The pages folder \"" + pagesDir_ + "\" cannot be created: " + why +
                   ". Name a folder you can write as PagesDir in Server > Server Settings and start again.";
  return false;
}

bool PageCommands::LoadPageList() {
  std::string why;
  auto names = ListPageNames(pagesDir_, &why);
  if (!names) {
    if (!folderProblem_.empty()) why = folderProblem_;
    ServerLog("Load Pages Error: " + why);
    prompts_.Tell("Load Pages Error\n\n" + why, "Error", PromptIcon::Information);
    return false;
  }
  for (std::string& n : *names) pages_.push_back({std::move(n), false});
  Changed();
  std::string defaultFile = ReadDefaultPage();
  if (defaultFile.empty()) {
    const std::string problem = "No page is the default yet: \"" + DefaultPagePath(pagesDir_) +
                            "\" is missing or empty. Pages > Set Default Page makes the chosen page the default.";
    ServerLog("Load Default Page Error: " + problem);
    prompts_.Tell("Load Default Page Error\n\n" + problem, "Error", PromptIcon::Information);
    return false;
  }
  const std::string wanted = UpperAscii(defaultFile);
  for (PageEntry& p : pages_) p.IsDefault = UpperAscii(p.Name + ".pag") == wanted;
  Changed();
  return true;
}

void PageCommands::FillPageLists() {
  int chosen = -1;
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i)
    if (pages_[i].IsDefault) chosen = i;
  Changed();
  if (chosen >= 0) {
    currentPageIndex_ = chosen;
    Select(chosen);
  }
}

std::string PageCommands::ReadDefaultPage() const {
  if (pagesDir_.empty()) return {};
  return ReadDefaultPageName(pagesDir_).value_or(std::string());
}

bool PageCommands::SaveDefaultPage(const std::string& fileName) {
  try {
    if (pagesDir_.empty()) throw std::runtime_error("no pages folder");
    WriteDefaultPageName(pagesDir_, fileName);
    return true;
  } catch (const std::exception&) {
    prompts_.Tell("Save Default Page Information Error", "Error", PromptIcon::Error);
    return false;
  }
}

bool PageCommands::SavePage(const std::string& path) {
  if (!page_.SavePageFile(path)) return false;
  page_.Edited(PageChange::View(page_change::kSaved));
  return true;
}

bool PageCommands::SavePrompt(const std::string& caption) {
  if (!page_.Modified()) return true;
  switch (prompts_.Ask("Save Changes to file?", caption, PromptButtons::YesNoCancel, PromptIcon::Question)) {
    case PromptAnswer::Yes:
      // Work on a page without a name is saved as a new page, never dropped.
      return page_.PageName.empty() ? SaveAsNewPage() : SavePage(PagePath(page_.PageName));
    case PromptAnswer::No:
      return true;
    default:
      return false;
  }
}

bool PageCommands::SaveAsNewPage() {
  if (!PagesDirSet()) return false;
  std::string name = prompts_.AskPageName("");
  if (name.empty()) return false;
  std::string refusal = NameRefusal(name, -1);
  if (!refusal.empty()) {
    prompts_.Tell(refusal, "Information", PromptIcon::Information);
    return false;
  }
  if (!SavePage(PagePath(name))) return false;
  page_.PageName = name;
  pages_.push_back({name, false});
  currentPageIndex_ = static_cast<int>(pages_.size()) - 1;
  // With nothing chosen in the lists, they show the page just named.
  if (selected_ < 0) selected_ = currentPageIndex_;
  Changed();
  return true;
}

void PageCommands::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return;
  selected_ = index;
  OpenSelected();
}

void PageCommands::OpenSelected() {
  if (selected_ < 0) {
    page_.ClearPage();
    page_.Edited(PageChange::View(page_change::kPageSwitched));
    return;
  }
  // Also when no page is open: objects placed on the empty surface are work.
  if ((currentPageIndex_ >= 0 || page_.Modified()) && !SavePrompt()) {
    Select(currentPageIndex_);
    return;
  }
  const std::string& name = pages_[selected_].Name;
  if (name == page_.PageName) {
    Select(selected_);
    return;
  }
  page_.PageName = name;
  const std::string path = PagePath(name);
  if (!preloaded_.empty() && preloaded_ == path) {
    preloaded_.clear();
  } else {
    preloaded_.clear();
    if (view_) view_->Busy(true);
    try {
      // A failed read has been reported; the page holds what it could read.
      page_.LoadPageFile(path);
    } catch (const std::exception& e) {
      prompts_.Tell(e.what(), "Error", PromptIcon::Error);
    }
    if (view_) view_->Busy(false);
  }
  currentPageIndex_ = selected_;
  Select(selected_);
  page_.Edited(PageChange::View(page_change::kPageSwitched));
}

void PageCommands::Save() {
  if (selected_ < 0 || pagesDir_.empty() || page_.PageName.empty()) return;
  SavePage(PagePath(page_.PageName));
}

void PageCommands::SetDefault() {
  if (selected_ < 0 || pages_[selected_].IsDefault) return;
  if (!PagesDirSet()) return;
  // The file's own name: the runtime opens the start page by it as written.
  const std::string path = PagePath(pages_[selected_].Name);
  if (!SaveDefaultPage(path.substr(path.rfind('/') + 1))) return;
  for (PageEntry& p : pages_) p.IsDefault = false;
  pages_[selected_].IsDefault = true;
  Changed();
}

std::string PageCommands::NameRefusal(const std::string& name, int except) const {
  std::string fault = PageNameFault(name);
  if (!fault.empty()) return fault;
  if (FileExists(PagePath(name))) return ExistsMessage(name);
  // Names differing only in letter case would be one page where case is ignored.
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i)
    if (i != except && SameTextNoCase(pages_[i].Name, name)) return ExistsMessage(pages_[i].Name);
  return {};
}

void PageCommands::New() {
  if (!PagesDirSet()) return;
  if (!SavePrompt()) {
    Select(currentPageIndex_);
    return;
  }
  std::string name = prompts_.AskPageName("");
  if (name.empty()) return;
  std::string refusal = NameRefusal(name, -1);
  if (!refusal.empty()) {
    prompts_.Tell(refusal, "Information", PromptIcon::Information);
    return;
  }
  page_.ClearPage();
  page_.Permission = -1;
  page_.PermissionMsg = "Permission Denied, Please Login First";
  page_.Title = name;
  page_.PageName.clear();
  if (!SavePage(PagePath(name))) {
    OpenSelected();
    return;
  }
  pages_.push_back({name, false});
  Changed();
  selected_ = static_cast<int>(pages_.size()) - 1;
  OpenSelected();
}

void PageCommands::Rename() {
  if (selected_ < 0) return;
  if (!PagesDirSet()) return;
  const int index = selected_;
  const std::string oldName = pages_[index].Name;
  std::string name = prompts_.AskPageName(oldName);
  if (name.empty() || name == oldName) return;
  std::string refusal = NameRefusal(name, index);
  if (!refusal.empty()) {
    prompts_.Tell(refusal, "Information", PromptIcon::Information);
    return;
  }
  // Refused by the file system (or the name was taken meanwhile): nothing changes.
  if (!RenameNoReplace(PagePath(oldName), PagePath(name))) return;
  if (index == currentPageIndex_) page_.PageName = name;
  pages_[index].Name = name;
  Changed();
  Select(index);
  if (pages_[index].IsDefault) SaveDefaultPage(name + ".pag");
}

void PageCommands::Delete() {
  if (selected_ < 0) return;
  if (!PagesDirSet()) return;
  const int index = selected_;
  const std::string name = pages_[index].Name;
  if (pages_[index].IsDefault) {
    prompts_.Tell("Cannot delete default page", "Information", PromptIcon::Information);
    return;
  }
  if (prompts_.Ask("Delete \"" + name + "\" ?", "Conform", PromptButtons::YesNo, PromptIcon::Question) !=
      PromptAnswer::Yes)
    return;
  if (unlink(PagePath(name).c_str()) != 0) return;
  page_.ClearPage();
  page_.PageName.clear();
  // The work on the deleted page goes with it.
  page_.Edited(PageChange::View(page_change::kSaved));
  pages_.erase(pages_.begin() + index);
  // The page that was open is gone (or has moved in the list).
  currentPageIndex_ = -1;
  Changed();
  if (pages_.empty()) {
    Select(-1);
    page_.Edited(PageChange::View(page_change::kPageSwitched));
    return;
  }
  selected_ = index < static_cast<int>(pages_.size()) ? index : static_cast<int>(pages_.size()) - 1;
  OpenSelected();
}

std::string PageCommands::GetPageNames() const {
  std::string out;
  for (const PageEntry& p : pages_) out += p.Name + "\r\n";
  return out;
}

}  // namespace mardelle
