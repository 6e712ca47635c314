#pragma once
// Turns a class and its record layout into the page stream's entry for it.
#include <memory>
#include <stdexcept>

#include "model/main_web_form.h"
#include "model/page_records.h"
#include "model/record_layout.h"
#include "model/records/class_table.h"
#include "model/records/link_facts.h"
#include "model/records/runtime_facts.h"

namespace mardelle {

// Gives a new object of class C its size and the creation defaults of its row;
// a default whose property the class does not keep (the text of a data-aware
// edit) has nothing to set.
template <class C>
void ApplyCreationDefaults(C& o, const std::string& name, const ClassTableRow& row) {
  const CreationDefaults& d = row.defaults;
  if constexpr (requires { o.Width = row.width; o.Height = row.height; }) {
    o.Width = row.width;
    o.Height = row.height;
  }
  if constexpr (requires { o.Caption = name; }) {
    if (d.textIsName) o.Caption = name;
  } else if constexpr (requires { o.Text = name; }) {
    if (d.textIsName) o.Text = name;
  }
  if constexpr (requires { o.Lines = {name}; })
    if (d.linesAreName) o.Lines = {name};
  if constexpr (requires { o.SetItems({name}); }) {
    if (d.itemsAreName) o.SetItems({name});
  } else if constexpr (requires { o.Items = {name}; }) {
    if (d.itemsAreName) o.Items = {name};
  }
  if constexpr (requires { o.OwnFriendlyName = name; })
    if (d.friendlyNameIsName) o.OwnFriendlyName = name;
  if constexpr (requires { o.UseSize = true; })
    if (d.useSize) o.UseSize = true;
  if constexpr (requires { o.UseTarget = true; o.URL = name; }) {
    if (d.openInTarget) {
      o.UseTarget = true;
      o.URL = "http://";
    }
  }
  if constexpr (requires { o.Interval = d.interval; })
    if (d.interval != 0) o.Interval = d.interval;
  if constexpr (requires { o.SetLoginPrompt(false); o.SetKeepConnection(true); }) {
    if (d.keepConnection) {
      o.SetLoginPrompt(false);
      o.SetKeepConnection(true);
    }
  }
}

// Registers class C with its layout under the type code its row of the class
// table gives it; a visual object is owned by the page and shown on it, a
// database object only owned.
template <class C>
void RegisterRecordClass(bool visual, LayoutBuilder<C>& builder) {
  auto layout = std::make_shared<const RecordLayout>(builder.Build());
  PageRecordClass cls;
  cls.className = C(nullptr).ClassName();
  cls.type = typeid(C);
  const ClassTableRow* row = FindClassTableRow(cls.className);
  if (!row) throw std::logic_error("The class table has no row for " + cls.className + ".");
  cls.code = row->code;
  PaletteButton button = FindPaletteButton(cls.code);
  cls.palette = {button.row, button.position, button.row ? cls.className.substr(3) : std::string()};
  cls.iconOnSurface = row->iconOnSurface;
  cls.defaultWidth = row->width;
  cls.defaultHeight = row->height;
  cls.applyCreationDefaults = [row](Component& c, const std::string& name) {
    ApplyCreationDefaults(static_cast<C&>(c), name, *row);
  };
  AddRuntimeFacts<C>(cls);
  AddLinkFacts<C>(cls);
  if constexpr (requires(C& c, TMainWebForm& p) { c.SetParent(&p); }) {
    if (visual) {
      cls.create = [](TMainWebForm& page) -> Component* {
        auto* obj = new C(&page);
        obj->SetParent(&page);
        return obj;
      };
    }
  }
  if (!cls.create) cls.create = [](TMainWebForm& page) -> Component* { return new C(&page); };
  cls.write = [layout](PageWriter& w, const Component& c) { layout->Write(w, c); };
  cls.read = [layout](PageReader& r, Component& c) { layout->Read(r, c); };
  if constexpr (requires(C& c) { c.SavedTabOrder; })
    cls.savedTabOrder = [](Component& c) -> int32_t* { return &static_cast<C&>(c).SavedTabOrder; };
  if constexpr (requires(C& c) { c.DataSourceName; c.DataSource.Set(nullptr); }) {
    cls.resolveLinks = [](Component& c, const std::function<Component*(const std::string&)>& dataSourceOf) {
      auto& o = static_cast<C&>(c);
      if (!o.DataSourceName.empty()) o.DataSource.Set(dataSourceOf(o.DataSourceName));
      o.DataSourceName.clear();
      if constexpr (requires { o.ListSourceName; o.ListSource.Set(nullptr); }) {
        if (!o.ListSourceName.empty()) o.ListSource.Set(dataSourceOf(o.ListSourceName));
        o.ListSourceName.clear();
      }
    };
  }
  AddRecordLayout(cls.className, layout);
  RegisterBuiltInPageRecordClass(std::move(cls));
}

// The layout registered for a class name (tests hold it against its table).
const RecordLayout* FindRecordLayout(const std::string& className);
void AddRecordLayout(const std::string& className, std::shared_ptr<const RecordLayout> layout);

// Each group of classes registers itself; all run once before the first page
// is read or written.
void RegisterTextInputRecords();
void RegisterGraphicsRecords();
void RegisterContainerRecords();
void RegisterDbControlRecords();
void RegisterDbGridRecords();
void RegisterDatabaseRecords();

}  // namespace mardelle
