#pragma once
// The page being edited as one document: it holds the page form (whose
// objects carry the selection and lock marks) and its Modified flag, and
// tells every view what changed. Every edit reports to the page form, which
// hands the record here; the views never hear of an edit any other way.
#include <memory>
#include <vector>

#include "model/page_change.h"

namespace mardelle {

class Component;
class TMainWebForm;
struct PageModelContext;

class PageDocument;

// A view of the document: the surface, the inspector, the status bar. A
// view that goes first stops listening; a document that goes first lets go
// of its views, whichever of the two a window frees first.
class DocumentListener {
 public:
  virtual ~DocumentListener();
  virtual void DocumentChanged(const PageChange& change) = 0;

 private:
  friend class PageDocument;
  PageDocument* document_ = nullptr;
};

class PageDocument : private PageEditListener {
 public:
  // The context must outlive the document; none: the empty one.
  explicit PageDocument(const PageModelContext* context = nullptr);
  ~PageDocument() override;
  PageDocument(const PageDocument&) = delete;
  PageDocument& operator=(const PageDocument&) = delete;

  TMainWebForm& Page() { return *page_; }
  const TMainWebForm& Page() const { return *page_; }
  bool Modified() const;
  // The one selected object, or none when none or several are selected.
  Component* SingleSelected() const;

  // Views hear of changes in the order they were added; a view listens to
  // one document at a time.
  void AddListener(DocumentListener* listener);
  void RemoveListener(DocumentListener* listener);

  // One user step: the changes reported until the outermost scope ends
  // reach the views as one record, so they update once.
  class Step {
   public:
    explicit Step(PageDocument& document) : document_(document) { ++document_.depth_; }
    ~Step() { document_.EndStep(); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    PageDocument& document_;
  };

 private:
  void PageEdited(const PageChange& change) override;
  void EndStep();
  void Tell(const PageChange& change);

  std::unique_ptr<TMainWebForm> page_;
  std::vector<DocumentListener*> listeners_;
  int depth_ = 0;
  bool pending_ = false;
  PageChange merged_;
};

// Adds a later change to an earlier one of the same step.
void MergeChange(PageChange& into, const PageChange& later);

}  // namespace mardelle
