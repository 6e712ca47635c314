#include <map>
#include <mutex>

#include "model/page_records.h"
#include "model/records/record_class.h"

namespace mardelle {

namespace {
std::map<std::string, std::shared_ptr<const RecordLayout>>& Layouts() {
  static std::map<std::string, std::shared_ptr<const RecordLayout>> layouts;
  return layouts;
}
}  // namespace

const RecordLayout* FindRecordLayout(const std::string& className) {
  EnsureBuiltInPageClasses();
  auto it = Layouts().find(className);
  return it == Layouts().end() ? nullptr : it->second.get();
}

void AddRecordLayout(const std::string& className, std::shared_ptr<const RecordLayout> layout) {
  Layouts()[className] = std::move(layout);
}

void EnsureBuiltInPageClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterTextInputRecords();
    RegisterGraphicsRecords();
    RegisterContainerRecords();
    RegisterDbControlRecords();
    RegisterDbGridRecords();
    RegisterDatabaseRecords();
  });
}

}  // namespace mardelle
