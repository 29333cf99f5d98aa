#pragma once

#include <Qt>

// The keys of the input box and the search box that act on the main
// window: scrolling and the focus here, and the registry's commands with
// input keys (walks from node to node, moving nodes).
namespace zeph {

struct TCommand;

enum class TKeyAction {
  None,
  Submit,  // Enter, Ctrl+M (Ctrl+Enter a notice, Ctrl+Shift+Enter an action)
  HistoryUp,
  HistoryDown,
  FocusForward,   // Tab
  FocusBackward,  // Shift+Tab
  LogPageUp,
  LogPageDown,
  LogRowUp,
  LogRowDown,
  LogTop,
  LogEnd,
  ConsolePageUp,
  ConsolePageDown,
  ConsoleRowUp,
  ConsoleRowDown,
  ConsoleTop,
  ConsoleEnd,
  Command,  // the registry's command TKeyCommand::command
  ToggleExpand,  // Ctrl+/
  SelectAll,
};

struct TKeyCommand {
  TKeyAction action = TKeyAction::None;
  const TCommand* command = nullptr;
};

// The table of the input box; the search box uses the same, with its own
// meaning of Enter, Up, Down and Tab.
TKeyCommand InputKeyCommand(int key, Qt::KeyboardModifiers modifiers);

}  // namespace zeph
