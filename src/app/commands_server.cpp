// The menu "サーバ(&S)": connecting and leaving, nick and away, talks,
// the channel list, and the server entries of the tree.
#include "app/command_parts.h"
#include "app/command_window.h"
#include "app/main_commands.h"
#include "engine/world.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"
#include "protocol/numeric_windows.h"
#include "protocol/protocol.h"
#include "app/application.h"

namespace zeph {
namespace {

using M = TCommandMenu;

// Enabled only for a unit whose connection is down; Connect repeats that test itself, so running
// it while up does nothing.
TCommandState ConnectState(const TCommandContext& c) {
  TUnit* unit = c.Unit();
  return Enabled(unit && !unit->IsConnectionUp());
}

void Connect(TCommandContext& c) {
  if (TUnit* unit = c.Unit(); unit && !unit->IsConnectionUp()) unit->Connect();
}

// A down unit waiting to reconnect gets an enabled, unchecked state with the item relabelled as
// cancelling the reconnection; otherwise the item is enabled only while the connection is up.
TCommandState DisconnectState(const TCommandContext& c) {
  TUnit* unit = c.Unit();
  if (unit && !unit->IsConnectionUp() && unit->IsReconnectPending())
    return {true, false, Sjis("再接続をキャンセル(&D)")};
  return Enabled(unit && unit->IsConnectionUp());
}

// Logged in: QUIT with the quit message; up otherwise: closed at once;
// down: a pending reconnection is cancelled.
void Disconnect(TCommandContext& c) {
  TUnit* unit = c.Unit();
  if (!unit) return;
  if (unit->IsLoggedIn()) {
    unit->SendQuit(unit->ExpandVariables(unit->Config().quit_message));
  } else if (unit->IsConnectionUp()) {
    unit->Disconnect(true, false);
  } else {
    // Reached whenever the connection is down, which the state enables only while a reconnection
    // is pending.
    unit->CancelReconnect();
  }
}

// Nothing is sent unless logged in; the prompt starts from the configured quit message with its
// variables expanded.
void QuitWithMessage(TCommandContext& c) {
  TUnit* unit = c.Unit();
  if (!unit || !unit->IsLoggedIn()) return;
  std::optional<std::string> text = c.AskText(Sjis("サーバから切断 - ") + unit->Name(), "切断メッセージを入力してください",
                                              unit->ExpandVariables(unit->Config().quit_message));
  // The unit is looked up again and its login checked anew after the dialog returns, so a unit
  // deleted or logged out while the user typed gets nothing; a cancelled dialog sends nothing, an
  // empty accepted text is still sent.
  unit = c.Unit();
  if (text && unit && unit->IsLoggedIn()) unit->SendQuit(*text);
}

// Enabled while up or while a reconnection is pending; unlike connectcancel it never sends QUIT,
// even to a logged-in unit.
TCommandState ForceDisconnectState(const TCommandContext& c) {
  TUnit* unit = c.Unit();
  return Enabled(unit && (unit->IsConnectionUp() || unit->IsReconnectPending()));
}

void ForceDisconnect(TCommandContext& c) {
  TUnit* unit = c.Unit();
  if (!unit) return;
  if (unit->IsConnectionUp())
    unit->Disconnect(true, false);
  else
    unit->CancelReconnect();
}

void AskNick(TCommandContext& c) {
  TUnit* unit = c.Unit();
  if (!unit) return;
  std::optional<std::string> nick = c.window.AskNick(*unit);
  // Any accepted nick, even an empty one and even if the unit is gone by now, goes to the
  // preferences' nick list; the preferences are flagged as changed only when RememberNick reports
  // a change.
  if (nick && RememberNick(c.app.Preferences().nick_list, *nick)) c.app.PreferencesChanged();
  unit = c.Unit();
  // The nick becomes ours when the server confirms it; the dialog's choice
  // is the one the collision retries start from.
  if (nick && !nick->empty() && unit) unit->SendNick(*nick, true);
}

// Checked takes enabled first, then checked: the item is usable only when logged in and ticked
// only when also away.
TCommandState AwayState(const TCommandContext& c) {
  TUnit* unit = c.Unit();
  bool logged_in = unit && unit->IsLoggedIn();
  return Checked(logged_in, logged_in && unit->IsAway());
}

// Back when away, else away with the last message of this unit or its
// configured one.
void ToggleAway(TCommandContext& c) {
  TUnit* unit = c.Unit();
  if (!unit || !unit->IsLoggedIn()) return;
  // The empty text is the form that ends away.
  unit->SendAway(unit->IsAway() ? std::string() : AwayTextOf(*unit));
}

void SetAwayMessage(TCommandContext& c) {
  TUnit* unit = c.Unit();
  if (!unit || !unit->IsLoggedIn()) return;
  // The box starts from the same text ToggleAway would send; accepting it emptied sends the empty
  // away text, which comes back from away.
  std::optional<std::string> text =
      c.AskText(Sjis("離席メッセージを設定 - ") + unit->Name(), "離席メッセージを入力してください", AwayTextOf(*unit));
  unit = c.Unit();
  if (text && unit && unit->IsLoggedIn()) unit->SendAway(*text);
}

// A unit is needed both before and after the prompt; the talk is opened without checking login.
void AskTalk(TCommandContext& c) {
  if (!c.Unit()) return;
  std::optional<std::string> nick = c.AskText(Sjis("トーク - "), "トークする相手を入力してください");
  if (TUnit* unit = c.Unit(); nick && unit) OpenTalk(c.world, *unit, *nick);
}

// The list is a window: without one (headless) there is nothing to open.
TCommandState ChannelListState(const TCommandContext& c) {
  TUnit* unit = c.Unit();
  return Enabled(unit && unit->IsLoggedIn() && c.app.Protocol().Numerics().Windows().Host());
}

void OpenChannelList(TCommandContext& c) {
  if (TUnit* unit = c.Unit(); unit && unit->IsLoggedIn()) c.app.Protocol().Numerics().Windows().OpenChannelList(*unit);
}

// Needs only a unit, logged in or not, as does every WithUnit entry below.
void CopyServer(TCommandContext& c) {
  if (TUnit* unit = c.Unit()) CopyServerEntry(c.world, *unit);
}

TCommandState DeleteServerState(const TCommandContext& c) {
  TUnit* unit = c.Unit();
  return Enabled(unit && !unit->IsConnectionUp());
}

// Deletion needs the connection down and a confirmation; the unit is fetched again after the
// confirm dialog before it is deleted.
void DeleteServer(TCommandContext& c) {
  TUnit* unit = c.Unit();
  if (!unit || unit->IsConnectionUp() || !c.Confirm("サーバを削除します")) return;
  if ((unit = c.Unit())) c.world.DeleteUnit(*unit);
}

// The mask goes out as typed, and only if the unit still exists and is logged in after the prompt.
void AskWhois(TCommandContext& c) {
  if (!c.Unit()) return;
  std::optional<std::string> mask = c.AskText(Sjis("人物情報を要求 - "), "対象のマスクを入力してください");
  if (TUnit* unit = c.Unit(); mask && unit && unit->IsLoggedIn()) unit->SendWhois(*mask);
}

// shown_name is the command's displayed name and text its menu text with the & accelerator;
// connectcancel also answers to quickquit and setawaymes to setawaymessage; addserver passes
// kNoNode where serverproperty passes the current unit id, and addchannel pairs that unit id with
// kNoNode; whois names no menu and no keys.
constexpr TCommand kCommands[] = {
    {.name = "connect", .shown_name = "Connect", .text = "接続(&C)", .keys = "Alt+C", .menu = M::kServer,
     .toolbar = true, .state = ConnectState, .run = Connect},
    {.name = "connectcancel", .aliases = "quickquit", .shown_name = "ConnectCancel", .text = "切断(&D)",
     .keys = "Alt+Shift+Q", .menu = M::kServer, .toolbar = true, .state = DisconnectState, .run = Disconnect},
    {.name = "quit", .shown_name = "Quit", .text = "メッセージを入力して切断(&Q)...", .keys = "Alt+Q",
     .menu = M::kServer, .state = LoggedIn, .run = QuitWithMessage},
    {.name = "disconnect", .shown_name = "Disconnect", .text = "強制切断(&F)", .keys = "Alt+Shift+D",
     .menu = M::kServer, .state = ForceDisconnectState, .run = ForceDisconnect},
    {.name = "nick", .shown_name = "Nick", .text = "ニックネーム変更(&N)...", .keys = "Alt+N", .menu = M::kServer,
     .separator_before = true, .state = WithUnit, .run = AskNick},
    {.name = "away", .shown_name = "Away", .text = "離席状態を変更(&A)", .keys = "Alt+A", .menu = M::kServer,
     .checkable = true, .state = AwayState, .run = ToggleAway},
    {.name = "setawaymes", .aliases = "setawaymessage", .shown_name = "SetAwayMessage",
     .text = "離席メッセージを設定(&M)...", .keys = "Alt+Shift+A", .menu = M::kServer, .state = LoggedIn,
     .run = SetAwayMessage},
    {.name = "talk", .shown_name = "Talk", .text = "トーク(&T)...", .menu = M::kServer, .state = WithUnit,
     .run = AskTalk},
    {.name = "list", .shown_name = "List", .text = "チャンネル一覧(&L)...", .keys = "Alt+Shift+L",
     .menu = M::kServer, .state = ChannelListState, .run = OpenChannelList},
    {.name = "addserver", .shown_name = "AddServer", .text = "サーバを追加(&S)...", .keys = "Ctrl+Q",
     .menu = M::kServer, .separator_before = true, .toolbar = true, .state = Always,
     .run = [](TCommandContext& c) { c.window.EditServer(kNoNode); }},
    {.name = "copyserver", .shown_name = "CopyServer", .text = "サーバをコピー(&Y)", .menu = M::kServer,
     .state = WithUnit, .run = CopyServer},
    {.name = "deleteserver", .shown_name = "DeleteServer", .text = "サーバを削除(&E)...", .keys = "Ctrl+Shift+Q",
     .menu = M::kServer, .state = DeleteServerState, .run = DeleteServer},
    {.name = "addchannel", .shown_name = "AddChannel", .text = "チャンネルを追加(&H)...", .keys = "Ctrl+W",
     .menu = M::kServer, .state = WithUnit,
     .run = [](TCommandContext& c) { c.window.EditChannel(c.ids.unit, kNoNode); }},
    {.name = "protocol", .shown_name = "Protocol", .text = "プロトコルログ(&P)...", .menu = M::kServer,
     .separator_before = true, .state = WithUnit,
     .run = [](TCommandContext& c) {
       // The lambda fetches the unit itself and does nothing without one.
       if (TUnit* unit = c.Unit()) c.window.OpenProtocolLog(*unit);
     }},
    {.name = "serveroperatorlist", .shown_name = "ServerOperatorList", .text = "自動オペレータの設定(&O)...",
     .menu = M::kServer, .state = WithUnit,
     .run = [](TCommandContext& c) { c.window.EditMaskList(TMaskList::kServerAutoOp); }},
    {.name = "serverproperty", .shown_name = "ServerProperty", .text = "サーバのプロパティ(&R)...", .keys = "Alt+Z",
     .menu = M::kServer, .toolbar = true, .state = WithUnit,
     .run = [](TCommandContext& c) { c.window.EditServer(c.ids.unit); }},
    {.name = "whois", .shown_name = "Whois", .text = "人物情報を要求", .state = WithUnit, .run = AskWhois},
};

}  // namespace

// The span looks at the static table and stays valid for the program's life.
std::span<const TCommand> ServerCommands() { return kCommands; }

}  // namespace zeph
