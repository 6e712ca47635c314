// The page's document: what the page form reports reaches every view, one
// record per step, Modified follows the records, and views and document may
// go in either order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/editing/create_web_object.h"
#include "designer/editing/edit_commands.h"
#include "designer/editing/page_document.h"
#include "designer/editing/page_objects.h"
#include "model/main_web_form.h"

namespace mardelle {
namespace {

using namespace page_change;

// A view that keeps what it heard, under its name in a shared log.
class RecordingView : public DocumentListener {
 public:
  RecordingView(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void DocumentChanged(const PageChange& change) override {
    heard.push_back(change);
    log_.push_back(name_);
  }
  std::vector<PageChange> heard;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(PageDocument, EveryViewHearsEachReportInTheOrderTheyCame) {
  PageDocument doc;
  std::vector<std::string> log;
  RecordingView surface("surface", log), inspector("inspector", log);
  doc.AddListener(&surface);
  doc.AddListener(&inspector);
  Component* label = CreateWebObject(doc.Page(), 1, 10, 20);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"surface", "inspector"}));
  ASSERT_EQ(inspector.heard.size(), 1u);
  EXPECT_TRUE(inspector.heard[0].Has(kObjectsAdded));
  EXPECT_EQ(inspector.heard[0].objects, std::vector<std::string>{"Label1"});
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.SingleSelected(), label);
}

TEST(PageDocument, AStepReachesTheViewsOnceWithEverythingItChanged) {
  PageDocument doc;
  std::vector<std::string> log;
  RecordingView view("view", log);
  doc.AddListener(&view);
  {
    PageDocument::Step outer(doc);
    CreateWebObject(doc.Page(), 1, 10, 20);
    {
      PageDocument::Step inner(doc);
      CreateWebObject(doc.Page(), 4, 10, 60);
      AlignToGrid(doc.Page());
    }
    EXPECT_TRUE(view.heard.empty()) << "nothing before the outermost step ends";
  }
  ASSERT_EQ(view.heard.size(), 1u);
  const PageChange& c = view.heard[0];
  EXPECT_TRUE(c.Has(kObjectsAdded) && c.Has(kGeometry) && c.Has(kSelection));
  EXPECT_FALSE(c.Has(kOrder));
  EXPECT_TRUE(c.modifies);
  EXPECT_EQ(c.objects, (std::vector<std::string>{"Label1", "Edit1"}));
  EXPECT_EQ(doc.SingleSelected(), nullptr) << "two selected";
}

TEST(PageDocument, ModifiedFollowsTheRecords) {
  PageDocument doc;
  std::vector<std::string> log;
  RecordingView view("view", log);
  doc.AddListener(&view);
  SelectAll(doc.Page());
  EXPECT_FALSE(doc.Modified()) << "a selection is no change of the page";
  EXPECT_EQ(view.heard.back().kinds, static_cast<uint32_t>(kSelection));
  CreateWebObject(doc.Page(), 1, 0, 0);
  EXPECT_TRUE(doc.Modified());
  doc.Page().Edited(PageChange::View(kSaved));
  EXPECT_FALSE(doc.Modified());
  LockSelected(doc.Page());
  EXPECT_TRUE(doc.Modified());
  EXPECT_TRUE(view.heard.back().Has(kLocks));
}

TEST(PageDocument, ViewsAndTheDocumentMayGoInEitherOrder) {
  std::vector<std::string> log;
  auto doc = std::make_unique<PageDocument>();
  auto early = std::make_unique<RecordingView>("early", log);
  RecordingView stays("stays", log);
  doc->AddListener(early.get());
  doc->AddListener(&stays);
  early.reset();  // a view that goes stops listening
  CreateWebObject(doc->Page(), 1, 0, 0);
  EXPECT_EQ(log, std::vector<std::string>{"stays"});
  doc.reset();  // the document goes first: the view outlives it unharmed
  SUCCEED();
}

}  // namespace
}  // namespace mardelle
