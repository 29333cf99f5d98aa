// The member menu of a channel's member list (and of a nick in its log):
// information, talk, invitation, operator and voice, kick and ban, CTCP
// queries, DCC, the address, and adding the member to the mask lists. The
// members are the context's nicks, found again in the channel when chosen.
#include <filesystem>

#include "app/application.h"
#include "app/command_parts.h"
#include "app/main_commands.h"
#include "engine/mask.h"
#include "engine/world.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"
#include "protocol/ctcp_texts.h"

namespace zeph {
namespace {

using M = TCommandMenu;

// The first member chosen is the one the menu opened on.
TCommandState MembersChosen(const TCommandContext& c) {
  // Only the first nick is looked up in the member list; the other chosen nicks are not checked
  // here.
  TChannel* channel = c.Target();
  return Enabled(c.Unit() && channel && channel->IsChannel() && !c.nicks.empty() &&
                 channel->Members().FindMember(c.nicks.front()));
}

// What needs only the nick (information, CTCP, DCC) is offered for a nick
// in a talk or the unit log, and for one that left the channel.
TCommandState NicksChosen(const TCommandContext& c) {
  // No target is needed, so these items also work for a nick outside any channel.
  TUnit* unit = c.Unit();
  return Enabled(unit && unit->IsLoggedIn() && !c.nicks.empty());
}

// A talk opens with anyone but the partner of the talk shown.
TCommandState TalkChosen(const TCommandContext& c) {
  TChannel* target = c.Target();
  // The item is disabled only when the shown target is a talk and the first nick's channel is that
  // same talk.
  return Enabled(c.Unit() && !c.nicks.empty() &&
                 !(target && target->IsTalk() && target == c.Unit()->FindChannel(c.nicks.front())));
}

// Runs for each chosen member while the unit is logged in.
template <typename TAct>
void ForEachMember(TCommandContext& c, TAct act) {
  TUnit* unit = c.Unit();
  TChannel* channel = c.Target();
  // Membership is not checked here; each nick is passed on as given, for any channel target.
  if (!unit || !channel || !unit->IsLoggedIn()) return;
  for (const std::string& nick : c.nicks) act(*unit, *channel, nick);
}

// Runs for each chosen nick while the unit is logged in.
template <typename TAct>
void ForEachNick(TCommandContext& c, TAct act) {
  TUnit* unit = c.Unit();
  if (!unit || !unit->IsLoggedIn()) return;
  for (const std::string& nick : c.nicks) act(*unit, nick);
}

void Whois(TCommandContext& c) {
  ForEachNick(c, [](TUnit& unit, const std::string& nick) { unit.SendWhois(nick); });
}

void Talk(TCommandContext& c) {
  // Only the first nick gets a talk, even when several are chosen.
  if (TUnit* unit = c.Unit(); unit && !c.nicks.empty()) OpenTalk(c.world, *unit, c.nicks.front());
}

void Invite(TCommandContext& c) {
  std::optional<std::string> channel = c.AskText(Sjis("招待 - "), "招待するチャンネルを入力してください");
  TUnit* unit = c.Unit();
  // One channel name is asked once, and every chosen nick is invited to it.
  if (!channel || !unit || !unit->IsLoggedIn()) return;
  for (const std::string& nick : c.nicks) unit->SendInvite(nick, *channel);
}

template <char kLetter, bool kGive>
void ChangeMode(TCommandContext& c) {
  TUnit* unit = c.Unit();
  TChannel* channel = c.Target();
  if (!unit || !channel || !unit->IsLoggedIn()) return;
  const std::vector<std::string> none;
  // To give, the nicks go in the fourth argument; to take, in the third. The other slot gets the
  // empty list. For example, memberdeop sends 'o' with the nicks third.
  unit->SendMassMode(channel->Name(), kLetter, kGive ? none : c.nicks, kGive ? c.nicks : none);
}

void Kick(TCommandContext& c) {
  if (c.nicks.empty()) return;
  const TPreferences& prefs = c.world.Preferences();
  std::string reason = prefs.KickMessage;
  // The preferred kick message is the default text of the question. Cancelling, or clearing the
  // text, which AskText reports as nullopt, kicks no one.
  if (prefs.PromptOnKick) {
    std::optional<std::string> asked =
        c.AskText(c.nicks.front() + Sjis(" から追い出す - "), "メッセージを入力してください", reason);
    if (!asked) return;
    reason = *asked;
  }
  ForEachMember(c, [&](TUnit& unit, TChannel& channel, const std::string& nick) {
    unit.SendKick(channel.Name(), nick, reason, 2);
  });
}

std::string MaskOf(const TCommandContext& c, const TMember& member) {
  // The mask is built from the member's nick, user and host, shaped by the options in the
  // preferences.
  return BuildMask(member.nick, member.user, member.host, MaskOptionsOf(c.world.Preferences()));
}

void Ban(TCommandContext& c) {
  TUnit* unit = c.Unit();
  TChannel* channel = c.Target();
  if (!unit || !channel || !unit->IsLoggedIn()) return;
  std::vector<std::string> masks;
  // Nicks no longer in the channel are skipped. All masks go out in one mass mode with 'b', in the
  // fourth argument.
  for (const std::string& nick : c.nicks)
    if (const TMember* member = channel->Members().FindMember(nick)) masks.push_back(MaskOf(c, *member));
  if (!masks.empty()) unit->SendMassMode(channel->Name(), 'b', {}, masks);
}

// The queries of the CTCP submenu. PING carries the loop's tick, which the
// reply's handler measures the lag against.
template <const char* kQuery>
void CtcpQuery(TCommandContext& c) {
  std::string text = kQuery;
  // Only PING is rewritten to carry the current loop time in milliseconds; the other queries are
  // sent as their bare names.
  if (text == "PING") text = CtcpPingQueryText(c.world.Loop().NowMs());
  ForEachNick(c, [&](TUnit& unit, const std::string& nick) { unit.SendCtcpQuery(nick, text); });
}

// These are named arrays so they can be template arguments.
constexpr char kPing[] = "PING";
constexpr char kTime[] = "TIME";
constexpr char kVersion[] = "VERSION";
constexpr char kUserInfo[] = "USERINFO";
constexpr char kClientInfo[] = "CLIENTINFO";

void SendFiles(TCommandContext& c) {
  if (c.nicks.empty()) return;
  std::vector<std::string> paths =
      c.asker.ChooseFiles(c.nicks.front() + Sjis(" に送信するファイルを選択"), Sjis("すべてのファイル (*)"));
  // The chooser is modal: the unit may have gone or logged out meanwhile.
  TUnit* unit = c.Unit();
  if (!unit || !unit->IsLoggedIn()) return;
  // Every file is offered to every nick: 2 nicks and 3 files make 6 offers. An empty choice offers
  // nothing.
  for (const std::string& nick : c.nicks)
    for (const std::string& path : paths) c.app.Dcc().OfferFile(*unit, nick, std::filesystem::path(path));
}

void OfferChat(TCommandContext& c) {
  TUnit* unit = c.Unit();
  if (!unit) return;
  // Unlike the other DCC item, this does not check that the unit is logged in before offering.
  for (const std::string& nick : c.nicks) c.app.Dcc().OfferChat(*unit, nick);
}

void CopyAddress(TCommandContext& c) {
  TChannel* channel = c.Target();
  const TMember* member = channel && !c.nicks.empty() ? channel->Members().FindMember(c.nicks.front()) : nullptr;
  // Copies the first member in the form nick!user@host; nothing is copied when that member is
  // gone.
  if (member) c.world.Clipboard().PutOnClipboard(member->nick + "!" + member->user + "@" + member->host);
}

// The first member's mask, as the user edits it; nothing when he cancels
// or the member is gone.
std::optional<std::string> AskMask(TCommandContext& c) {
  TChannel* channel = c.Target();
  const TMember* member = channel && !c.nicks.empty() ? channel->Members().FindMember(c.nicks.front()) : nullptr;
  if (!member) return std::nullopt;
  // The default text is the member's mask, and the user edits it before it is stored.
  return c.AskText(Sjis("マスクを登録 - ") + c.nicks.front(), "マスクを入力してください", MaskOf(c, *member));
}

void RegisterAutoOp(TCommandContext& c) {
  if (std::optional<std::string> mask = AskMask(c)) {
    // The mask is appended without checking for duplicates, then the tree is saved so the list
    // persists.
    c.world.auto_op_masks.push_back(*mask);
    c.world.SaveTree();
  }
}

void RegisterIgnore(TCommandContext& c) {
  if (std::optional<std::string> mask = AskMask(c)) {
    // Saved the same way as the auto-op list, into the world's ignore masks.
    c.world.ignore_masks.push_back(*mask);
    c.world.SaveTree();
  }
}

void RegisterSelf(TCommandContext& c) {
  if (std::optional<std::string> mask = AskMask(c)) {
    // Self masks live in the preferences, so the application is notified instead of saving the
    // tree.
    c.app.Preferences().self_masks.push_back(*mask);
    c.app.PreferencesChanged();
  }
}

// The group items show the group's name.
template <int kGroup>
TCommandState GroupState(const TCommandContext& c) {
  TCommandState state = MembersChosen(c);
  // The item text is the group's name plus a suffix whose access letter is 'A' + kGroup: group 0
  // gets A and group 4 gets E.
  state.text = c.world.Preferences().groups[kGroup].name +
               StringPrintf(Sjis("に登録(&%c)...").c_str(), static_cast<char>('A' + kGroup));
  return state;
}

template <int kGroup>
void RegisterInGroup(TCommandContext& c) {
  if (std::optional<std::string> mask = AskMask(c)) {
    // The mask goes into the preferences' group at the same index that GroupState names.
    c.app.Preferences().groups[kGroup].masks.push_back(*mask);
    c.app.PreferencesChanged();
  }
}

// Every entry sets by_name false, so these run only from the member menu. Entries with a submenu
// menu value are nested under kMember through ParentMenu.
constexpr TCommand kCommands[] = {
    {.name = "memberwhois", .text = "ユーザ情報(&W)...", .menu = M::kMember, .by_name = false,
     .state = NicksChosen, .run = Whois},
    {.name = "membertalk", .text = "トーク(&T)", .menu = M::kMember, .by_name = false, .state = TalkChosen,
     .run = Talk},
    {.name = "memberinvite", .text = "招待(&I)...", .menu = M::kMember, .by_name = false, .state = NicksChosen,
     .run = Invite},
    {.name = "memberop", .text = "+o オペレータ権限を与える(&O)", .menu = M::kMember, .separator_before = true,
     .by_name = false, .state = MembersChosen, .run = ChangeMode<'o', true>},
    {.name = "memberdeop", .text = "-o オペレータ権限を奪う(&D)", .menu = M::kMember, .by_name = false,
     .state = MembersChosen, .run = ChangeMode<'o', false>},
    {.name = "memberkick", .text = "追い出す(&K)...", .menu = M::kMemberOperator, .by_name = false,
     .state = MembersChosen, .run = Kick},
    {.name = "memberban", .text = "バンリストに追加(&B)...", .menu = M::kMemberOperator, .by_name = false,
     .state = MembersChosen, .run = Ban},
    {.name = "membervoice", .text = "+v 発言権を与える(&V)", .menu = M::kMemberOperator, .by_name = false,
     .state = MembersChosen, .run = ChangeMode<'v', true>},
    {.name = "memberdevoice", .text = "-v 発言権を奪う(&Q)", .menu = M::kMemberOperator, .by_name = false,
     .state = MembersChosen, .run = ChangeMode<'v', false>},
    {.name = "memberping", .text = "ラグ計測 Ping(&P)", .menu = M::kMemberCtcp, .by_name = false,
     .state = NicksChosen, .run = CtcpQuery<kPing>},
    {.name = "membertime", .text = "マシン時計 Time(&T)", .menu = M::kMemberCtcp, .by_name = false,
     .state = NicksChosen, .run = CtcpQuery<kTime>},
    {.name = "memberversion", .text = "ソフトの種類 Version(&V)", .menu = M::kMemberCtcp, .by_name = false,
     .state = NicksChosen, .run = CtcpQuery<kVersion>},
    {.name = "memberuserinfo", .text = "ユーザ情報 Userinfo(&U)", .menu = M::kMemberCtcp, .by_name = false,
     .state = NicksChosen, .run = CtcpQuery<kUserInfo>},
    {.name = "memberclientinfo", .text = "対応CTCP Clientinfo(&C)", .menu = M::kMemberCtcp, .by_name = false,
     .state = NicksChosen, .run = CtcpQuery<kClientInfo>},
    {.name = "memberdccsend", .text = "ファイル送信(&S)...", .menu = M::kMemberDcc, .by_name = false,
     .state = NicksChosen, .run = SendFiles},
    {.name = "memberdccchat", .text = "チャット(&C)", .menu = M::kMemberDcc, .by_name = false,
     .state = NicksChosen, .run = OfferChat},
    {.name = "memberaddress", .text = "アドレスをコピー(&A)", .menu = M::kMember, .by_name = false,
     .state = MembersChosen, .run = CopyAddress},
    {.name = "memberautoop", .text = "自動オペレータに登録(&O)...", .menu = M::kMemberRegister, .by_name = false,
     .state = MembersChosen, .run = RegisterAutoOp},
    {.name = "membergroup1", .text = "ユーザグループ1に登録(&A)...", .menu = M::kMemberRegister, .by_name = false,
     .state = GroupState<0>, .run = RegisterInGroup<0>},
    {.name = "membergroup2", .text = "ユーザグループ2に登録(&B)...", .menu = M::kMemberRegister, .by_name = false,
     .state = GroupState<1>, .run = RegisterInGroup<1>},
    {.name = "membergroup3", .text = "ユーザグループ3に登録(&C)...", .menu = M::kMemberRegister, .by_name = false,
     .state = GroupState<2>, .run = RegisterInGroup<2>},
    {.name = "membergroup4", .text = "ユーザグループ4に登録(&D)...", .menu = M::kMemberRegister, .by_name = false,
     .state = GroupState<3>, .run = RegisterInGroup<3>},
    {.name = "membergroup5", .text = "ユーザグループ5に登録(&E)...", .menu = M::kMemberRegister, .by_name = false,
     .state = GroupState<4>, .run = RegisterInGroup<4>},
    {.name = "memberself", .text = "自分に登録(&S)...", .menu = M::kMemberRegister, .by_name = false,
     .state = MembersChosen, .run = RegisterSelf},
    {.name = "memberignore", .text = "無視リストに登録(&G)...", .menu = M::kMemberRegister, .by_name = false,
     .state = MembersChosen, .run = RegisterIgnore},
};

}  // namespace

// Returns a span over the static table; it stays valid for the program's lifetime.
std::span<const TCommand> MemberCommands() { return kCommands; }

}  // namespace zeph
