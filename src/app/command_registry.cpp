/*
 * Gathers the command tables of every menu into one list, finds commands by name, and describes
 * the menus they sit in. Commands() joins the tables once, in a fixed order, and every lookup here
 * scans that joined list, so the first entry that matches wins. The state helpers build the
 * enabled and checked flags that the tables' state functions return. The context's question
 * helpers convert UTF-8 labels with Sjis before asking, and they treat an empty answer as no
 * answer.
 */
#include "app/command_registry.h"

#include <vector>

#include "app/command_parts.h"
#include "app/main_commands.h"
#include "platform/sjis.h"

namespace zeph {

// The vector is a function-local static built on the first call, and the returned span points into
// it for the rest of the program. The order of the parts sets the order of the entries.
std::span<const TCommand> Commands() {
  static const std::vector<TCommand> all = [] {
    std::vector<TCommand> commands;
    for (std::span<const TCommand> part : {MainMenuCommands(), ServerCommands(), ChannelCommands(), EditCommands(),
                                           OptionCommands(), MemberCommands(), NavigationCommands()})
      commands.insert(commands.end(), part.begin(), part.end());
    return commands;
  }();
  return all;
}

namespace {

// Aliases are one string of words split on single blanks, and each word is compared whole. For
// "deleteframepart keepframepart" and the name "keepframepart", the first word fails; the rest
// then has no blank, so substr(0, npos) is the whole word and it matches.
bool HasAlias(std::string_view aliases, std::string_view name) {
  while (!aliases.empty()) {
    size_t blank = aliases.find(' ');
    if (aliases.substr(0, blank) == name) return true;
    // When no blank remains, the view becomes empty and the loop ends.
    aliases = blank == std::string_view::npos ? std::string_view() : aliases.substr(blank + 1);
  }
  return false;
}

}  // namespace

// The name is lowered before it is compared, and the comparison is exact, so a table name or alias
// written with capitals never matches here. Entries with by_name false are skipped.
const TCommand* FindCommand(std::string_view name) {
  const std::string lower = AsciiLowerText(name);
  for (const TCommand& command : Commands())
    if (command.by_name && (command.name == lower || HasAlias(command.aliases, lower))) return &command;
  return nullptr;
}

// Unlike FindCommand, the case must match exactly and by_name is ignored, so "exit" is found here
// but not by FindCommand.
const TCommand* CommandNamed(std::string_view name) {
  for (const TCommand& command : Commands())
    if (command.name == name) return &command;
  return nullptr;
}

std::string_view MenuTitle(TCommandMenu menu) {
  switch (menu) {
    case TCommandMenu::kMain: return "メイン(&M)";
    case TCommandMenu::kServer: return "サーバ(&S)";
    case TCommandMenu::kChannel: return "チャンネル(&C)";
    case TCommandMenu::kEdit: return "編集(&E)";
    case TCommandMenu::kEffects: return "追加効果(&E)";
    case TCommandMenu::kOptions: return "設定(&O)";
    case TCommandMenu::kHelp: return "ヘルプ(&H)";
    case TCommandMenu::kMemberOperator: return "オペレータ(&P)";
    case TCommandMenu::kMemberCtcp: return "CTCP(&C)";
    case TCommandMenu::kMemberDcc: return "DCC(&D)";
    case TCommandMenu::kMemberRegister: return "登録(&R)";
    // kMember and kNone have no title and fall through to the empty view below.
    case TCommandMenu::kMember:
    case TCommandMenu::kNone: break;
  }
  return {};
}

// Only kEffects and the four member submenus have a parent. Every other menu, kMember included,
// gives kNone.
TCommandMenu ParentMenu(TCommandMenu menu) {
  switch (menu) {
    case TCommandMenu::kEffects: return TCommandMenu::kEdit;
    case TCommandMenu::kMemberOperator:
    case TCommandMenu::kMemberCtcp:
    case TCommandMenu::kMemberDcc:
    case TCommandMenu::kMemberRegister: return TCommandMenu::kMember;
    default: return TCommandMenu::kNone;
  }
}

// --- What the parts share ------------------------------------------------------

TCommandState Enabled(bool on) { return {on, false, {}}; }
TCommandState Checked(bool enabled, bool checked) { return {enabled, checked, {}}; }
TCommandState Always(const TCommandContext&) { return Enabled(true); }
TCommandState WithUnit(const TCommandContext& c) { return Enabled(c.Unit() != nullptr); }
TCommandState WithTarget(const TCommandContext& c) { return Enabled(c.Target() != nullptr); }

TCommandState LoggedIn(const TCommandContext& c) {
  TUnit* unit = c.Unit();
  return Enabled(unit && unit->IsLoggedIn());
}

// Every run function that acts on a joined channel calls this check.
bool IsActiveChannel(const TCommandContext& c) {
  TUnit* unit = c.Unit();
  TChannel* target = c.Target();
  return unit && target && unit->IsLoggedIn() && target->IsChannel() && target->IsJoined();
}

TCommandState ActiveChannel(const TCommandContext& c) { return Enabled(IsActiveChannel(c)); }

// Only the label is converted; the title and the text must already be in Sjis. An empty answer
// becomes nullopt, so callers never get an empty string.
std::optional<std::string> TCommandContext::AskText(const std::string& title, std::string_view label_utf8,
                                                    const std::string& text) const {
  std::optional<std::string> answer = asker.AskText(title, Sjis(label_utf8), text);
  if (!answer || answer->empty()) return std::nullopt;
  return answer;
}

bool TCommandContext::Confirm(std::string_view text_utf8) const {
  return asker.AskYesNo(Sjis(text_utf8), Sjis("確認"));
}

}  // namespace zeph
