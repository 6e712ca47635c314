#include "designer/editing/create_web_object.h"

#include <array>
#include <functional>
#include <string>

#include "designer/editing/page_objects.h"
#include "model/main_web_form.h"
#include "model/naming.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"
#include "model/page_records.h"

namespace mardelle {

namespace {

struct CreationDefaults {
  int32_t code;
  int32_t width, height;  // the class's size when placed; 0 for non-visual objects
  // Sets what a new object of the class starts with; name is the name it got.
  std::function<void(Component&, const std::string& name)> apply;
};

template <class C>
std::function<void(Component&, const std::string&)> With(void (*f)(C&, const std::string&)) {
  return [f](Component& c, const std::string& name) { f(static_cast<C&>(c), name); };
}

const std::array<CreationDefaults, 33>& DefaultsTable() {
  static const std::array<CreationDefaults, 33> table{{
      {1, 65, 17, With<WebLabel>([](WebLabel& o, const std::string& n) { o.Caption = n; })},
      {2, 121, 41, With<WebText>([](WebText& o, const std::string& n) { o.Lines = {n}; })},
      {3, 121, 89, With<WebMemo>([](WebMemo& o, const std::string& n) { o.Lines = {n}; })},
      {4, 121, 21, With<WebEdit>([](WebEdit& o, const std::string& n) { o.Text = n; })},
      {5, 121, 21, With<WebComboBox>([](WebComboBox& o, const std::string& n) {
         o.OwnFriendlyName = n;
         o.UseSize = true;
       })},
      {6, 75, 25, With<WebButton>([](WebButton& o, const std::string& n) {
         o.Caption = n;
         o.Command = cmdNone;
         o.LinkComponent.clear();
         o.ReservedString.clear();
       })},
      {7, 121, 3, nullptr},
      {8, 89, 89, With<WebImageFile>([](WebImageFile& o, const std::string&) { o.UseSize = true; })},
      {9, 121, 121, nullptr},
      {10, 121, 121, nullptr},
      {11, 65, 17, With<WebLink>([](WebLink& o, const std::string& n) { o.Caption = n; })},
      {12, 65, 17, With<WebURL>([](WebURL& o, const std::string& n) {
         o.UseTarget = true;
         o.URL = "http://";
         o.Caption = n;
       })},
      {13, 121, 121, nullptr},
      {14, 121, 21, nullptr},
      {15, 121, 21, nullptr},
      {18, 121, 121, With<WebListBox>([](WebListBox& o, const std::string& n) {
         o.OwnFriendlyName = n;
         o.UseSize = true;
       })},
      {22, 0, 0, With<WebTimer>([](WebTimer& o, const std::string&) { o.Interval = 5000; })},
      {25, 121, 21, With<WebDBCheckBox>([](WebDBCheckBox& o, const std::string& n) { o.Caption = n; })},
      {26, 121, 21, With<WebDBComboBox>([](WebDBComboBox& o, const std::string&) { o.UseSize = true; })},
      {27, 121, 21, nullptr},
      {28, 300, 150, nullptr},
      {29, 89, 89, With<WebDBImage>([](WebDBImage& o, const std::string&) { o.UseSize = true; })},
      {30, 65, 17, nullptr},
      {31, 121, 121, With<WebDBListBox>([](WebDBListBox& o, const std::string& n) {
         o.Items = {n};
         o.UseSize = true;
       })},
      {32, 121, 121, With<WebDBLookupListBox>([](WebDBLookupListBox& o, const std::string&) { o.UseSize = true; })},
      {33, 121, 21, With<WebDBLookupComboBox>([](WebDBLookupComboBox& o, const std::string&) { o.UseSize = true; })},
      {34, 121, 21, nullptr},
      {35, 121, 89, nullptr},
      {36, 250, 25, nullptr},
      {37, 121, 41, nullptr},
      {38, 0, 0, With<WebDBConnection>([](WebDBConnection& o, const std::string&) {
         o.SetLoginPrompt(false);
         o.SetKeepConnection(true);
       })},
      {39, 0, 0, nullptr},
      {40, 0, 0, nullptr},
  }};
  return table;
}

const CreationDefaults* FindDefaults(int32_t code) {
  for (const auto& d : DefaultsTable())
    if (d.code == code) return &d;
  return nullptr;
}

}  // namespace

Component* CreateWebObject(TMainWebForm& page, int32_t code, int64_t x, int64_t y) {
  const CreationDefaults* defaults = FindDefaults(code);
  const PageRecordClass* cls = defaults ? FindPageRecordClass(code) : nullptr;
  if (!cls) return nullptr;
  // Owned by the page; visual objects and the timer also shown on it.
  Component* obj = cls->create(page);
  std::string name = MakeUniqueComponentName(&page, cls->className, std::string());
  obj->SetName(name);
  std::optional<PlacedObject> place = PlacedObject::Of(*obj);
  place->MoveTo(x, y);
  if (place->Visual()) place->SetBounds(x, y, defaults->width, defaults->height);
  if (defaults->apply) defaults->apply(*obj, name);
  obj->SetTag(kSelectedMark);
  page.Modified = true;
  return obj;
}

}  // namespace mardelle
