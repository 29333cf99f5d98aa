/*
 * Moves the world's selection for navigation keys and the tree's double click. A walk flattens the
 * tree with WalkNodes, honouring is_expanded, and finds the selection's index. WalkFrom then steps
 * to the next node the kind's matcher accepts. Number keys and node moves act on the selected unit
 * and its targets directly. Each Can... function answers whether its action would change anything.
 */
#include "app/keyboard_navigation.h"

#include "app/node_walk.h"
#include "engine/channel.h"
#include "engine/unit.h"
#include "engine/world.h"

namespace zeph {

namespace {
bool IsActive(const TChannel& target) { return target.IsJoined(); }

std::function<bool(const TWalkNode&)> MatcherOf(const TWorld& world, TWalkKind kind) {
  // The lambda holds world by reference and is used only within FindByWalk, while the world is
  // alive.
  return [&world, kind](const TWalkNode& node) {
    TUnit* unit = world.FindUnitById(node.unit);
    // target is null for a unit's own node, and also when the node's unit can no longer be found.
    TChannel* target = node.IsUnit() || !unit ? nullptr : unit->FindById(node.channel);
    switch (kind) {
      case TWalkKind::AnyNode: return true;
      case TWalkKind::ActiveTarget: return target && IsActive(*target);
      case TWalkKind::Unit: return node.IsUnit();
      case TWalkKind::LoggedInUnit: return node.IsUnit() && unit && unit->IsLoggedIn();
      // A target node tests its own update mark, a unit node the unit's mark.
      case TWalkKind::Unread: return target ? target->UpdateMark() : unit && unit->UpdateMark();
    }
    return false;
  };
}

bool IsUnitWalk(TWalkKind kind) { return kind == TWalkKind::Unit || kind == TWalkKind::LoggedInUnit; }
}  // namespace

std::pair<TUnit*, TChannel*> FindByWalk(const TWorld& world, const TIsExpanded& is_expanded, TWalkKind kind,
                                        int step) {
  const std::vector<TWalkNode> nodes = WalkNodes(world, is_expanded);
  TUnit* selected_unit = world.SelectedUnit();
  TChannel* selected_target = world.SelectedTarget();
  // The start stays -1 when nothing is selected.
  int start = -1;
  if (selected_unit) {
    // A unit walk goes from the current unit's node.
    const TNodeId channel = selected_target && !IsUnitWalk(kind) ? selected_target->Id() : kNoNode;
    start = IndexOfNode(nodes, selected_unit->Id(), channel);
  }
  const int found = WalkFrom(nodes, start, step, MatcherOf(world, kind));
  if (found < 0) return {};
  const TWalkNode& node = nodes[static_cast<size_t>(found)];
  TUnit* unit = world.FindUnitById(node.unit);
  TChannel* target = node.IsUnit() ? nullptr : unit->FindById(node.channel);
  // An expanded unit reached by a unit walk selects its remembered channel. FindById gives null
  // once that channel is gone, leaving the unit's own node.
  if (IsUnitWalk(kind) && is_expanded(unit->Id())) target = unit->FindById(unit->RememberedChannel());
  // Landing on the current selection counts as no change, so SelectByWalk reports false.
  if (unit == selected_unit && target == selected_target) return {};
  return {unit, target};
}

bool SelectByWalk(TWorld& world, const TIsExpanded& is_expanded, TWalkKind kind, int step) {
  auto [unit, target] = FindByWalk(world, is_expanded, kind, step);
  if (unit) world.Select(unit, target);
  return unit != nullptr;
}

bool CanSelectTargetNumber(const TWorld& world, int number) {
  TUnit* unit = world.SelectedUnit();
  if (!unit) return false;
  // 0 changes the selection only when a target, not the unit itself, is selected.
  if (number == 0) return world.SelectedTarget() != nullptr;
  const auto& targets = unit->Channels();
  return number >= 1 && number <= static_cast<int>(targets.size()) &&
         targets[static_cast<size_t>(number - 1)].get() != world.SelectedTarget();
}

bool SelectTargetNumber(TWorld& world, int number) {
  TUnit* unit = world.SelectedUnit();
  if (!unit) return false;
  if (number == 0) {
    world.Select(unit, nullptr);
    return true;
  }
  const auto& targets = unit->Channels();
  if (number < 1 || number > static_cast<int>(targets.size())) return false;
  world.Select(unit, targets[static_cast<size_t>(number - 1)].get());
  return true;
}

bool CanMoveSelectedNode(const TWorld& world, int step) {
  TUnit* unit = world.SelectedUnit();
  // A sorted tree orders itself, so manual moves are refused.
  if (!unit || world.Preferences().SortTree) return false;
  auto place = [step](const auto& siblings, const void* node) {
    for (size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == node) {
        // The sum is taken as signed long so a step before the start shows: index 0 with step -1
        // gives -1, which is refused.
        const long to = static_cast<long>(i) + step;
        return to >= 0 && to < static_cast<long>(siblings.size());
      }
    return false;
  };
  TChannel* target = world.SelectedTarget();
  // A selected target moves among its unit's channels; a unit's own node moves among all units.
  return target ? place(unit->Channels(), target) : place(world.Units(), unit);
}

bool MoveSelectedNode(TWorld& world, int step) {
  TUnit* unit = world.SelectedUnit();
  return unit && world.MoveNode(*unit, world.SelectedTarget(), step);
}

TTreeExpansion DoubleClickNode(TUnit& unit, TChannel* target) {
  const TPreferences& prefs = unit.World().Preferences();
  if (target) {
    // The wire name is used when set, else the display name.
    const std::string& wire = target->WireName().empty() ? target->Name() : target->WireName();
    // Only channels are parted or joined, and only while logged in. Talks and every other case
    // fall through to scrolling to the end.
    if (IsActive(*target) && prefs.PartOnDoubleClick && target->IsChannel() && unit.IsLoggedIn()) {
      unit.SendPart(wire, unit.ExpandVariables(unit.Config().part_message));
      return TTreeExpansion::None;
    }
    if (!IsActive(*target) && prefs.JoinOnDoubleClick && target->IsChannel() && unit.IsLoggedIn()) {
      unit.SendJoin(wire, target->Key());
      return TTreeExpansion::None;
    }
    return TTreeExpansion::ScrollToEnd;
  }
  // Any state but Idle counts as connected, so a unit still connecting is sent QUIT as well.
  const bool connected = unit.State() != TUnitState::Idle;
  if (connected && prefs.DisconnectOnDoubleClick) {
    unit.SendQuit(unit.ExpandVariables(unit.Config().quit_message));
    return TTreeExpansion::Collapse;
  }
  if (!connected && prefs.ConnectOnDoubleClick) {
    unit.Connect();
    return TTreeExpansion::Expand;
  }
  return TTreeExpansion::Toggle;
}

bool CanTakeMultiLinePaste(const TUnit* unit, const TChannel* target) {
  if (!unit || !target) return false;
  // A DCC chat needs only its own connection, not a logged-in unit.
  if (target->IsDccChat()) return target->IsJoined();
  return unit->IsLoggedIn() && IsActive(*target);
}

}  // namespace zeph
