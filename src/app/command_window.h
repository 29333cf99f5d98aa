#pragma once

#include <optional>
#include <string>

#include "app/command.h"

// What commands ask of the main window: the parts that only a window can
// do (its own panes, dialogs that edit settings, other windows). Without a
// window (headless, engine tests) every one does nothing.
namespace zeph {

enum class TMaskList { kWorldAutoOp, kServerAutoOp, kChannelAutoOp, kIgnore };

class TCommandWindow {
 public:
  virtual ~TCommandWindow() = default;

  // The main window itself.
  virtual void Minimize() {}
  virtual void Restore() {}
  virtual void Exit() {}
  // The menu bar, the toolbar and the topmost state follow the window
  // layout, which the commands change.
  virtual void FollowLayoutSwitches() {}
  // Whether the tree shows the unit's targets; without a tree they all
  // count as shown.
  virtual bool IsExpanded(TNodeId unit) const { return true; }

  // Other windows.
  virtual bool HasDccWindow() const { return false; }
  virtual void ShowDccWindow() {}
  virtual void OpenHistory(bool keywords) {}
  // "ログファイルを検索": the daily log files under the log root.
  virtual void OpenLogFileSearch() {}
  virtual void OpenProtocolLog(TUnit& unit) {}
  virtual void OpenMemberWindow(TChannel& channel) {}
  virtual void OpenHelp(const std::string& topic) {}
  virtual void ShowAbout() {}

  // Dialogs that edit settings or send what they edit.
  virtual std::optional<std::string> AskNick(TUnit& unit) { return std::nullopt; }
  virtual void EditServer(TNodeId unit) {}  // kNoNode: a new entry
  virtual void EditChannel(TNodeId unit, TNodeId channel) {}  // kNoNode: a new entry
  virtual void EditMode(TSelectionIds ids) {}
  virtual void EditMaskList(TMaskList list) {}
  virtual void EditSettings() {}
  virtual void EditGroups() {}
  virtual void EditTree() {}
  virtual void EditMacros() {}
  virtual void EditPopupMenu() {}

  // The focused text: a log view, the input line or the search box.
  virtual void CopySelection() {}
  virtual void SelectAll() {}
  virtual void Paste() {}
  // Text put into the input line at its caret.
  virtual void InsertInput(const std::string& text) {}
  virtual void SendMultiLine() {}
  virtual void ToggleSearch() {}
  virtual void FindHighlight(bool downward) {}
  virtual void SaveLog() {}
  virtual void ClearLog() {}
};

}  // namespace zeph
