#pragma once
// A form that sessions render together until one of them may change it: a
// session that has only looked at its start page holds no page of its own.
#include <memory>

namespace mardelle {

class TIWAppForm;
class TIWApplication;
struct RenderedControls;

class SharedForm {
 public:
  virtual ~SharedForm() = default;
  // Read-only: rendered by many sessions at once.
  virtual const TIWAppForm& Form() const = 0;
  // What a rendering of Form() lets the next post touch, worked out once.
  virtual const std::shared_ptr<const RenderedControls>& Rendered() const = 0;
  // A form of the session's own, built as Form() was; may throw.
  virtual std::unique_ptr<TIWAppForm> CopyFor(TIWApplication& session) const = 0;
};

}  // namespace mardelle
