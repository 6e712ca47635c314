#include <gtest/gtest.h>

#include "core/component.h"
#include "model/naming.h"

namespace mardelle {
namespace {

struct Page {
  Component owner;
  explicit Page(std::initializer_list<const char*> names) {
    for (const char* n : names) (new Component(&owner))->SetName(n);
  }
};

TEST(Naming, ExistsComparesExactly) {
  Page p{"Edit1"};
  EXPECT_TRUE(ComponentNameExists(&p.owner, "Edit1"));
  EXPECT_FALSE(ComponentNameExists(&p.owner, "edit1"));
  EXPECT_FALSE(ComponentNameExists(&p.owner, "Edit2"));
  EXPECT_FALSE(ComponentNameExists(nullptr, "Edit1"));
}

TEST(Naming, UniqueNameRule) {
  struct Case {
    std::initializer_list<const char*> existing;
    const char* className;
    const char* stored;
    const char* expected;
  };
  const Case cases[] = {
      {{}, "WebEdit", "Name", "Name"},
      {{"Edit1"}, "WebEdit", "Edit1", "Edit2"},
      {{"Edit1", "Edit2", "Edit4"}, "WebEdit", "Edit1", "Edit3"},
      {{"Edit1"}, "WebEdit", "", "Edit2"},
      {{}, "WebDBGrid", "", "DBGrid1"},
      {{}, "WebDBConnection", "", "DBConnection1"},
      {{"Query1"}, "WebQuery", "", "Query2"},
      // A case variant of a taken name is taken too: the component model
      // would refuse it.
      {{"Edit1"}, "WebEdit", "edit1", "Edit2"},
      {{"EDIT1"}, "WebEdit", "", "Edit2"},
      {{"Label1"}, "WebEdit", "Label1", "Edit1"},
  };
  for (const auto& c : cases) {
    Page p(c.existing);
    std::string name = MakeUniqueComponentName(&p.owner, c.className, c.stored);
    EXPECT_EQ(name, c.expected) << c.className << " " << c.stored;
    // The result can always be set on a new component of the owner.
    auto* fresh = new Component(&p.owner);
    EXPECT_NO_THROW(fresh->SetName(name));
  }
}

}  // namespace
}  // namespace mardelle
