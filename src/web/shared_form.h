#pragma once
// A form that sessions render together until one of them may change it: a
// session that has only looked at its start page holds no page of its own.
#include <algorithm>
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
// texts), by control: all it holds of its own after posts that changed
// nothing else.
class SharedFormValues {
 public:
  using Item = std::pair<const TIWControl*, std::string>;
  const std::string* Find(const TIWControl* c) const {
    auto it = LowerBound(c);
    return it != items_.end() && it->first == c ? &it->second : nullptr;
  }
  void Set(const TIWControl* c, std::string text) {
    auto it = LowerBound(c);
    if (it != items_.end() && it->first == c)
      it->second = std::move(text);
    else
      items_.emplace(it, c, std::move(text));
  }
  void Erase(const TIWControl* c) {
    auto it = LowerBound(c);
    if (it != items_.end() && it->first == c) items_.erase(it);
  }
  void Clear() { std::vector<Item>().swap(items_); }
  bool Empty() const { return items_.empty(); }
  const std::vector<Item>& Items() const { return items_; }

 private:
  std::vector<Item>::const_iterator LowerBound(const TIWControl* c) const {
    return std::lower_bound(items_.begin(), items_.end(), c, [](const Item& i, const TIWControl* k) { return i.first < k; });
  }
  std::vector<Item>::iterator LowerBound(const TIWControl* c) {
    return std::lower_bound(items_.begin(), items_.end(), c, [](const Item& i, const TIWControl* k) { return i.first < k; });
  }
  std::vector<Item> items_;  // sorted by control
};

}  // namespace mardelle
