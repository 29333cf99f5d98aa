#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/tree_node.h"

// A command of the program: what the main menu, the toolbar, the tray menu,
// the context menus, the popup menus' "Menu" items and the macro word
// "menu" all run. Commands act on a selection taken by id when they are
// offered, and ask the user through an interface that the window answers
// with dialogs, headless mode and tests without them.
namespace zeph {

class TApplication;
class TChannel;
class TCommandWindow;
class TUnit;
class TWorld;

// The selection a command acts on, by id: a prompt may stay open while the
// unit or the channel goes away, and then the command does nothing.
struct TSelectionIds {
  TNodeId unit = kNoNode;
  TNodeId target = kNoNode;
};
TSelectionIds SelectedIds(const TWorld& world);
TUnit* UnitOf(const TWorld& world, TSelectionIds ids);
TChannel* TargetOf(const TWorld& world, TSelectionIds ids);
// The ids of a unit's node or of one of its channels, talks or DCC chats;
// none when no node has this id.
std::optional<TSelectionIds> IdsOfNode(const TWorld& world, TNodeId node);

// Questions a command may ask. Every text is internal text. The defaults
// answer as a user who cancels: headless mode asks nobody.
class TCommandAsker {
 public:
  virtual ~TCommandAsker() = default;
  // A line of text, prefilled with `text`; nothing when cancelled.
  virtual std::optional<std::string> AskText(const std::string& title, const std::string& label,
                                             const std::string& text) {
    return std::nullopt;
  }
  // OK or cancel.
  virtual bool AskYesNo(const std::string& text, const std::string& caption) { return false; }
  // Files to open (file system names); none when cancelled. The filter is
  // a file dialog's: "name (pattern)".
  virtual std::vector<std::string> ChooseFiles(const std::string& caption, const std::string& filter) { return {}; }
  // The colour effect dialog: foreground and background palette indexes,
  // -1 for the default colour; nothing when cancelled.
  virtual std::optional<std::pair<int, int>> AskColorEffect() { return std::nullopt; }
};

// How an item shows: enabled, ticked, and a text in place of its own.
struct TCommandState {
  bool enabled = false;
  bool checked = false;
  std::string text;  // internal text; empty: the command's own text

  bool operator==(const TCommandState&) const = default;
};

// Everything a command runs on.
struct TCommandContext {
  TApplication& app;
  TWorld& world;
  TCommandWindow& window;
  TCommandAsker& asker;
  TSelectionIds ids;
  // The members a member-menu command acts on, the first one chosen first.
  std::vector<std::string> nicks;

  // The unit and the target of the selection, while they exist.
  TUnit* Unit() const { return UnitOf(world, ids); }
  TChannel* Target() const { return TargetOf(world, ids); }
  // A line of text: title and label as internal text, UTF-8 literals for
  // the label; nothing when cancelled or left empty.
  std::optional<std::string> AskText(const std::string& title, std::string_view label_utf8,
                                     const std::string& text = std::string()) const;
  bool Confirm(std::string_view text_utf8) const;
};

// Where a command is offered. Submenus follow their parent's items in
// the order the commands are listed.
enum class TCommandMenu {
  kNone,  // run by name or key only
  kMain,
  kServer,
  kChannel,
  kEdit,
  kEffects,  // in kEdit
  kOptions,
  kHelp,
  kMember,  // the member list's context menu
  kMemberOperator,
  kMemberCtcp,
  kMemberDcc,
  kMemberRegister,
};

struct TCommand {
  // The command name (lower case), and the other names that run it,
  // separated by blanks. Empty for commands that no name runs.
  std::string_view name;
  std::string_view aliases;
  // The name the editors offer, in mixed case.
  std::string_view shown_name;
  std::string_view text;  // UTF-8; the menu item's text
  // Key sequences in the portable form ("Alt+Shift+Q"), separated by blanks.
  std::string_view keys;
  // Keys of the input line and the search box alone, where plain keys
  // such as Ctrl+Tab or Alt+Up move about the tree.
  std::string_view input_keys;
  TCommandMenu menu = TCommandMenu::kNone;
  bool separator_before = false;
  bool checkable = false;
  bool toolbar = false;
  // Whether the name runs it from macros and popup menus; the items of the
  // spec's own menus only (the member menu, help, exit) are offered in
  // their menus alone.
  bool by_name = true;
  // The tray menu's item: its place (0: none) and its text there.
  int tray_place = 0;
  std::string_view tray_text;
  TCommandState (*state)(const TCommandContext&) = nullptr;
  void (*run)(TCommandContext&) = nullptr;
};

}  // namespace zeph
