#include "model/properties/wrapper_table.h"

#include <stdexcept>

#include "model/properties/object_wrappers.h"
#include "model/properties/page_wrapper.h"

namespace mardelle {

const std::vector<std::string>& WrappedClassNames() {
  static const std::vector<std::string> names = {
      "WebLabel",           "WebText",           "WebList",       "WebHRule",     "WebButton",
      "WebEdit",            "WebMemo",           "WebCheckBox",   "WebRadioGroup", "WebComboBox",
      "WebListBox",         "WebFile",           "WebRectangle",  "WebApplet",    "WebFlash",
      "WebImageFile",       "WebTimer",          "WebLink",       "WebURL",       "WebDBConnection",
      "WebTable",           "WebQuery",          "WebDBNavigator", "WebDBLabel",  "WebDBCheckBox",
      "WebDBComboBox",      "WebDBEdit",         "WebDBGrid",     "WebDBImage",   "WebDBListBox",
      "WebDBLookupListBox", "WebDBLookupComboBox", "WebDBFile",   "WebDBMemo",    "WebDBText",
  };
  return names;
}

std::unique_ptr<TPrp> MakePropertyWrapper(const std::string& className, const PropertyContext& ctx) {
  std::unique_ptr<TPrp> w = MakePlainObjectPrp(className, ctx);
  if (!w) w = MakeDataAwarePrp(className, ctx);
  if (!w) w = MakeDatabasePrp(className, ctx);
  return w;
}

PropertyWrappers::PropertyWrappers(const PropertyContext& ctx) : page_(MakeWebPagePrp(ctx)) {
  for (const std::string& name : WrappedClassNames()) {
    std::unique_ptr<TPrp> w = MakePropertyWrapper(name, ctx);
    if (!w) throw std::logic_error("No property wrapper for " + name);
    wrappers_.push_back(std::move(w));
  }
}

PropertyWrappers::~PropertyWrappers() = default;

TPrp* PropertyWrappers::Find(const std::string& className) const {
  for (const auto& w : wrappers_)
    if (w->ServedClassName() == className) return w.get();
  return nullptr;
}

std::vector<std::string> PropertyWrappers::ClassNames() const {
  std::vector<std::string> names;
  for (const auto& w : wrappers_) names.push_back(w->ServedClassName());
  return names;
}

}  // namespace mardelle
