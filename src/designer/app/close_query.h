#pragma once
// Whether the main window may close: the running server and unsaved changes.
namespace mardelle {

class PageCommands;
class PreviewServerControl;
class UserPrompts;

// Asks what the situation needs and answers whether the window may close.
// server may be null (no preview server in this build).
bool MayClose(const PreviewServerControl* server, PageCommands& pages, UserPrompts& prompts);

}  // namespace mardelle
