#pragma once
// What a control's renderer writes into, and what it tells the page around it.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "web/font.h"
#include "web/html.h"

namespace mardelle {

class TIWControl;

// Each control's place in a page's tab list, looked up by control.
class TabPositions {
 public:
  explicit TabPositions(const std::vector<TIWControl*>& tabList);
  // -1 for a control outside the tab list.
  int Of(const TIWControl& c) const;

 private:
  std::vector<std::pair<const TIWControl*, int>> sorted_;  // by control
};

struct RenderContext {
  HtmlWriter out;
  // Client timers to arm once the page has loaded: control name and interval in ms.
  std::vector<std::pair<std::string, int32_t>> timers;
  // A file input was rendered: the form must post multipart.
  bool multipart = false;
  // The session's address; its controls serve their resources under
  // "<session url>/res/". Views the caller's text for the rendering.
  std::string_view sessionUrl;
  // The address the application is served under: "" at the root, "/app" below it.
  std::string prefix;
  // When the whole page is drawn: each control's place in the tab order, and
  // the page's own controls in the order they are drawn.
  const TabPositions* tabOrder = nullptr;
  const std::vector<const TIWControl*>* pageControls = nullptr;
  // The tab position of the page control being drawn, when the page knows it
  // already (kTabUnknown: look it up).
  static constexpr int kTabUnknown = -2;
  int drawnTab = kTabUnknown;
  // The last font's style as it goes into an attribute: the controls of a
  // page mostly share their font.
  struct {
    bool made = false;
    TIWFont font;
    std::string escaped;
  } fontStyle;
};

}  // namespace mardelle
