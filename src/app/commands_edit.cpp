// The menu "編集(&E)": the focused text, the input line, the search panel
// and the current log's file commands.
#include "app/command_parts.h"
#include "app/command_window.h"
#include "display/decoration_tags.h"
#include "engine/world.h"

namespace zeph {
namespace {

using M = TCommandMenu;

// The effects go into the input line as tags, which the user can see and
// edit; they become control codes when the line is sent.
template <const char* kTag>
void InsertTag(TCommandContext& c) {
  // kTag points to one of the named arrays below. Each instance inserts its own fixed tag at the
  // caret.
  c.window.InsertInput(kTag);
}

// These are named arrays because a string literal cannot be a template argument.
constexpr char kBold[] = "<bold>";
constexpr char kReverse[] = "<reverse>";
constexpr char kUnderline[] = "<underline>";
constexpr char kStop[] = "<stop>";

void InsertColorTag(TCommandContext& c) {
  // The pair from the color dialog goes to MakeColorTag in the same order. Cancelling the dialog
  // inserts nothing.
  if (std::optional<std::pair<int, int>> colors = c.asker.AskColorEffect())
    c.window.InsertInput(MakeColorTag(colors->first, colors->second));
}

TCommandState OwnAddressState(const TCommandContext& c) {
  TUnit* unit = c.Unit();
  // The item is disabled when there is no unit or the address text is empty.
  return Enabled(unit && !unit->OwnAddressText().empty());
}

// Our address as the DCC offers give it.
void InsertOwnAddress(TCommandContext& c) {
  TUnit* unit = c.Unit();
  // The address is read once; a missing unit yields an empty string, so nothing is inserted.
  if (std::string address = unit ? unit->OwnAddressText() : std::string(); !address.empty())
    c.window.InsertInput(address);
}

// The effect entries use kEffects, which ParentMenu places under the edit menu. selectall has no
// menu or keys, so it is reached by name only. findforward lists two keys in one string.
constexpr TCommand kCommands[] = {
    {.name = "copy", .shown_name = "Copy", .text = "コピー(&C)", .keys = "Ctrl+C", .menu = M::kEdit,
     .state = Always, .run = [](TCommandContext& c) { c.window.CopySelection(); }},
    {.name = "paste", .shown_name = "Paste", .text = "貼り付け(&P)", .keys = "Ctrl+V", .menu = M::kEdit,
     .state = Always, .run = [](TCommandContext& c) { c.window.Paste(); }},
    {.name = "selectall", .shown_name = "SelectAll", .text = "すべて選択(&A)", .state = Always,
     .run = [](TCommandContext& c) { c.window.SelectAll(); }},
    {.name = "myaddress", .shown_name = "MyAddress", .text = "自分のIPアドレスを貼り付け(&M)", .keys = "Alt+Y",
     .menu = M::kEdit, .state = OwnAddressState, .run = InsertOwnAddress},
    {.name = "sendmultiline", .shown_name = "SendMultiLine", .text = "複数行を送信(&M)...", .keys = "Ctrl+D",
     .menu = M::kEdit, .state = Always, .run = [](TCommandContext& c) { c.window.SendMultiLine(); }},
    {.name = "coloreffect", .shown_name = "ColorEffect", .text = "色(&C)...", .keys = "Alt+K", .menu = M::kEffects,
     .state = Always, .run = InsertColorTag},
    {.name = "boldeffect", .shown_name = "BoldEffect", .text = "太字(&B)", .keys = "Ctrl+B", .menu = M::kEffects,
     .state = Always, .run = InsertTag<kBold>},
    {.name = "reverseeffect", .shown_name = "ReverseEffect", .text = "反転(&R)", .keys = "Ctrl+R",
     .menu = M::kEffects, .state = Always, .run = InsertTag<kReverse>},
    {.name = "underlineeffect", .shown_name = "UnderlineEffect", .text = "下線(&U)", .keys = "Ctrl+U",
     .menu = M::kEffects, .state = Always, .run = InsertTag<kUnderline>},
    {.name = "stopeffect", .shown_name = "StopEffect", .text = "効果停止(&S)", .keys = "Ctrl+O", .menu = M::kEffects,
     .state = Always, .run = InsertTag<kStop>},
    {.name = "find", .shown_name = "Find", .text = "検索(&F)", .keys = "Ctrl+F", .menu = M::kEdit,
     .separator_before = true, .state = Always, .run = [](TCommandContext& c) { c.window.ToggleSearch(); }},
    {.name = "findforward", .shown_name = "FindForward", .text = "次を検索(&N)", .keys = "F3 Ctrl+G",
     .menu = M::kEdit, .state = Always, .run = [](TCommandContext& c) { c.window.FindHighlight(true); }},
    {.name = "findbackward", .shown_name = "FindBackward", .text = "前を検索(&B)", .keys = "Shift+F3",
     .menu = M::kEdit, .state = Always, .run = [](TCommandContext& c) { c.window.FindHighlight(false); }},
    {.name = "savelog", .shown_name = "SaveLog", .text = "ログをファイルに保存(&S)...", .keys = "Alt+Shift+S",
     .menu = M::kEdit, .separator_before = true, .state = WithUnit,
     .run = [](TCommandContext& c) { c.window.SaveLog(); }},
    {.name = "clearlog", .shown_name = "ClearLog", .text = "ログを消去(&K)...", .keys = "Alt+Shift+K",
     .menu = M::kEdit, .state = Always, .run = [](TCommandContext& c) { c.window.ClearLog(); }},
};

}  // namespace

// Returns a span over the static table; it stays valid for the program's lifetime.
std::span<const TCommand> EditCommands() { return kCommands; }

}  // namespace zeph
