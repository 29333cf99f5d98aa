// The unit's targets: channels, talks and DCC chats, and how names find them.
#include <algorithm>

#include "settings/preferences.h"
#include "engine/channel_name.h"
#include "engine/unit.h"
#include "engine/world.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"

namespace zeph {

const std::vector<std::string>& TUnit::SelfMasks() const { return Prefs().self_masks; }

const std::array<TUserGroup, kUserGroupCount>& TUnit::UserGroups() const { return Prefs().groups; }

TChannel* TUnit::FindChannel(std::string_view name) const {
  // Lookup uses the unit's current wire encoding. When several targets share the name, the first
  // is taken.
  const TTargetIndex::TTargets& found = target_index_.Named(Wire(), name);
  return found.empty() ? nullptr : found.front();
}

TChannel* TUnit::FindByWireName(std::string_view name) const {
  TWireEncoding wire = Wire();
  // A name starting with '!' is matched with its safe-channel id removed, and only a target whose
  // own name is a safe channel counts.
  if (!name.empty() && name.front() == '!') {
    for (TChannel* target : target_index_.Named(wire, StripSafeId(name))) {
      if (IsSafeChannel(target->Name())) return target;
    }
    return nullptr;
  }
  const TTargetIndex::TTargets& found = target_index_.WithWireName(wire, name);
  return found.empty() ? nullptr : found.front();
}

TChannel* TUnit::FindTarget(std::string_view name) const {
  // A '!' name is tried first as given, then in its wire form. A '%' name is first expanded to its
  // full form. A name that has a short form is looked up by wire name, and any other name by plain
  // name.
  if (!name.empty() && name.front() == '!') {
    TChannel* found = FindChannel(name);
    return found ? found : FindByWireName(name);
  }
  if (!name.empty() && name.front() == '%') return FindByWireName(ExpandShortName(name));
  if (HasShortForm(name)) return FindByWireName(name);
  return FindChannel(name);
}

TChannel* TUnit::FindById(TNodeId id) const { return target_index_.ById(id); }

TChannel& TUnit::CreateTarget(const TChannelConfig& config, TTargetKind kind) {
  // The unit owns the target through channels_, and the returned reference lives until CloseTarget
  // erases it.
  channels_.push_back(std::make_unique<TChannel>(*this, config, kind));
  TChannel& target = *channels_.back();
  target_index_.Add(Wire(), target);
  target.SetMemberSortMethod(static_cast<TMemberSortMethod>(Prefs().MemberSortMethod));
  target.Log().SetMaxLines(Prefs().ChannelLogMaxLines);
  // The targets of the tree entry are announced with the unit itself.
  if (built_) world_.NodeAdded(*this, &target);
  return target;
}

TChannel* TUnit::AddChannel(const TChannelConfig& config) {
  // A duplicate name gives null and leaves the existing target unchanged.
  if (FindChannel(config.name)) return nullptr;
  return &CreateTarget(config, TTargetKind::Channel);
}

TChannel* TUnit::OpenTalk(const std::string& nick, const std::string& user, const std::string& host) {
  // Any target already under this name is returned as it is, even one that is not a talk.
  if (TChannel* found = FindChannel(nick)) return found;
  TChannelConfig config = NewChannelConfig(nick, true);
  config.update = Prefs().TalkUpdate;
  config.console = Prefs().TalkAllLog;
  config.keyword = Prefs().TalkKeyword;
  TChannel& talk = CreateTarget(config, TTargetKind::Talk);
  PrintSystem(Sjis("トークを開始します"), &talk);
  talk.Activate();
  // The partner is added first, then the unit's own current nick.
  talk.AddMember(TMember{nick, user, host}, false);
  talk.AddMember(TMember{current_nick_}, false);
  return &talk;
}

TChannel* TUnit::OpenPeerTalk(const std::string& nick, const std::string& user, const std::string& host) {
  // The limit only refuses new partners; a partner whose talk already exists still gets it. The
  // notice is printed once, and again only after the count has dropped below the limit.
  if (peer_talks_ >= kMaxPeerTalks && !FindChannel(nick)) {
    if (!peer_talk_limit_told_) {
      PrintSystem(StringPrintf(Sjis("トークが%d個に達したため、新しい相手からのメッセージはここに表示します"),
                               kMaxPeerTalks));
      peer_talk_limit_told_ = true;
    }
    return nullptr;
  }
  TChannel* talk = OpenTalk(nick, user, host);
  // The count goes up only for a talk not yet marked, so reopening an existing talk is not counted
  // twice.
  if (talk && !talk->OpenedByPeer() && talk->IsTalk()) {
    talk->SetOpenedByPeer();
    ++peer_talks_;
  }
  return talk;
}

TChannel* TUnit::OpenDccChat(const std::string& nick, const std::string& user, const std::string& host) {
  std::string name = "=" + nick;
  // If "=bob" is taken, the next tries are "=bob0", then "=bob1", and so on until a name is free.
  for (int n = 0; FindChannel(name); ++n) name = "=" + nick + std::to_string(n);
  TChannelConfig config = NewChannelConfig(name, false);
  config.update = Prefs().DCCChatUpdate;
  config.console = Prefs().DCCChatAllLog;
  config.keyword = Prefs().DCCChatKeyword;
  TChannel& chat = CreateTarget(config, TTargetKind::DccChat);
  // Open from the start, so that the partner's nick changes follow it.
  chat.Activate();
  chat.SetPartner(nick);
  chat.AddMember(TMember{nick, user, host}, false);
  return &chat;
}

TChannel& TUnit::AdoptJoinedChannel(const std::string& wire_name, const std::string& display) {
  TChannel& target = CreateTarget(NewChannelConfig(display, false), TTargetKind::Channel);
  // A name the tree file would hold in bytes other than the server's is
  // not stored either: joining it again would reach another channel.
  bool same_bytes = foreign_names_.Find(wire_name) == nullptr;
  // Both conditions are needed: the wire name must not be among the foreign names, and the display
  // name must be one channel name with a typed prefix. Only then is the tree saved.
  target.SetStoredInTree(same_bytes && IsSingleChannelName(display, kTypedChannelPrefixes));
  if (target.StoredInTree()) world_.RequestSaveTree();
  return target;
}

bool TUnit::MoveTarget(const TChannel& target, int step) {
  return MoveOneStep(channels_, &target, step);
}

void TUnit::CloseTarget(TChannel& target) {
  // The tree is told first, while the target still exists.
  world_.Tree().NodeRemoved(*this, &target);
  if (target.IsTalk()) PrintSystem(Sjis("トークを終了しました"), &target);
  if (target.IsDccChat()) world_.Dcc().ChatClosing(*this, target);
  // PART is sent only for a joined channel, with the part message's variables expanded.
  if (target.IsChannel() && target.IsJoined()) SendPart(target.WireName(), ExpandVariables(config_.part_message));
  target_index_.Remove(target);
  // The count drops only for talks opened by a peer. Once it is under the limit, the limit notice
  // may be printed again.
  if (target.OpenedByPeer() && --peer_talks_ < kMaxPeerTalks) peer_talk_limit_told_ = false;
  for (auto it = channels_.begin(); it != channels_.end(); ++it) {
    if (it->get() == &target) {
      // Erasing destroys the target, so no reference to it may be used after this.
      channels_.erase(it);
      return;
    }
  }
}

// Must follow any rename, or lookups keep finding the target under its old names.
void TUnit::TargetNamesChanged(TChannel& target) { target_index_.Rekey(Wire(), target); }

void TUnit::ReorderTargets(const std::vector<TNodeId>& ids) {
  auto rank = [&ids](const std::unique_ptr<TChannel>& target) {
    // A target whose id is not in ids ranks ids.size(), after every listed one. For example, with
    // ids {7, 3}, target 7 ranks 0, target 3 ranks 1, and the rest rank 2 and keep their order.
    return static_cast<size_t>(std::find(ids.begin(), ids.end(), target->Id()) - ids.begin());
  };
  std::stable_sort(channels_.begin(), channels_.end(),
                   [&rank](const auto& a, const auto& b) { return rank(a) < rank(b); });
}

}  // namespace zeph

namespace zeph {

void TUnit::SetMemberFacts(std::string_view nick, const TMemberFacts& facts) {
  // Passes the facts to every target; each target decides whether the nick is among its members.
  for (const auto& target : channels_) target->SetMemberFacts(nick, facts);
}

void TUnit::ChangeMemberAddress(const std::string& nick, const std::string& user, const std::string& host) {
  for (size_t i = 0; i < channels_.size(); ++i) {
    TChannel& target = *channels_[i];
    // Auto-op is checked only in channels where UpdateMember reported a change, and never in talks
    // or DCC chats.
    if (target.UpdateMember(nick, user, host) && target.IsChannel()) CheckAutoOp(target, nick, user, host);
  }
  // The unit's own address is noted once, after every target is updated.
  if (IsOwnNick(nick)) NoteOwnAddress(user, host);
}

}  // namespace zeph
