#pragma once
// A page being edited, the inspector's wrappers and grid over it, and fakes
// of the designer that record what the wrappers ask of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/main_web_form.h"
#include "model/page_objects.h"
#include "model/objects/database_objects.h"
#include "model/properties/inspector_host.h"
#include "model/properties/property_grid.h"
#include "model/properties/wrapper_table.h"
#include "web/control.h"

namespace mardelle::test {

// Also hears the page's changes as the designer's views do: a change that
// modifies the page repaints, one of the page's size resets the surface
// first, a new title is shown, a rename is recorded.
class FakeHost : public InspectorHost, public PageEditListener {
 public:
  TMainWebForm* page = nullptr;
  int repaints = 0, resets = 0, shown = 0;
  std::vector<std::string> titles, renamed, errors;
  // Each reset and repaint in order: "reset", "repaint".
  std::vector<std::string> surface;
  void PageEdited(const PageChange& c) override {
    if (c.Has(page_change::kPageSize)) {
      ++resets;
      surface.push_back("reset");
    }
    if (c.modifies) {
      ++repaints;
      surface.push_back("repaint");
    }
    if (c.Has(page_change::kTitle) && page) titles.push_back(page->Title);
    if (c.Has(page_change::kRenamed)) renamed.insert(renamed.end(), c.objects.begin(), c.objects.end());
  }
  std::string PageNames() override { return "Home\r\nOrders\r\n"; }
  void ShowProperties(TPrp*) override { ++shown; }
  void ShowError(const std::string& message) override { errors.push_back(message); }
};

class FakeDialogs : public PropertyDialogs {
 public:
  bool answer = true;                 // what every dialog reports
  std::string newConnectionString;    // set by the connection string editor
  std::vector<std::string> opened;
  bool EditGridColumns(WebDBGrid&) override { return Opened("columns"); }
  bool EditFields(DataSet&) override { return Opened("fields"); }
  bool EditSQLParams(WebQuery&) override { return Opened("sql"); }
  bool EditConnectionString(WebDBConnection& c) override {
    if (answer) c.SetConnectionString(newConnectionString);
    return Opened("connection");
  }

 private:
  bool Opened(const char* what) {
    opened.push_back(what);
    return answer;
  }
};

class InspectorTest : public ::testing::Test {
 protected:
  TMainWebForm page;
  FakeHost host;
  // The host hears what the page reports.
  const bool listening_ = (page.EditListener = &host, host.page = &page, true);
  FakeDialogs dialogs;
  PropertyContext ctx{&page, &host, &dialogs};
  PropertyWrappers wrappers{ctx};
  PropertyGrid grid{ctx, wrappers};

  // An object of the page, shown on it when it is a control.
  template <class C>
  C* Add(const std::string& name) {
    return AddPageObject<C>(page, name);
  }

  // The wrapper of an object with its rows loaded.
  TPrp& Load(Component* object) {
    TPrp* w = object ? wrappers.Find(object->ClassName()) : wrappers.Page();
    EXPECT_NE(w, nullptr);
    w->LoadProperties(object);
    return *w;
  }

  // Applies one value the way the inspector passes it, returning the var.
  static std::string ApplyText(TPrp& w, const std::string& name, std::string v) {
    int32_t i = 0;
    bool b = false;
    w.ApplyProperty(RowIndex(w, name), name, v, i, b);
    return v;
  }
  static int32_t ApplyInt(TPrp& w, const std::string& name, int32_t v) {
    std::string s;
    bool b = false;
    w.ApplyProperty(RowIndex(w, name), name, s, v, b);
    return v;
  }
  static bool ApplyBool(TPrp& w, const std::string& name, bool v) {
    std::string s;
    int32_t i = 0;
    w.ApplyProperty(RowIndex(w, name), name, s, i, v);
    return v;
  }
  static int RowIndex(const TPrp& w, const std::string& name) {
    for (size_t i = 0; i < w.Properties().size(); ++i)
      if (w.Properties()[i].Name == name) return static_cast<int>(i);
    return -1;
  }
  // The grid's row of that name, after ShowObject.
  int GridRow(const std::string& name) const { return grid.Current() ? RowIndex(*grid.Current(), name) : -1; }

  // Nothing reached the page: not modified, not repainted.
  void ExpectUntouched(const std::string& what) {
    EXPECT_FALSE(page.Modified()) << what;
    EXPECT_EQ(host.repaints, 0) << what;
  }
  void Reset() {
    page.ClearModified();
    host = FakeHost();
    host.page = &page;
  }
};

}  // namespace mardelle::test
