#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/component.h"

namespace mardelle {
namespace {

// Records its name into a shared log when freed.
class Logged : public Component {
 public:
  Logged(Component* owner, std::string id, std::vector<std::string>* log)
      : Component(owner), id_(std::move(id)), log_(log) {}
  ~Logged() override { log_->push_back(id_); }

 private:
  std::string id_;
  std::vector<std::string>* log_;
};

std::vector<Component*> Children(const Component& owner) {
  std::vector<Component*> v;
  for (int i = 0; i < owner.ComponentCount(); ++i) v.push_back(owner.Components(i));
  return v;
}

TEST(ComponentTest, OwnerKeepsOrderAcrossInsertRemoveAndIndex) {
  Component owner;
  auto* a = new Component(&owner);
  auto* b = new Component(&owner);
  auto* c = new Component(&owner);
  EXPECT_EQ(Children(owner), (std::vector<Component*>{a, b, c}));
  EXPECT_EQ(c->ComponentIndex(), 2);

  a->SetComponentIndex(2);
  EXPECT_EQ(Children(owner), (std::vector<Component*>{b, c, a}));
  a->SetComponentIndex(99);  // clamped to the last position
  EXPECT_EQ(a->ComponentIndex(), 2);
  a->SetComponentIndex(0);
  EXPECT_EQ(Children(owner), (std::vector<Component*>{a, b, c}));

  owner.RemoveComponent(b);
  EXPECT_EQ(b->Owner(), nullptr);
  EXPECT_EQ(b->ComponentIndex(), -1);
  EXPECT_EQ(Children(owner), (std::vector<Component*>{a, c}));

  Component other;
  other.InsertComponent(b);
  owner.InsertComponent(b);  // moves from other to the end of owner
  EXPECT_EQ(other.ComponentCount(), 0);
  EXPECT_EQ(b->Owner(), &owner);
  EXPECT_EQ(Children(owner), (std::vector<Component*>{a, c, b}));
}

TEST(ComponentTest, FreeingOwnerFreesComponentsLastToFirst) {
  std::vector<std::string> log;
  {
    Component owner;
    new Logged(&owner, "a", &log);
    new Logged(&owner, "b", &log);
    new Logged(&owner, "c", &log);
    owner.Components(1)->SetComponentIndex(0);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"c", "a", "b"}));
}

TEST(ComponentTest, FreeingAComponentTakesItOutOfItsOwner) {
  Component owner;
  auto* a = new Component(&owner);
  auto* b = new Component(&owner);
  delete a;
  EXPECT_EQ(Children(owner), (std::vector<Component*>{b}));
}

TEST(ComponentTest, NamesWithUnderscoreAreRefusedWithTheirMessage) {
  Component owner;
  auto* c = new Component(&owner);
  for (const std::string name : {"My_Edit", "_", "Edit_", "1Edit", "My Edit", "My-Edit"}) {
    try {
      c->SetName(name);
      ADD_FAILURE() << name << " was accepted";
    } catch (const ComponentError& e) {
      EXPECT_STREQ(e.what(), ("\"" + name + "\" is not a valid component name.").c_str());
    }
  }
  EXPECT_EQ(c->Name(), "");
}

TEST(ComponentTest, NameTakenInAnyLetterCaseIsRefused) {
  Component owner;
  auto* a = new Component(&owner);
  auto* b = new Component(&owner);
  a->SetName("Edit1");
  for (const char* name : {"Edit1", "EDIT1", "edit1"}) EXPECT_THROW(b->SetName(name), ComponentError) << name;
  EXPECT_EQ(b->Name(), "");
  a->SetName("EDIT1");  // renaming itself to a case variant is fine
  EXPECT_EQ(a->Name(), "EDIT1");
  EXPECT_EQ(owner.FindComponentNoCase("edit1"), a);
  EXPECT_EQ(owner.FindComponentExact("edit1"), nullptr);

  // Another owner's names do not matter.
  Component other;
  auto* c = new Component(&other);
  EXPECT_NO_THROW(c->SetName("Edit1"));
  // Nor can a same-named component be moved in.
  EXPECT_THROW(owner.InsertComponent(c), ComponentError);
  EXPECT_EQ(c->Owner(), &other);
}

TEST(ComponentTest, EmptyNamesMayRepeat) {
  Component owner;
  auto* a = new Component(&owner);
  a->SetName("X");
  a->SetName("");
  auto* b = new Component(&owner);
  EXPECT_NO_THROW(b->SetName(""));
  EXPECT_EQ(owner.FindComponentNoCase(""), nullptr);
}

TEST(ComponentTest, WeakLinkIsClearedWhenTargetIsFreed) {
  auto* target = new Component;
  WeakLink<Component> one(target), two;
  two = target;
  ASSERT_EQ(one.Get(), target);
  delete target;
  EXPECT_FALSE(one);
  EXPECT_EQ(two.Get(), nullptr);
}

TEST(ComponentTest, LinkThatDiesFirstIsForgottenByItsTarget) {
  auto* target = new Component;
  auto* gone = new WeakLink<Component>(target);
  WeakLink<Component> retargeted(target);
  WeakLink<Component> survivor(target);
  retargeted.Set(nullptr);
  delete gone;
  // Freeing the target must touch only the link still attached to it
  // (the sanitizer builds catch a write through the freed one).
  delete target;
  EXPECT_EQ(survivor.Get(), nullptr);
  EXPECT_EQ(retargeted.Get(), nullptr);
}

TEST(ComponentTest, TagReadsBack) {
  Component c;
  EXPECT_EQ(c.Tag(), 0);
  c.SetTag(-42);
  EXPECT_EQ(c.Tag(), -42);
}

}  // namespace
}  // namespace mardelle
