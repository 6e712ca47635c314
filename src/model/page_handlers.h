#pragma once
// The page runtime's event handlers, attached to objects as they are read.
// The model names them; the runtime installs what they do, so a page read in
// the designer gets the same bindings without the runtime behind them.
#include <cstdint>
#include <functional>
#include <string>

namespace mardelle {

class TIWControl;

enum class PageHandler : uint8_t { ButtonClick, GotoLinkPage, TimerRefresh, GridColumnClick };

using PageHandlerFunction = std::function<void(TIWControl& sender, const std::string& argument)>;

// Installs what a handler does (the runtime, once at start).
void InstallPageHandler(PageHandler which, PageHandlerFunction f);
// A binding that calls the installed handler when the event fires, or does
// nothing while none is installed.
PageHandlerFunction BindPageHandler(PageHandler which);
// Whether f is BindPageHandler(which), not a handler set some other way.
bool IsBoundPageHandler(const PageHandlerFunction& f, PageHandler which);

}  // namespace mardelle
