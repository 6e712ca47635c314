#include "designer/app/menu_commands.h"

#include <stdexcept>

namespace mardelle {

const std::vector<CommandInfo>& Commands() {
  using C = Command;
  static const std::vector<CommandInfo> table = {
      {C::Preview, "Preview(Stand Alone)...", "Ctrl+P", "N9Click"},
      {C::PreviewOther, "Preview by other server...", "Ctrl+Alt+P", "Preview1Click"},
      {C::NewPage, "New...", "", "New1Click"},
      {C::DeletePage, "Delete...", "", "DeletePage1Click"},
      {C::RenamePage, "Rename...", "", "RenamePage1Click"},
      {C::SavePage, "Save", "Ctrl+S", "Save1Click"},
      {C::SetDefaultPage, "Set Default Page", "", "SetDefaultPage1Click"},
      {C::Exit, "Exit", "Ctrl+Alt+E", "Exit1Click"},
      {C::DataWizard, "Data Wizard...", "", "DataSetWizard1Click"},
      {C::LoginWizard, "Login Wizard...", "", "LoginWizard1Click"},
      {C::Copy, "Copy", "Ctrl+C", "Copy1Click"},
      {C::Paste, "Paste", "Ctrl+V", "Paste1Click"},
      {C::Delete, "Delete", "Ctrl+Del", "Delete1Click"},
      {C::Lock, "Lock", "", "Lock1Click"},
      {C::Unlock, "Unlock", "", "Unlock1Click"},
      {C::SelectAll, "Select All", "", "SelectAll1Click"},
      {C::InversionSelect, "Inversion Select", "", "InversionSelect1Click"},
      {C::BringToFront, "Bring To Front", "Ctrl+F", "BringToFront1Click"},
      {C::SendToBack, "Send To Back", "Ctrl+B", "SendToBack1Click"},
      {C::AlignToGrid, "Align To Grid", "Ctrl+G", "AlignToGrid1Click"},
      {C::Toolbar, "Toolbar", "", "TbClick", true, true},
      {C::Statusbar, "Statusbar", "", "Statusbar2Click", true, true},
      // Checked here; start-up runs it once, which hides the list.
      {C::PageList, "Page List", "", "Browse1Click", true, true},
      {C::ObjectInspector, "Object Inspector", "Ctrl+O", "Properties1Click"},
      {C::DisplayGrid, "Display Grid", "", "DisplayGrid1Click", true, true},
      {C::StartServer, "Start Server(Stand Alone)", "", "StartService1Click"},
      {C::StopServer, "Stop Server", "", "StopService1Click", false, false, false},
      {C::ServerSettings, "Server Settings...", "", "Settings1Click"},
      {C::Deploy, "Deploy...", "", "Deploy1Click"},
      {C::HelpContents, "Help Contents...", "F1", "Contents1Click"},
      {C::TechnicalSupport, "Technical Support...", "", "Suports1Click"},
      {C::WebPage, "Web Page...", "", "WebPage1Click"},
      {C::About, "About...", "", "About1Click"},
      {C::Wizard, "Wizard", "", "ToolButton2Click"},
  };
  return table;
}

const CommandInfo& InfoOf(Command c) {
  const auto& table = Commands();
  size_t i = static_cast<size_t>(c);
  if (i >= table.size() || table[i].id != c) throw std::logic_error("command table out of order");
  return table[i];
}

const std::vector<MenuEntry>& MenuEntries() {
  using C = Command;
  static const std::vector<MenuEntry> menus = {
      {"Pages", "Preview", C::Preview},
      {"Pages", "Preview", C::PreviewOther},
      {"Pages", "", std::nullopt},
      {"Pages", "", C::NewPage},
      {"Pages", "", C::DeletePage},
      {"Pages", "", C::RenamePage},
      {"Pages", "", C::SavePage},
      {"Pages", "", std::nullopt},
      {"Pages", "", C::SetDefaultPage},
      {"Pages", "", std::nullopt},
      {"Pages", "", C::Exit},
      {"Edit", "Wizard", C::DataWizard},
      {"Edit", "Wizard", C::LoginWizard},
      {"Edit", "", std::nullopt},
      {"Edit", "", C::Copy},
      {"Edit", "", C::Paste},
      {"Edit", "", std::nullopt},
      {"Edit", "", C::Delete},
      {"Edit", "", std::nullopt},
      {"Edit", "", C::Lock},
      {"Edit", "", C::Unlock},
      {"Edit", "", std::nullopt},
      {"Edit", "", C::SelectAll},
      {"Edit", "", C::InversionSelect},
      {"Edit", "", std::nullopt},
      {"Edit", "", C::BringToFront},
      {"Edit", "", C::SendToBack},
      {"Edit", "", std::nullopt},
      {"Edit", "", C::AlignToGrid},
      {"View", "", C::Toolbar},
      {"View", "", C::Statusbar},
      {"View", "", C::PageList},
      {"View", "", std::nullopt},
      {"View", "", C::ObjectInspector},
      {"View", "", std::nullopt},
      {"View", "", C::DisplayGrid},
      {"Server", "", C::StartServer},
      {"Server", "", C::StopServer},
      {"Server", "", std::nullopt},
      {"Server", "", C::ServerSettings},
      {"Server", "", std::nullopt},
      {"Server", "", C::Deploy},
      {"Help", "", C::HelpContents},
      {"Help", "", C::TechnicalSupport},
      {"Help", "", C::WebPage},
      {"Help", "", std::nullopt},
      {"Help", "", C::About},
  };
  return menus;
}

const std::vector<ToolEntry>& ToolBarEntries() {
  using C = Command;
  static const std::vector<ToolEntry> tools = {
      {C::NewPage, "New Page"},
      {C::Wizard, "Wizard"},
      {C::SavePage, "Save Page"},
      {std::nullopt, ""},
      {C::Preview, "Preview(Stand Alone)"},
      {C::PreviewOther, "Preview by other server"},
      {std::nullopt, ""},
      {C::Copy, "Copy"},
      {C::Paste, "Paste"},
  };
  return tools;
}

const std::vector<std::optional<Command>>& PopupEntries() {
  using C = Command;
  static const std::vector<std::optional<Command>> popup = {
      C::ObjectInspector, std::nullopt, C::Copy, C::Paste, std::nullopt, C::Delete, std::nullopt,
      C::Lock, C::Unlock, std::nullopt, C::SelectAll, C::InversionSelect, std::nullopt,
      C::BringToFront, C::SendToBack, std::nullopt, C::AlignToGrid,
  };
  return popup;
}

}  // namespace mardelle
