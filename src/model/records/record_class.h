#pragma once
// Turns a class and its record layout into the page stream's entry for it.
#include <memory>

#include "model/main_web_form.h"
#include "model/page_records.h"
#include "model/record_layout.h"

namespace mardelle {

// Registers class C under its type code with its layout; a visual object is
// owned by the page and shown on it, a database object only owned.
template <class C>
void RegisterRecordClass(int32_t code, bool visual, LayoutBuilder<C>& builder) {
  auto layout = std::make_shared<const RecordLayout>(builder.Build());
  PageRecordClass cls;
  cls.code = code;
  cls.className = C(nullptr).ClassName();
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
  cls.isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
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
