#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "web/app_form.h"
#include "web/control.h"

namespace mardelle {
namespace {

// A control that takes part in the tab order, as entry controls do.
class EntryControl : public TIWControl {
 public:
  using TIWControl::TIWControl;
  bool InTabList() const override { return true; }
};

TEST(ControlTest, FriendlyNameFollowsRenameUnlessItDiffers) {
  struct Case {
    std::string friendly;  // set before the rename from "Edit1" to "Name"
    std::string expected;
  };
  const Case cases[] = {
      {"", "Name"},
      {"Edit1", "Name"},
      {"EDIT1", "Name"},
      {"Your name", "Your name"},
      {"Edit", "Edit"},  // only part of the old name
  };
  for (const auto& c : cases) {
    TIWAppForm form;
    auto* ctl = new TIWControl(&form);
    ctl->SetName("Edit1");
    ctl->SetFriendlyName(c.friendly);
    ctl->SetName("Name");
    EXPECT_EQ(ctl->FriendlyName(), c.expected) << '"' << c.friendly << '"';
  }
}

TEST(ControlTest, FirstNameSetsEmptyFriendlyName) {
  TIWAppForm form;
  auto* ctl = new TIWControl(&form);
  ctl->SetName("Button1");
  EXPECT_EQ(ctl->FriendlyName(), "Button1");
}

class TabOrderTest : public testing::Test {
 protected:
  TabOrderTest() {
    for (int i = 0; i < 4; ++i) {
      auto* c = new EntryControl(&form);
      c->SetParent(&form);
      ctl.push_back(c);
    }
  }
  std::vector<TIWControl*> Order() const { return form.TabList(); }

  TIWAppForm form;
  std::vector<TIWControl*> ctl;
};

TEST_F(TabOrderTest, JoiningControlsAreAppended) {
  EXPECT_EQ(Order(), ctl);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ctl[i]->TabOrder(), i);
  TIWControl loose(nullptr);
  EXPECT_EQ(loose.TabOrder(), -1);
  loose.SetTabOrder(0);  // nothing to move in
  EXPECT_EQ(loose.TabOrder(), -1);
}

TEST(TabOrderMoveTest, SettingTabOrderMovesAndClamps) {
  struct Case {
    int who;
    int16_t order;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {3, 0, {3, 0, 1, 2}},
      {0, 2, {1, 2, 0, 3}},
      {1, 3, {0, 2, 3, 1}},
      {0, 1000, {1, 2, 3, 0}},  // too large: the last position
      {2, 2, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    TIWAppForm f;
    std::vector<TIWControl*> v;
    for (int i = 0; i < 4; ++i) {
      v.push_back(new EntryControl(&f));
      v.back()->SetParent(&f);
    }
    v[c.who]->SetTabOrder(c.order);
    std::vector<TIWControl*> expected;
    for (int i : c.expected) expected.push_back(v[i]);
    EXPECT_EQ(f.TabList(), expected) << "control " << c.who << " to " << c.order;
    EXPECT_EQ(v[c.who]->TabOrder(), std::min<int>(c.order, 3));
  }
}

TEST_F(TabOrderTest, FreedOrMovedControlLeavesTheTabList) {
  delete ctl[1];
  EXPECT_EQ(Order(), (std::vector<TIWControl*>{ctl[0], ctl[2], ctl[3]}));
  EXPECT_EQ(ctl[2]->TabOrder(), 1);

  TIWAppForm other;
  ctl[0]->SetParent(&other);
  EXPECT_EQ(Order(), (std::vector<TIWControl*>{ctl[2], ctl[3]}));
  EXPECT_EQ(other.TabList(), std::vector<TIWControl*>{ctl[0]});
  ctl[0]->SetParent(nullptr);
  EXPECT_EQ(ctl[0]->TabOrder(), -1);
  EXPECT_TRUE(other.TabList().empty());
}

TEST(OwnControlsTest, AreTheFormsOwnShownControlsInComponentOrder) {
  TIWAppForm form, elsewhere;
  auto* a = new TIWControl(&form);
  auto* notShown = new TIWControl(&form);
  auto* b = new EntryControl(&form);
  auto* c = new TIWControl(&form);
  new Component(&form);  // not a control
  // Joining the form in another order than owned by it.
  c->SetParent(&form);
  b->SetParent(&form);
  a->SetParent(&form);
  auto* foreign = new TIWControl(&elsewhere);  // shown here, owned there
  foreign->SetParent(&form);
  EXPECT_EQ(form.OwnControls(), (std::vector<const TIWControl*>{a, b, c}));

  c->SetComponentIndex(0);
  EXPECT_EQ(form.OwnControls(), (std::vector<const TIWControl*>{c, a, b}));
  a->SetParent(&elsewhere);
  delete b;
  notShown->SetParent(&form);
  EXPECT_EQ(form.OwnControls(), (std::vector<const TIWControl*>{c, notShown}));
}

TEST(OwnControlsTest, AControlShownOnAFreedFormHasNoParent) {
  TIWAppForm owner;
  auto* c = new TIWControl(&owner);  // not in a tab list
  {
    TIWAppForm shownOn;
    c->SetParent(&shownOn);
  }
  EXPECT_EQ(c->Parent(), nullptr);
}

}  // namespace
}  // namespace mardelle
