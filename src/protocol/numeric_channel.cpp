// Replies about channels: modes, topics, the member lists that NAMES and
// WHO fill, what a channel we create gets, LIST and the mask lists.
#include "settings/preferences.h"
#include "engine/channel_name.h"
#include "engine/irc_message.h"
#include "engine/irc_text.h"
#include "engine/unit.h"
#include "engine/world.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"
#include "protocol/numeric_replies.h"
#include "protocol/numeric_text.h"

namespace zeph {
namespace {

enum TWhoTiming { kWhoAtOnce = 0, kWhoNever = 3 };

// The name the server knows the channel by, for what we send about it.
const std::string& ServerName(const TChannel& channel) {
  return channel.WireName().empty() ? channel.Name() : channel.WireName();
}

bool Contains(const std::string& text, char c) { return text.find(c) != std::string::npos; }

}  // namespace

// --- Modes and topics -------------------------------------------------------------------

void TNumericReplies::OnChannelMode(TUnit& unit, const TIrcMessage& m) {
  const std::string& name = m.Param(1);
  std::string modes = TrimRight(m.JoinParams(2));
  if (modes == "+") return;
  TChannel* channel = JoinedChannel(unit, name);
  if (channel) {
    TChannelMode mode;
    mode.Apply(modes);
    channel->SetMode(mode);
  }
  PrintAbout(unit, channel, name, TMessageKind::ModeReply, world_.Formats().FormatModeReply(name, modes));
}

void TNumericReplies::OnCreationTime(TUnit& unit, const TIrcMessage& m) {
  const std::string& name = m.Param(1);
  PrintAbout(unit, JoinedChannel(unit, name), name, TMessageKind::Reply,
             StringPrintf("*created at %s", FormatReplyTime(m.Param(2)).c_str()));
}

void TNumericReplies::OnTopic(TUnit& unit, const TIrcMessage& m, bool has_topic) {
  const std::string& name = m.Param(1);
  std::string topic = has_topic ? m.Param(2) : std::string();
  TChannel* channel = JoinedChannel(unit, name);
  if (channel) {
    channel->SetTopic(topic);
  }
  PrintAbout(unit, channel, name, TMessageKind::TopicReply, world_.Formats().FormatTopicReply(name, topic));
}

void TNumericReplies::OnTopicSetter(TUnit& unit, const TIrcMessage& m) {
  const std::string& name = m.Param(1);
  PrintAbout(unit, JoinedChannel(unit, name), name, TMessageKind::Reply,
             StringPrintf("*%s set the topic at %s", m.Param(2).c_str(), FormatReplyTime(m.Param(3)).c_str()));
}

// --- WHO ------------------------------------------------------------------------------------

// Whether a WHO reply about the channel answers our request for its
// member details. With labels the reply says so itself; without, the
// first answer after the join is taken for ours.
bool TNumericReplies::AnswersMemberDetails(TUnit& unit, const TChannel& channel) const {
  if (channel.Mode().a) return false;  // an anonymous channel's answers tell nothing of the members
  if (unit.TiesReplies()) return unit.Event().request == TLabeledRequest::MemberDetails;
  return !channel.WhoComplete();
}

// A member who left in the meantime is not brought back.
void TNumericReplies::FillMemberDetails(TChannel& channel, const TWhoFields& who) {
  const TMember* known = channel.Members().FindMember(who.nick);
  if (!known) return;
  TMember member = *known;
  member.nick = who.nick;
  member.user = who.user;
  member.host = who.host;
  member.info1 = who.server;
  member.info2 = who.realname;
  member.is_operator = Contains(who.flags, '@');
  member.has_voice = Contains(who.flags, '+');
  member.away = Contains(who.flags, 'G');
  if (who.account) member.account = *who.account;
  channel.AddMember(member, true);
}

void TNumericReplies::OnWhoReply(TUnit& unit, const TIrcMessage& m) {
  std::string realname = m.Param(7);
  std::string hops = NextToken(realname);
  TWhoFields who{m.Param(1), m.Param(2), m.Param(3), m.Param(4), m.Param(5), m.Param(6), realname, std::nullopt};
  TChannel* channel = JoinedChannel(unit, who.channel);
  if (channel && AnswersMemberDetails(unit, *channel)) {
    FillMemberDetails(*channel, who);
    return;
  }
  PrintReply(unit, StringPrintf("*who %s : %s (%s@%s) %s [%s] %s hop=%s", who.channel.c_str(), who.nick.c_str(),
                                who.user.c_str(), who.host.c_str(), realname.c_str(), who.flags.c_str(),
                                who.server.c_str(), hops.c_str()));
}

// A WHOX reply: with our token, the fields we asked for in their order
// (token, channel, user, host, server, nick, flags, account, real name);
// an account "0" is nobody's.
void TNumericReplies::OnWhoxReply(TUnit& unit, const TIrcMessage& m) {
  TChannel* channel = JoinedChannel(unit, m.Param(2));
  if (m.Param(1) != TUnit::kMemberWhoToken || m.ParamCount() < 10 || !channel || channel->Mode().a) {
    OnUnknownReply(unit, m);
    return;
  }
  const std::string& account = m.Param(8);
  FillMemberDetails(*channel, TWhoFields{m.Param(2), m.Param(3), m.Param(4), m.Param(5), m.Param(6), m.Param(7),
                                         m.Param(9), account == "0" ? std::string() : account});
}

// Only the answer to our request fills the member list; the end of every
// one is shown.
void TNumericReplies::OnEndOfWho(TUnit& unit, const TIrcMessage& m) {
  TChannel* channel = JoinedChannel(unit, m.Param(1));
  if (channel == nullptr) return;
  bool ours = !unit.TiesReplies() || unit.Event().request == TLabeledRequest::MemberDetails;
  if (!channel->WhoComplete() && ours) {
    channel->SetWhoComplete();
    if (world_.Preferences().EnableAutoOpOnBeingOperator && channel->IsOperator()) unit.AutoOpPass(*channel);
  }
  unit.PrintSystem(Sjis("メンバ情報を取得しました"), channel);
}

// --- NAMES ----------------------------------------------------------------------------------

void TNumericReplies::OnNames(TUnit& unit, const TIrcMessage& m) {
  const std::string& name = m.Param(2);
  std::string names = TrimRight(m.Param(3));
  TChannel* channel = JoinedChannel(unit, name);
  if (channel && !channel->NamesComplete()) {
    for (const std::string& word : SplitWords(names)) {
      TNamesEntry entry = ParseNamesEntry(word);
      if (entry.nick.empty()) continue;
      // What we knew of the member (his address from a JOIN) stays; the
      // status is the server's.
      const TMember* known = channel->Members().FindMember(entry.nick);
      TMember member = known ? *known : TMember{entry.nick};
      member.nick = entry.nick;
      if (!entry.user.empty()) member.user = entry.user;
      if (!entry.host.empty()) member.host = entry.host;
      member.is_operator = entry.op;
      member.has_voice = entry.voice;
      channel->AddMember(member, true);
      if (entry.nick == unit.Nick()) channel->SetOperator(entry.op);
    }
  }
  PrintAbout(unit, channel, name, TMessageKind::NamesReply, world_.Formats().FormatNamesReply(name, names));
}

void TNumericReplies::OnEndOfNames(TUnit& unit, const TIrcMessage& m) {
  TChannel* channel = JoinedChannel(unit, m.Param(1));
  if (channel == nullptr || channel->NamesComplete()) return;
  channel->SetNamesComplete();
  const std::string wire = ServerName(*channel);
  ApplyCreationSettings(unit, *channel, wire);
  RequestMemberDetails(unit, *channel, wire);
}

void TNumericReplies::ApplyCreationSettings(TUnit& unit, TChannel& channel, const std::string& wire) {
  bool alone = channel.Members().MemberCount() <= 1;
  // "+" channels have no modes and no topic to set.
  bool settable = IsChannelName(wire, kJoinChannelPrefixes);
  if (!alone || !channel.IsOperator()) {
    unit.SendMode(wire, std::string());
  } else if (settable && !channel.ModeSetting().empty()) {
    unit.SendMode(wire, channel.ModeSetting());
  }
  if (alone && settable && !channel.TopicSetting().empty()) {
    const std::string& topic = channel.TopicSetting();
    unit.SendTopic(wire, unit.ExpandVariables(topic));
  }
}

void TNumericReplies::RequestMemberDetails(TUnit& unit, TChannel& channel, const std::string& wire) {
  int count = channel.Members().MemberCount();
  if (count < 2) {
    channel.SetWhoComplete();
    return;
  }
  int timing = world_.Preferences().WhoTiming;
  if (timing == kWhoAtOnce) {
    unit.RequestMemberDetails(wire);
  } else if (timing != kWhoNever) {
    unit.WhoQueue().Add(wire, count);
  }
}

// --- LIST --------------------------------------------------------------------------------------

void TNumericReplies::OnListEntry(TUnit& unit, const TIrcMessage& m) {
  TChannelListModel* list = windows_.ChannelList(unit);
  if (!unit.Replies().InList()) {
    unit.Replies().BeginList();
    if (list) list->Clear();
  }
  const std::string& name = m.Param(1);
  const std::string& users = m.Param(2);
  const std::string& topic = m.Param(3);
  if (list) {
    list->AddRow(TChannelListRow{name, ParseCount(users), topic});
  } else {
    PrintReply(unit, StringPrintf("*list %s (%s) : %s", name.c_str(), users.c_str(), topic.c_str()));
  }
}

void TNumericReplies::OnEndOfList(TUnit& unit) {
  unit.Replies().EndList();
  if (TChannelListModel* list = windows_.ChannelList(unit)) list->Sort();
}

// --- Ban, exception, invitation and reop lists -----------------------------------------------

void TNumericReplies::OnMaskEntry(TUnit& unit, const TIrcMessage& m, TMaskListKind kind) {
  TChannel* channel = JoinedChannel(unit, m.Param(1));
  TMaskListModel* list = channel ? windows_.FindMaskList(unit, *channel, kind) : nullptr;
  if (list) {
    list->Add(m.Param(2));
  } else {
    PrintReply(unit, m.JoinParams(1));
  }
}

void TNumericReplies::OnEndOfMasks(TUnit& unit, const TIrcMessage& m, TMaskListKind kind) {
  TChannel* channel = JoinedChannel(unit, m.Param(1));
  if (channel == nullptr || windows_.FindMaskList(unit, *channel, kind) == nullptr) PrintReply(unit, m.JoinParams(1));
}

}  // namespace zeph
