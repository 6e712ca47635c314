#pragma once
// The page runtime's event handlers, attached to objects as they are read.
// The model names them; the runtime fills in what they do in the page form's
// context, so a page read in the designer gets the same bindings without the
// runtime behind them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace mardelle {

class TIWControl;

enum class PageHandler : uint8_t { ButtonClick, GotoLinkPage, TimerRefresh, GridColumnClick };

using PageHandlerFunction = std::function<void(TIWControl& sender, const std::string& argument)>;
// One function per PageHandler, by its value.
using PageHandlerTable = std::array<PageHandlerFunction, 4>;

// A binding that calls the handler of the sender's page form's context when
// the event fires, or does nothing where that context has none.
PageHandlerFunction BindPageHandler(PageHandler which);
// Whether f is BindPageHandler(which), not a handler set some other way.
bool IsBoundPageHandler(const PageHandlerFunction& f, PageHandler which);

}  // namespace mardelle
