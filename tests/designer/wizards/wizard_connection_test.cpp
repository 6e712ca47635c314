// Which connection a wizard takes, and which selection marks it clears.
#include <gtest/gtest.h>

#include "designer/editing/editing_page.h"
#include "designer/wizards/wizard_connection.h"
#include "wizard_db.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"

namespace mardelle {
namespace {

using namespace test;

struct ChoiceCase {
  const char* what;
  std::vector<std::pair<int32_t, int32_t>> objects;  // type code, tag
  int chosen;                                         // index of the connection taken, -1 for none
  std::vector<int32_t> tagsAfter;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.what; }

class ChooseConnection : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseConnection, TakesOnlyOneSelectedConnection) {
  const ChoiceCase& c = GetParam();
  TMainWebForm page;
  std::vector<Component*> objs;
  for (size_t i = 0; i < c.objects.size(); ++i)
    objs.push_back(Place(page, c.objects[i].first, "Obj" + std::to_string(i), 10, 10, 20, 20, c.objects[i].second));
  WebDBConnection* chosen = ChooseWizardConnection(page);
  EXPECT_EQ(static_cast<Component*>(chosen), c.chosen < 0 ? nullptr : static_cast<Component*>(objs[c.chosen]));
  for (size_t i = 0; i < objs.size(); ++i) EXPECT_EQ(objs[i]->Tag(), c.tagsAfter[i]) << "object " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseConnection,
    ::testing::Values(
        ChoiceCase{"a label and a connection", {{kLabel, 1}, {kConnection, 1 | 2}, {kEdit, 0}}, -1, {0, 3, 0}},
        ChoiceCase{"the connection alone", {{kLabel, 0}, {kConnection, 1 | 2}, {kEdit, 2}}, 1, {0, 2, 2}},
        ChoiceCase{"two connections", {{kConnection, 1}, {kConnection, 1}}, -1, {0, 1}},
        ChoiceCase{"a selected table", {{kConnection, 0}, {kTable, 1}}, -1, {0, 0}},
        ChoiceCase{"nothing selected", {{kConnection, 0}}, -1, {0}}),
    [](const auto& paramInfo) { return test::TestName(paramInfo.param.what); });

}  // namespace
}  // namespace mardelle
