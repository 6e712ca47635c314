#pragma once
// The main window's commands: every menu item, tool button and pop-up item,
// with its caption, shortcut and the handler that runs it. The window builds
// its menus, tool bar and pop-up menu from these tables alone.
#include <optional>
#include <string>
#include <vector>

namespace mardelle {

enum class Command {
  Preview, PreviewOther, NewPage, DeletePage, RenamePage, SavePage, SetDefaultPage, Exit,
  DataWizard, LoginWizard, Copy, Paste, Delete, Lock, Unlock, SelectAll, InversionSelect,
  BringToFront, SendToBack, AlignToGrid,
  Toolbar, Statusbar, PageList, ObjectInspector, DisplayGrid,
  StartServer, StopServer, ServerSettings, Deploy,
  HelpContents, TechnicalSupport, WebPage, About,
  Wizard,
};

struct CommandInfo {
  Command id;
  const char* caption;   // menu caption, or the tool button's hint
  const char* shortcut;  // key sequence text, empty for none
  const char* handler;   // the handler's name, for tracing a command to its code
  bool checkable = false;
  bool checked = false;
  bool enabled = true;
};

// One row per command, in the order of the enumeration.
const std::vector<CommandInfo>& Commands();
const CommandInfo& InfoOf(Command c);

// A menu item: its top menu, its submenu (empty for none) and the command,
// or a separator when command is empty.
struct MenuEntry {
  const char* menu;
  const char* submenu;
  std::optional<Command> command;
};
const std::vector<MenuEntry>& MenuEntries();

// The tool bar: each button's command and hint; an empty command is a separator.
struct ToolEntry {
  std::optional<Command> command;
  const char* hint;
};
const std::vector<ToolEntry>& ToolBarEntries();

// The design surface's pop-up menu; its first item is the default one.
const std::vector<std::optional<Command>>& PopupEntries();

}  // namespace mardelle
