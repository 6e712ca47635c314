#pragma once
// Renders a session's form as one HTML page with its controls absolutely
// positioned, and records which controls the next post may touch.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "web/control.h"
#include "web/render_context.h"

namespace mardelle {

class SharedFormValues;
class TIWAppForm;
class TIWApplication;
class TIWControl;

// The controls a rendered page lets the next post touch: those drawn visible
// and enabled with a name, each list sorted by name.
struct RenderedControls {
  std::vector<std::string> inputs;  // editable
  std::vector<std::string> events;  // with an event to fire
  bool HasInput(std::string_view name) const;
  // The place of an input among inputs, or npos.
  size_t InputPlace(std::string_view name) const;
  bool HasEvent(std::string_view name) const;

  // The controls themselves, in the order of inputs, good for as long as the
  // form that drew them holds the same components (see Input).
  const TIWAppForm* form = nullptr;
  uint64_t version = 0;
  std::vector<const TIWControl*> inputControls;
  // The control of inputs[i] on form, found by name once the form changed.
  TIWControl* Input(TIWAppForm& current, size_t i) const;
  // The qualifying controls as drawn: inputs, a null, events.
  std::vector<const TIWControl*> drawn;
};
// controls: the form's own controls. previous is given back when the same
// controls of the same form qualify again, so an unchanged page costs nothing.
std::shared_ptr<const RenderedControls> RenderedControlsOf(
    const TIWAppForm& form, const std::vector<const TIWControl*>& controls,
    const std::shared_ptr<const RenderedControls>& previous = nullptr);

// A form's own controls in the order they are drawn (by z-order), each with
// its tab position: worked out once for a form that no session changes.
struct DrawingOrder {
  explicit DrawingOrder(const TIWAppForm& form);
  // inputRules view ruleTexts_.
  DrawingOrder(const DrawingOrder&) = delete;
  DrawingOrder& operator=(const DrawingOrder&) = delete;
  std::vector<const TIWControl*> controls;
  std::vector<int> tabs;  // of controls[i]; -1 outside the tab list
  TabPositions tabOrder;
  // Of controls[i]: its place among the inputs of the form's rendered
  // controls, or -1; set by PlaceInputs (for a shared form).
  std::vector<int32_t> inputs;
  // The places among the inputs in the order drawn (the order a browser
  // posts them in), and each input's place in that list, or -1.
  std::vector<uint32_t> inputsDrawn;
  std::vector<int32_t> drawnAt;
  // Of each input: its edit's rule, or has false: ask the control. The
  // texts are copied together so weighing a post reads them in one run.
  struct InputRule {
    bool has = false;
    TIWControl::TextRule rule;
  };
  std::vector<InputRule> inputRules;
  void PlaceInputs(const RenderedControls& rendered);

 private:
  std::string ruleTexts_;
};

struct RenderOptions {
  std::string prefix;                  // the address the application is served under ("" or "/app")
  std::string postUrl;                 // where the form posts when the page names no action
  std::vector<std::string> alerts;     // shown as alerts once the page has loaded
  std::string errorWindowText;         // an error shown in a new window
  std::string errorBannerText;         // an error shown in a frame above the page
  // RenderedControlsOf(form) when the caller has it already.
  std::shared_ptr<const RenderedControls> rendered;
  // What the session typed into the shared form rendered, drawn in its kept markup.
  const SharedFormValues* sharedValues = nullptr;
  // DrawingOrder(form) when the caller keeps it.
  const DrawingOrder* order = nullptr;
};

// Also sets session.Rendered.
std::string RenderPage(const TIWAppForm& form, TIWApplication& session, const RenderOptions& options);

// A page of its own for a message (an error or an ended session), with a link onward.
std::string RenderMessagePage(const std::string& title, const std::string& text,
                              const std::string& linkUrl, const std::string& linkText);

// The small script every page loads from <prefix>/mardelle.js.
const std::string& ClientScript();

}  // namespace mardelle
