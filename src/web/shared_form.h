#pragma once
// A form that sessions render together until one of them may change it: a
// session that has only looked at its start page holds no page of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mardelle {

class TIWAppForm;
class TIWApplication;
class TIWControl;
struct DrawingOrder;
struct RenderedControls;

class SharedForm {
 public:
  virtual ~SharedForm() = default;
  // Read-only: rendered by many sessions at once.
  virtual const TIWAppForm& Form() const = 0;
  // What a rendering of Form() lets the next post touch, worked out once.
  virtual const std::shared_ptr<const RenderedControls>& Rendered() const = 0;
  // How Form() is drawn, worked out once.
  virtual const DrawingOrder& Order() const = 0;
  // A form of the session's own, built as Form() was; may throw.
  virtual std::unique_ptr<TIWAppForm> CopyFor(TIWApplication& session) const = 0;
};


// What a session posted to controls of a shared form (their TakePosted
// texts): all it holds of its own after posts that changed nothing else.
// Each is kept by the control's place among the inputs of the shared form's
// Rendered(), in that order.
class SharedFormValues {
 public:
  using Item = std::pair<uint32_t, std::string>;
  const std::vector<Item>& Items() const { return items_; }
  std::vector<Item>& Items() { return items_; }
  void Clear() { std::vector<Item>().swap(items_); }
  bool Empty() const { return items_.empty(); }

 private:
  std::vector<Item> items_;
};

}  // namespace mardelle
