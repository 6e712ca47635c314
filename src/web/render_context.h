#pragma once
// What a control's renderer writes into, and what it tells the page around it.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "web/html.h"

namespace mardelle {

class TIWControl;

struct RenderContext {
  HtmlWriter out;
  // Client timers to arm once the page has loaded: control name and interval in ms.
  std::vector<std::pair<std::string, int32_t>> timers;
  // A file input was rendered: the form must post multipart.
  bool multipart = false;
  // Where this session's controls serve their resources: "<session url>/res/".
  std::string resourceUrl;
  // Each control's place in the tab order, when the whole page is drawn.
  const std::unordered_map<const TIWControl*, int>* tabOrder = nullptr;
};

}  // namespace mardelle
