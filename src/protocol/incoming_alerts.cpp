/*
 * Signals an arriving message beyond its log line: an unread mark on the tree node, a title flash,
 * a sound and a tray balloon. Each function first checks the unit's preferences and whether the
 * current event is quiet or dropped, then calls the world's title view or sound player. Callers
 * ask ShowsMessageBalloon before building the heading they pass to ShowMessageBalloon.
 */
#include "protocol/incoming_alerts.h"

#include "settings/preferences.h"
#include "engine/unit.h"
#include "engine/world.h"

namespace zeph {
namespace {

// A null target stands for the unit itself, which is also a tree node.
TTreeNode& NodeOf(TUnit& unit, TChannel* target) { return target ? static_cast<TTreeNode&>(*target) : unit; }


}  // namespace

void MarkUpdated(TUnit& unit, TChannel* target) {
  if (unit.Event().dropped) return;
  // The node's own Update switch decides; when it is off, there is neither a mark nor a title
  // flash.
  if (!(target ? target->UpdateSwitch() : unit.UpdateSwitch())) return;
  TWorld& world = unit.World();
  TTreeNode& node = NodeOf(unit, target);
  // The selected node is being read already.
  if (!world.IsSelected(node)) node.SetUpdateMark();
  TTitleView& title = world.TitleView();
  if (unit.Prefs().FlashTitleOnUpdate && !unit.IsQuietEvent() && title.IsInBackground()) title.FlashTitle();
}

void MarkNewTalk(TUnit& unit, TChannel& talk) {
  if (unit.IsQuietEvent()) return;
  talk.SetNewTalkMark();
}

void PlayMessageSound(TUnit& unit, bool enabled, const std::string& file) {
  if (!enabled || unit.IsClosing() || unit.IsQuietEvent()) return;
  if (unit.Prefs().MuteOnAway && unit.IsAway()) return;
  unit.World().Sound().PlaySound(file);
}

bool ShowsMessageBalloon(TUnit& unit, bool console_switch) {
  const TPreferences& prefs = unit.Prefs();
  if (!prefs.EnableBaloon || unit.IsQuietEvent()) return false;
  if (prefs.ShowBalloonOnInactive && !unit.World().TitleView().IsInBackground()) return false;
  // With BalloonFollowsAllLog on, only a line whose log has its console switch on shows a balloon;
  // otherwise any message that got this far shows one.
  return !prefs.BalloonFollowsAllLog || console_switch;
}

void ShowMessageBalloon(TUnit& unit, TChannel* target, const std::string& heading, const std::string& text) {
  unit.World().TitleView().ShowBalloon(heading, text, kMessageBalloonMs, TLinkKey::ForTarget(unit.Id(), target ? target->Id() : kNoNode));
}

}  // namespace zeph
