#pragma once
// The page form: the page's header, its objects and its page file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/pool_owner.h"
#include "model/page_change.h"
#include "web/app_form.h"

namespace mardelle {

class PageReader;
class PageWriter;

// The first four bytes of every page file.
constexpr int32_t kPageFileMagic = 0x0131A35F;

class WebDBConnection;
class WebDataSource;
struct PageModelContext;

class TMainWebForm : public TIWAppForm, public ConnectionPoolOwner {
 public:
  // The context must outlive the form; none: NoPageModelContext().
  explicit TMainWebForm(TIWApplication* session = nullptr, const PageModelContext* context = nullptr)
      : TIWAppForm(session), context_(context) {}
  std::string ClassName() const override { return "TMainWebForm"; }

  // What the program that made the form tells it about itself.
  const PageModelContext& Context() const;
  ConnectionPool* OwnedPool() const override;

  std::string PagesDir;
  // The page differs from its file: set by an edit that modifies it, cleared
  // by a load, a save or a change of kind kSaved.
  bool Modified() const { return modified_; }
  // Without telling anyone: a form read outside the designer, or a test.
  void MarkModified() { modified_ = true; }
  void ClearModified() { modified_ = false; }
  std::string PageName;
  int32_t Permission = -1;     // below 0: every session may open the page
  std::string PermissionMsg;   // shown on refusal; empty: "Permission Denied"
  std::string ReservedText;    // kept in the header, used for nothing else

  // The whole page (header, count, records) or only the selected objects
  // (count and records; false without writing when none is selected).
  bool WritePage(PageWriter* stream, bool selectedOnly) const;
  // A whole page from its third header item on, replacing header and objects,
  // or a selection whose objects are added to the page.
  bool ReadPage(PageReader* stream, bool wholePage);

  bool LoadPageFile(const std::string& path);
  // Loads a page file's bytes already held in memory; source names them in
  // the server's log when they cannot be read. beforeData, when given, sees
  // the objects read before any data set opens; false stops the load there.
  bool LoadPageBytes(std::string_view bytes, const std::string& source = {},
                     const std::function<bool(const TMainWebForm&)>& beforeData = {});
  // The whole page as a page file holds it; none after a failure is reported.
  std::optional<std::string> PageFileBytes() const;
  // Replaces the file atomically: a failed save leaves the old file.
  bool SavePageFile(const std::string& path);

  // Frees every object of the page, from the last to the first.
  void ClearPage() { DestroyComponents(); }

  // Run after a whole page has been read.
  // Turns the data links read as names into links and sets every data set
  // open or closed as it was saved; an error opening a data set is raised
  // after all were tried.
  void ResolveLinks();

  // Every edit of the page reports here: the page is marked modified (or
  // saved) and the listener, the designer's document, is told.
  PageEditListener* EditListener = nullptr;
  void Edited(const PageChange& change);
  // Restores the tab order saved with the entry controls.
  void ApplyTabOrder();

  // Lookups by exact name (letter case counts).
  WebDBConnection* FindConnection(const std::string& name) const;
  // The own data source of the table or query of that name.
  WebDataSource* DataSourceOf(const std::string& name) const;
  // Names each followed by CR LF, in component order.
  std::string ConnectionNames() const;
  std::string DataSetNames(const std::string& leaveOut) const;
  // The named connection's table names (it stays connected); empty on any failure.
  std::string GetTableNames(const std::string& connectionName);

 private:
  void WriteHeader(PageWriter& w) const;
  void ReadHeader(PageReader& r);
  // Whether the form's session may open a page of this access level; a form
  // without a session opens every page.
  bool SessionMayOpen(int32_t permission) const;

  const PageModelContext* context_;
  bool modified_ = false;
};

}  // namespace mardelle
