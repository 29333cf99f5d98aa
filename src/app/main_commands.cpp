/*
 * Commands the main window runs on the world, holding nodes by id instead of pointer.
 * TSelectionIds records a unit id and a target id; UnitOf and TargetOf resolve them again and give
 * null once a node is gone. Dialog results reach the world through ApplyServerProperty,
 * ApplyChannelProperty and StoreMasks, which change configuration and then save the tree. The
 * other helpers open talks, copy a server entry, delete targets and send modes or actions to the
 * selection.
 */
#include "app/main_commands.h"

#include <algorithm>

#include "platform/string_printf.h"
#include "protocol/command_line.h"

namespace zeph {

TSelectionIds SelectedIds(const TWorld& world) {
  TSelectionIds ids;
  if (TUnit* unit = world.SelectedUnit()) ids.unit = unit->Id();
  if (TChannel* target = world.SelectedTarget()) ids.target = target->Id();
  return ids;
}

TUnit* UnitOf(const TWorld& world, TSelectionIds ids) { return world.FindUnitById(ids.unit); }

TChannel* TargetOf(const TWorld& world, TSelectionIds ids) {
  TUnit* unit = UnitOf(world, ids);
  // kNoNode as the target means the unit's own node, so no target is looked up.
  return unit && ids.target != kNoNode ? unit->FindById(ids.target) : nullptr;
}

// The id is tried first as a unit, then as a target of that unit; the first unit in tree order
// that holds it wins.
std::optional<TSelectionIds> IdsOfNode(const TWorld& world, TNodeId node) {
  for (const auto& unit : world.Units()) {
    if (unit->Id() == node) return TSelectionIds{node, kNoNode};
    if (unit->FindById(node)) return TSelectionIds{unit->Id(), node};
  }
  return std::nullopt;
}

std::string AwayTextOf(TUnit& unit) {
  // A current away message wins; otherwise the configured one is expanded for the unit.
  if (!unit.AwayMessage().empty()) return unit.AwayMessage();
  return unit.ExpandVariables(unit.Config().away_message);
}

bool RememberNick(std::vector<std::string>& list, const std::string& nick) {
  // The newest nick goes first. An empty or already listed nick leaves the list as it is and
  // returns false.
  if (nick.empty() || std::find(list.begin(), list.end(), nick) != list.end()) return false;
  list.insert(list.begin(), nick);
  return true;
}

void OpenTalk(TWorld& world, TUnit& unit, const std::string& nick) {
  TChannel* talk = unit.FindChannel(nick);
  // CreateTarget can return null, and then nothing is selected.
  if (!talk) talk = world.CreateTarget(unit, NewChannelConfig(nick, false), TTargetKind::Talk, true);
  if (talk) world.Select(&unit, talk);
}

TUnit* CopyServerEntry(TWorld& world, TUnit& unit) {
  TServerConfig copy = unit.Config();
  std::string base = copy.name;
  // The copy's name counts up from " (2)" past every name already in use.
  for (int n = 2; world.FindUnit(copy.name); ++n) copy.name = StringPrintf("%s (%d)", base.c_str(), n);
  // Only channel targets are copied, with their current settings taken by ToConfig; talks are left
  // out.
  copy.channels.clear();
  for (const auto& target : unit.Channels())
    if (target->IsChannel()) copy.channels.push_back(target->ToConfig());
  TUnit* added = world.AddUnit(std::move(copy));
  world.SaveTree();
  return added;
}

void DeleteTarget(TWorld& world, TUnit& unit, TChannel& target) {
  world.CloseTarget(unit, target);
  world.SaveTree();
}

void SendModeChange(TWorld& world, TSelectionIds ids, const TChannelMode& shown, const TChannelMode& edited) {
  TUnit* unit = UnitOf(world, ids);
  TChannel* channel = TargetOf(world, ids);
  // Modes are sent only to a joined channel of a logged-in unit; otherwise the call does nothing.
  if (!unit || !channel || !unit->IsLoggedIn() || !channel->IsChannel() || !channel->IsJoined()) return;
  TModeChange change = shown.Diff(edited);
  // Diff yields two mode strings. An empty first one means nothing changed, and the second is sent
  // only after the first.
  if (change.first.empty()) return;
  unit->SendMode(channel->WireName(), change.first);
  if (!change.second.empty()) unit->SendMode(channel->WireName(), change.second);
}

void SendActionTo(TWorld& world, TSelectionIds ids, const std::string& text) {
  TUnit* unit = UnitOf(world, ids);
  TChannel* target = TargetOf(world, ids);
  if (unit && target) SubmitInput(*unit, target, text, false, true, false);
}

namespace {

// The sheet's boxes are the unit's own switches: they act at once, where
// the preferences give a unit its switches only when it is built.
void TakeSwitches(TUnit& unit, const TServerConfig& config) {
  unit.SetUpdateSwitch(config.update);
  unit.SetConsoleSwitch(config.console);
  unit.SetKeywordSwitch(config.keyword);
}

}  // namespace

namespace {
// The sheet's channel page holds every channel entry of the unit. A row
// keeps its entry's topic and masks and takes the page's key, mode and
// switches; a new row makes an entry; an entry whose row was removed is
// deleted as the channel menu deletes it (parted first when joined).
void ApplyChannelRows(TWorld& world, TUnit& unit, const std::vector<TChannelConfig>& rows) {
  std::vector<TChannel*> kept;
  for (const TChannelConfig& row : rows) {
    TChannel* channel = unit.FindChannel(row.name);
    // A row whose name belongs to a talk is skipped. Removal below looks only at channels, so the
    // talk itself is untouched.
    if (channel && !channel->IsChannel()) continue;
    if (!channel) {
      channel = world.CreateTarget(unit, row, TTargetKind::Channel, false);
    } else {
      // Starting from ToConfig keeps the channel's topic and masks while the row's fields replace
      // the rest.
      TChannelConfig config = channel->ToConfig();
      config.password = row.password;
      config.mode = row.mode;
      config.auto_join = row.auto_join;
      config.update = row.update;
      config.console = row.console;
      config.keyword = row.keyword;
      channel->ApplyConfig(config);
    }
    // A row whose CreateTarget failed is not kept.
    if (channel) kept.push_back(channel);
  }
  std::vector<TChannel*> removed;
  // The removed channels are collected before any are closed, because CloseTarget changes the
  // Channels() list being scanned.
  for (const auto& target : unit.Channels())
    if (target->IsChannel() && std::find(kept.begin(), kept.end(), target.get()) == kept.end())
      removed.push_back(target.get());
  for (TChannel* target : removed) world.CloseTarget(unit, *target);  // the caller saves the tree once
}
}  // namespace

void ApplyServerProperty(TWorld& world, TNodeId unit_id, TServerConfig config,
                         const std::vector<TChannelConfig>& channels) {
  // kNoNode means a new entry, whose channel rows become its configuration directly.
  if (unit_id == kNoNode) {
    config.channels = channels;
    if (TUnit* added = world.AddUnit(config)) {
      TakeSwitches(*added, config);
      world.SaveTree();
    }
    return;
  }
  TUnit* unit = world.FindUnitById(unit_id);
  if (!unit) return;
  // The rename happens only when the new name is free. Either way config.name is then reset to the
  // unit's actual name, so a taken name leaves the old one.
  if (config.name != unit->Name() && !world.FindUnit(config.name)) world.RenameUnit(*unit, config.name);
  config.name = unit->Name();
  // The unit's stored channel entries are carried over, and ApplyChannelRows then reconciles them
  // with the page's rows.
  config.channels = unit->Config().channels;
  TakeSwitches(*unit, config);
  unit->Config() = std::move(config);
  ApplyChannelRows(world, *unit, channels);
  world.SaveTree();
}

void ApplyChannelProperty(TWorld& world, TNodeId unit_id, TNodeId channel_id, const TChannelConfig& config) {
  TUnit* unit = world.FindUnitById(unit_id);
  if (!unit) return;
  if (channel_id == kNoNode) {
    // An empty name or one the unit already has is ignored, and nothing is saved.
    if (config.name.empty() || unit->FindChannel(config.name)) return;
    world.CreateTarget(*unit, config, TTargetKind::Channel, true);
  } else if (TChannel* target = unit->FindById(channel_id)) {
    target->ApplyConfig(config);
  } else {
    return;
  }
  world.SaveTree();
}

std::optional<std::vector<std::string>> MasksOf(const TWorld& world, TSelectionIds ids, TMaskList list) {
  switch (list) {
    // World lists are always returned. A server or channel list gives nothing once its node is
    // gone.
    case TMaskList::kWorldAutoOp: return world.auto_op_masks;
    case TMaskList::kIgnore: return world.ignore_masks;
    case TMaskList::kServerAutoOp:
      if (TUnit* unit = UnitOf(world, ids)) return unit->Config().auto_op_masks;
      break;
    case TMaskList::kChannelAutoOp:
      if (TChannel* channel = TargetOf(world, ids)) return channel->AutoOpMasks();
      break;
  }
  return std::nullopt;
}

void StoreMasks(TWorld& world, TSelectionIds ids, TMaskList list, std::vector<std::string> masks) {
  switch (list) {
    case TMaskList::kWorldAutoOp: world.auto_op_masks = std::move(masks); break;
    case TMaskList::kIgnore: world.ignore_masks = std::move(masks); break;
    case TMaskList::kServerAutoOp:
      if (TUnit* unit = UnitOf(world, ids)) {
        unit->Config().auto_op_masks = std::move(masks);
        break;
      }
      // A vanished node returns before SaveTree, so nothing is saved.
      return;
    case TMaskList::kChannelAutoOp:
      if (TChannel* channel = TargetOf(world, ids)) {
        // Channel masks change through ApplyConfig on a full copy of the channel's configuration
        // rather than by a direct field write.
        TChannelConfig config = channel->ToConfig();
        config.auto_op_masks = std::move(masks);
        channel->ApplyConfig(config);
        break;
      }
      return;
  }
  world.SaveTree();
}

}  // namespace zeph
