#pragma once
// What a page does when the browser user clicks: button commands, moves to
// other pages, logins, timer refreshes and grid column clicks.
#include <cstdint>
#include <string>

#include "model/page_handlers.h"

namespace mardelle {

class Component;
class TIWControl;
class TMainWebForm;
class WebButton;
enum class ButtonCommand : uint8_t;

// The handlers below as page objects call them.
PageHandlerTable RuntimePageHandlers();

void ButtonClick(TMainWebForm& form, WebButton& button);
void DataSetCommand(TMainWebForm& form, Component& object, ButtonCommand code);
void ExecQueryAction(TMainWebForm& form, Component& object);
void OpenDataSetAction(TMainWebForm& form, Component& object);
void GridPageAction(TMainWebForm& form, Component& object, ButtonCommand code);
void UploadFileAction(TMainWebForm& form, Component& object);
void LoginAction(TMainWebForm& form, WebButton& button);
// Loads the control's LinkPage into the form once the current event is over.
void GotoLinkPage(TMainWebForm& form, TIWControl& control);
void TimerRefresh(TMainWebForm& form, TIWControl& timer);
void GridColumnClick(TMainWebForm& form, TIWControl& grid, const std::string& value);

}  // namespace mardelle
