/*
 * Keeps the state of one conversation target (a channel, a talk or a DCC chat) as a tree node: the
 * settings of its server-tree entry, what the server last told about it, and its members. Nearly
 * every mutator stores its value and then calls Changed, which passes the node to the world's
 * NodeChanged. UpdateMember does not announce; the caller learns from its result. Wire-name
 * changes are reported to the unit through TargetNamesChanged instead. Activate resets the record
 * of a join, Deactivate drops members and queued auto-ops, and ToConfig and ApplyConfig carry the
 * settings to and from a TChannelConfig.
 */
#include "engine/channel.h"

#include "engine/channel_name.h"
#include "engine/unit.h"
#include "engine/world.h"

namespace zeph {
namespace {

// A "!" channel's server name carries an id only our JOIN tells; «%x» is
// «#x:*.jp» on the server.
std::string InitialWireName(const std::string& name) {
  // A "!" channel starts with an empty wire name until our JOIN sets it.
  if (IsSafeChannel(name)) return std::string();
  return ExpandShortName(name);
}

TLogFileKind LogFileKindOf(TTargetKind kind) {
  switch (kind) {
    case TTargetKind::Talk: return TLogFileKind::Talk;
    case TTargetKind::DccChat: return TLogFileKind::DccChat;
    // The default case covers only TTargetKind::Channel.
    default: return TLogFileKind::Channel;
  }
}

}  // namespace

TChannel::TChannel(TUnit& unit, const TChannelConfig& config, TTargetKind kind)
    : TTreeNode(unit.World().LineBuilder(), unit.World().LogFiles(), LogFileKindOf(kind),
                TNodeSwitches{config.update, config.console, config.keyword}),
      name_(config.name),
      key_(config.password),
      mode_setting_(config.mode),
      topic_setting_(config.topic),
      auto_join_(config.auto_join),
      auto_op_masks_(config.auto_op_masks),
      unit_(unit),
      kind_(kind),
      wire_name_(kind == TTargetKind::Channel ? InitialWireName(config.name) : config.name),
      members_(&unit) {
  // The log file is named after unit and target now; SetPartner later moves the target name to the
  // partner's nick.
  LogFile().SetUnitName(unit.Name());
  LogFile().SetTargetName(name_);
}

void TChannel::Changed() { unit_.World().NodeChanged(unit_, this); }

void TChannel::Activate() {
  // Mode, topic, operator status and both completion flags start afresh; the member list is not
  // touched here.
  mode_ = TChannelMode();
  topic_.clear();
  op_ = false;
  names_complete_ = false;
  who_complete_ = false;
  joined_ = true;
  Changed();
}

void TChannel::Reopen() {
  // Unlike Activate, this keeps mode, topic and members and only marks the target joined again.
  joined_ = true;
  Changed();
}

void TChannel::SetMode(TChannelMode mode) {
  mode_ = std::move(mode);
  Changed();
}

void TChannel::ApplyMode(const std::string& modes) {
  mode_.Apply(modes);
  Changed();
}

void TChannel::SetTopic(std::string topic) {
  topic_ = std::move(topic);
  Changed();
}

void TChannel::SetOperator(bool op) {
  op_ = op;
  Changed();
}

void TChannel::SetNamesComplete() {
  names_complete_ = true;
  Changed();
}

void TChannel::SetWhoComplete() {
  who_complete_ = true;
  Changed();
}

void TChannel::ExpectWho() {
  // The members stay, unlike in ResetMembers; only completeness is withdrawn.
  who_complete_ = false;
  Changed();
}

void TChannel::ResetMembers() {
  members_.ClearMembers();
  who_complete_ = false;
  Changed();
}

void TChannel::SetPartner(std::string nick) {
  partner_ = std::move(nick);
  LogFile().SetTargetName(partner_);
  Changed();
}

void TChannel::AddMember(const TMember& member, bool merge) {
  members_.AddMember(member, merge);
  Changed();
}

bool TChannel::UpdateMember(std::string_view nick, std::string_view user, std::string_view host) {
  // Not announced through Changed; the return value tells the caller whether anything changed.
  return members_.UpdateMember(nick, user, host);
}

void TChannel::RemoveMember(std::string_view nick) {
  members_.RemoveMember(nick);
  Changed();
}

void TChannel::RenameMember(std::string_view old_nick, std::string_view new_nick) {
  members_.RenameMember(old_nick, new_nick);
  Changed();
}

void TChannel::SetMemberMode(std::string_view nick, char letter, bool value) {
  members_.SetMemberMode(nick, letter, value);
  Changed();
}

void TChannel::SetWireName(std::string wire_name) {
  wire_name_ = std::move(wire_name);
  // The unit hears of the new wire name directly; this method does not call Changed.
  unit_.TargetNamesChanged(*this);
}

void TChannel::Rename(const std::string& new_name) {
  name_ = new_name;
  // Both the shown name and the wire name become new_name; the unit is told before the node
  // announces.
  SetWireName(new_name);
  Changed();
}

void TChannel::Deactivate() {
  // The id-carrying wire name of a "!" channel lasts only for this join; the next JOIN tells it
  // again.
  if (IsSafeChannel(name_)) SetWireName(std::string());
  joined_ = false;
  // Pending nicks and the batch delay are discarded together.
  auto_op_ = TAutoOpQueue();
  members_.ClearMembers();
  Changed();
}

void TChannel::ApplyConfig(const TChannelConfig& config) {
  key_ = config.password;
  mode_setting_ = config.mode;
  topic_setting_ = config.topic;
  auto_join_ = config.auto_join;
  auto_op_masks_ = config.auto_op_masks;
  // Any entry edited in its properties is kept in tree.ini, even one a server made us join.
  stored_in_tree_ = true;
  SetUpdateSwitch(config.update);
  SetConsoleSwitch(config.console);
  SetKeywordSwitch(config.keyword);
  Changed();
}

TChannelConfig TChannel::ToConfig() const {
  // Only settings go into the config; mode, topic, members and partner are runtime state.
  TChannelConfig config;
  config.name = name_;
  config.password = key_;
  config.mode = mode_setting_;
  config.topic = topic_setting_;
  config.auto_join = auto_join_;
  config.update = UpdateSwitch();
  config.console = ConsoleSwitch();
  config.keyword = KeywordSwitch();
  config.auto_op_masks = auto_op_masks_;
  return config;
}

}  // namespace zeph
