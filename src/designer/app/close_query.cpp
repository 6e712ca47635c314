#include "designer/app/close_query.h"

#include "designer/app/page_list_commands.h"
#include "designer/app/preview_server_control.h"
#include "designer/user_prompts.h"

namespace mardelle {

bool MayClose(const PreviewServerControl* server, PageCommands& pages, UserPrompts& prompts) {
  if (server && server->IsRunning() &&
      prompts.Ask("The server is running, stop the server and exit?", "Exit", PromptButtons::YesNo,
                  PromptIcon::Question) != PromptAnswer::Yes)
    return false;
  return pages.SavePrompt("Exit");
}

}  // namespace mardelle
