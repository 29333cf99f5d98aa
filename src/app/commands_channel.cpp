// The menu "チャンネル(&C)": joining and leaving, mode, topic and
// invitations, the mask lists, the members, and the channel entries.
#include "app/application.h"
#include "app/command_parts.h"
#include "app/command_window.h"
#include "app/main_commands.h"
#include "engine/world.h"
#include "platform/sjis.h"
#include "protocol/mask_list_model.h"
#include "protocol/numeric_windows.h"
#include "protocol/protocol.h"

namespace zeph {
namespace {

using M = TCommandMenu;

// Talks count as joinable, and Join reopens them instead of sending a join. DCC chats and targets
// that are already joined are excluded.
TCommandState JoinState(const TCommandContext& c) {
  TUnit* unit = c.Unit();
  TChannel* target = c.Target();
  return Enabled(unit && target && unit->IsLoggedIn() && !target->IsDccChat() && !target->IsJoined());
}

void Join(TCommandContext& c) {
  // Checking the state again here guarantees that the target and unit pointers below are non-null.
  if (!JoinState(c).enabled) return;
  TChannel* target = c.Target();
  if (target->IsTalk())
    target->Reopen();
  else
    c.Unit()->SendJoin(target->Name(), target->Key());
}

// The part message comes from the unit's settings, with its variables expanded, and nothing is
// asked.
void QuickPart(TCommandContext& c) {
  if (!IsActiveChannel(c)) return;
  TUnit* unit = c.Unit();
  unit->SendPart(c.Target()->Name(), unit->ExpandVariables(unit->Config().part_message));
}

TCommandState PartState(const TCommandContext& c) {
  TChannel* target = c.Target();
  // A talk or DCC chat is always enabled and gets its own item text in place of the table's.
  if (target && target->IsTalk()) return {true, false, Sjis("トークをやめる(&P)")};
  if (target && target->IsDccChat()) return {true, false, Sjis("DCCチャットをやめる(&P)")};
  return ActiveChannel(c);
}

// A talk or DCC chat closes; a channel is left with the text asked for.
void PartWithMessage(TCommandContext& c) {
  TUnit* unit = c.Unit();
  TChannel* target = c.Target();
  if (!unit || !target) return;
  // Talks and DCC chats are closed in the world rather than parted.
  if (!target->IsChannel()) {
    c.world.CloseTarget(*unit, *target);
    return;
  }
  if (!IsActiveChannel(c)) return;
  std::optional<std::string> text = c.AskText(target->Name() + Sjis(" を出る - "), "メッセージを入力してください",
                                              unit->ExpandVariables(unit->Config().part_message));
  // The question is modal, so the channel is checked again and the unit and target are read again
  // from the context instead of using pointers taken before it.
  if (text && IsActiveChannel(c)) c.Unit()->SendPart(c.Target()->Name(), *text);
}

void AskTopic(TCommandContext& c) {
  TChannel* target = c.Target();
  if (!target) return;
  std::optional<std::string> text =
      c.AskText(target->Name() + Sjis(" のトピック設定 - "), "トピックを入力してください", target->Topic());
  TUnit* unit = c.Unit();
  // The target is read again after the question, and the topic is sent only while the unit is
  // still logged in.
  if (text && unit && (target = c.Target()) && unit->IsLoggedIn()) unit->SendTopic(target->Name(), *text);
}

void AskInvite(TCommandContext& c) {
  TChannel* target = c.Target();
  if (!target) return;
  std::optional<std::string> nick = c.AskText(target->Name() + Sjis(" に招待 - "), "招待する人を入力してください");
  TUnit* unit = c.Unit();
  // This follows the same rereading as AskTopic; the nick is the first argument and the channel
  // name the second.
  if (nick && unit && (target = c.Target()) && unit->IsLoggedIn()) unit->SendInvite(*nick, target->Name());
}

// A mask list is a window: without one (headless) nothing is asked for.
TCommandState MaskListState(const TCommandContext& c) {
  // This needs both an active channel and a host for the numeric windows.
  return Enabled(IsActiveChannel(c) && c.app.Protocol().Numerics().Windows().Host());
}

template <char kLetter>
void OpenMaskList(TCommandContext& c) {
  TUnit* unit = c.Unit();
  TChannel* target = c.Target();
  // The letter is mapped to a list kind, and a letter with no kind opens nothing. The invite and
  // reop lists use the capital letters 'I' and 'R'.
  const std::optional<TMaskListKind> kind = MaskListKindOf(kLetter);
  if (unit && target && kind) c.app.Protocol().Numerics().Windows().OpenMaskList(*unit, *target, *kind);
}

void ResetMembers(TCommandContext& c) {
  if (!IsActiveChannel(c)) return;
  TChannel* channel = c.Target();
  // The member list is cleared first, then rebuilt from a request sent with the channel's wire
  // name.
  channel->ResetMembers();
  c.Unit()->RequestMemberDetails(channel->WireName());
}

TCommandState DeleteChannelState(const TCommandContext& c) { return WithTarget(c); }

// A channel is asked for first; a talk or DCC chat goes at once.
void DeleteChannel(TCommandContext& c) {
  TChannel* target = c.Target();
  if (!target) return;
  // Only a real channel asks for confirmation. When the user answers no, nothing is deleted.
  if (target->IsChannel() && !c.Confirm("チャンネルを削除します")) return;
  // The target is read again after the confirmation, because the selection can change during it.
  if (TUnit* unit = c.Unit(); unit && (target = c.Target())) DeleteTarget(c.world, *unit, *target);
}

// The channel entry's settings can be edited without being logged in or joined.
TCommandState ChannelOnly(const TCommandContext& c) {
  TChannel* target = c.Target();
  return Enabled(target && target->IsChannel());
}

void AskAction(TCommandContext& c) {
  TChannel* target = c.Target();
  if (!target) return;
  std::optional<std::string> text =
      c.AskText(target->Name() + Sjis(" へアクション送信 - "), "メッセージを入力してください");
  // The action goes to the whole selection, c.ids, not only to the target pointer checked above.
  if (text) SendActionTo(c.world, c.ids, *text);
}

// The names must be lowercase for FindCommand to match them, and aliases are blank-separated
// words. The order of entries is the order of the menu. sendaction sets no menu.
constexpr TCommand kCommands[] = {
    {.name = "join", .aliases = "joinframe", .shown_name = "Join", .text = "入る(&J)", .keys = "Alt+J",
     .menu = M::kChannel, .toolbar = true, .state = JoinState, .run = Join},
    {.name = "quickpart", .aliases = "deleteframepart keepframepart", .shown_name = "QuickPart", .text = "出る(&P)",
     .keys = "Alt+Shift+P", .menu = M::kChannel, .toolbar = true, .state = ActiveChannel, .run = QuickPart},
    {.name = "part", .shown_name = "Part", .text = "メッセージを入力して出る(&Q)...", .keys = "Alt+P",
     .menu = M::kChannel, .state = PartState, .run = PartWithMessage},
    {.name = "mode", .shown_name = "Mode", .text = "モード変更(&M)...", .keys = "Alt+M", .menu = M::kChannel,
     .separator_before = true, .state = ActiveChannel, .run = [](TCommandContext& c) { c.window.EditMode(c.ids); }},
    {.name = "topic", .shown_name = "Topic", .text = "トピック変更(&T)...", .keys = "Alt+T", .menu = M::kChannel,
     .toolbar = true, .state = ActiveChannel, .run = AskTopic},
    {.name = "invite", .shown_name = "Invite", .text = "招待(&I)...", .keys = "Alt+I", .menu = M::kChannel,
     .state = ActiveChannel, .run = AskInvite},
    {.name = "mode-b", .shown_name = "Mode-b", .text = "+b バンリスト(&B)...", .keys = "Alt+B", .menu = M::kChannel,
     .separator_before = true, .state = MaskListState, .run = OpenMaskList<'b'>},
    {.name = "mode-e", .shown_name = "Mode-e", .text = "+e バン例外リスト(E)...", .keys = "Alt+E",
     .menu = M::kChannel, .state = MaskListState, .run = OpenMaskList<'e'>},
    {.name = "mode-i", .shown_name = "Mode-I", .text = "+I 招待ユーザリスト(&V)...", .keys = "Alt+V",
     .menu = M::kChannel, .state = MaskListState, .run = OpenMaskList<'I'>},
    {.name = "mode-r", .shown_name = "Mode-R", .text = "+R オペレータ復活リスト(&R)...", .keys = "Alt+Shift+R",
     .menu = M::kChannel, .state = MaskListState, .run = OpenMaskList<'R'>},
    {.name = "member", .shown_name = "Member", .text = "メンバ情報(&W)...", .keys = "Alt+W", .menu = M::kChannel,
     .separator_before = true, .state = ActiveChannel,
     .run = [](TCommandContext& c) {
       // The state can go stale by the time the item runs, so the channel is checked again before
       // its pointer is used.
       if (IsActiveChannel(c)) c.window.OpenMemberWindow(*c.Target());
     }},
    {.name = "resetmember", .shown_name = "ResetMember", .text = "メンバ情報を再構築(&F)", .menu = M::kChannel,
     .state = ActiveChannel, .run = ResetMembers},
    {.name = "deletechannel", .shown_name = "DeleteChannel", .text = "チャンネルを削除(&E)...",
     .keys = "Ctrl+Shift+W", .menu = M::kChannel, .state = DeleteChannelState, .run = DeleteChannel},
    {.name = "channeloperatorlist", .shown_name = "ChannelOperatorList", .text = "自動オペレータの設定(&O)...",
     .menu = M::kChannel, .separator_before = true, .state = ChannelOnly,
     .run = [](TCommandContext& c) { c.window.EditMaskList(TMaskList::kChannelAutoOp); }},
    {.name = "channelproperty", .shown_name = "ChannelProperty", .text = "チャンネルのプロパティ(&R)...",
     .keys = "Alt+X", .menu = M::kChannel, .state = ChannelOnly,
     .run = [](TCommandContext& c) { c.window.EditChannel(c.ids.unit, c.ids.target); }},
    {.name = "sendaction", .shown_name = "SendAction", .text = "アクション送信", .state = WithTarget,
     .run = AskAction},
};

}  // namespace

// The span views the static table and stays valid for the program's lifetime.
std::span<const TCommand> ChannelCommands() { return kCommands; }

}  // namespace zeph
