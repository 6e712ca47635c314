#pragma once
// Process-wide run mode of the page model, written once while the host starts.
#include <functional>
#include <string>

namespace mardelle {

// True in the server modules, false in the designer process.
extern bool RunningInServer;
// The designer's application object; none in the server modules.
extern void* HostApplication;

// Shows a message box with text and caption; the designer installs it.
using MessageBoxFunction = std::function<void(const std::string& text, const std::string& caption)>;
void SetDesignerMessageBox(MessageBoxFunction f);
// Calls the installed message box, if any.
void ShowDesignerMessageBox(const std::string& text, const std::string& caption);

}  // namespace mardelle
