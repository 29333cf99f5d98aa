/*
 * Puts an incoming PRIVMSG, action or notice into a window. Show first normalises the message and
 * drops it if the sender matches an ignore mask. It then hands the message to ShowInTalk or
 * ShowInChannel. ShowInTalk finds or opens a talk through OpenTalk, and falls back to
 * ShowInChannel when no talk results. Both print through Print, mark privmsgs and actions unread,
 * choose a sound where a keyword sound takes precedence, and may raise a balloon. Every path
 * returns whether Print reported a keyword.
 */
#include "protocol/incoming_display.h"

#include "settings/preferences.h"
#include "engine/channel_name.h"
#include "engine/mask.h"
#include "engine/unit.h"
#include "engine/world.h"
#include "protocol/incoming_alerts.h"
#include "protocol/incoming_sender.h"

namespace zeph {
namespace {

// Notices are not what the user reads a log for: they mark nothing unread.
bool CountsAsUnread(TMessageKind kind) { return kind == TMessageKind::Privmsg || kind == TMessageKind::Action; }

// Opening a talk needs RegisterOnTalk, and with IgnoreNoticeOnTalk set, notices are refused too.
// For example, both on with a Notice gives false, so ShowInTalk prints the notice through
// ShowInChannel instead.
bool OpensTalkFor(const TUnit& unit, TMessageKind kind) {
  const TPreferences& prefs = unit.Prefs();
  return prefs.RegisterOnTalk && !(kind == TMessageKind::Notice && prefs.IgnoreNoticeOnTalk);
}

// A keyword has its own sound; it replaces the message sound.
bool KeywordSoundPlays(const TUnit& unit, bool keyword) { return keyword && unit.Prefs().EnableKeywordSound; }

}  // namespace

bool TMessageDisplay::Show(TUnit& unit, const TIrcMessage& message, TMessageKind kind, std::string text) {
  TIncoming in = NormaliseIncoming(unit, message, kind, std::move(text));
  // The ignore check comes before any talk lookup, so an ignored sender opens no talk, plays no
  // sound and reports no keyword.
  if (IsIgnored(world_.ignore_masks, in.nick, in.user, in.host)) return false;
  return IsForTalk(unit, in) ? ShowInTalk(unit, in) : ShowInChannel(unit, in);
}

bool TMessageDisplay::ShowInChannel(TUnit& unit, const TIncoming& in) {
  // An empty target yields no channel, and Print then writes to the unit's own log.
  TChannel* channel = in.target.empty() ? nullptr : unit.FindTarget(in.target);
  // Auto-op runs only when UpdateMember returns true and the target is a real channel, never a
  // talk.
  if (channel && !in.nick.empty() && channel->UpdateMember(in.nick, in.user, in.host) &&
      channel->IsChannel())
    unit.CheckAutoOp(*channel, in.nick, in.user, in.host);

  bool keyword = Print(unit, channel, in, in.target);
  if (CountsAsUnread(in.kind)) MarkUpdated(unit, channel);

  const TPreferences& prefs = unit.Prefs();
  // The channel message sound is also off for empty text.
  if (!KeywordSoundPlays(unit, keyword))
    PlayMessageSound(unit, prefs.EnableChannelMessageSound && !in.text.empty(), prefs.ChannelMessageSoundFile);

  // The balloon switch comes from the channel when there is one, else from the unit.
  if (ShowsMessageBalloon(unit, channel ? channel->ConsoleSwitch() : unit.ConsoleSwitch())) {
    // Without a channel object, the target's name prefix decides whether the heading gets the
    // formatted channel prefix before the nick.
    bool to_channel = channel ? channel->IsChannel() : IsChannelName(in.target, kServerChannelPrefixes);
    std::string heading =
        to_channel ? world_.Formats().FormatChannelPrefix(channel ? channel->Name() : in.target) + in.nick : in.nick;
    ShowMessageBalloon(unit, channel, heading, in.text);
  }
  return keyword;
}

bool TMessageDisplay::ShowInTalk(TUnit& unit, const TIncoming& in) {
  TChannel* talk = unit.FindChannel(in.nick);
  bool opened = false;
  if (talk) {
    // An existing talk gets the sender's address refreshed, or gets him added if he is not a
    // member.
    if (talk->Members().FindMember(in.nick)) {
      talk->UpdateMember(in.nick, in.user, in.host);
    } else {
      talk->AddMember(TMember{in.nick, in.user, in.host}, false);
    }
  } else if (OpensTalkFor(unit, in.kind)) {
    talk = OpenTalk(unit, in);
    opened = talk != nullptr;
    // A refused open is still logged through LogBeyondTalkCap, and the null talk then drops to
    // ShowInChannel.
    if (!opened) unit.LogBeyondTalkCap(in.kind, in.nick, in.text);
  }
  if (talk == nullptr) return ShowInChannel(unit, in);

  bool keyword = Print(unit, talk, in, std::string());
  if (CountsAsUnread(in.kind)) MarkUpdated(unit, talk);

  const TPreferences& prefs = unit.Prefs();
  // A freshly opened talk already played the talk sound in OpenTalk, so the message sound is
  // skipped then.
  if (!(opened && prefs.EnableTalkSound) && !KeywordSoundPlays(unit, keyword))
    PlayMessageSound(unit, prefs.EnableTalkMessageSound, prefs.TalkMessageSoundFile);
  if (ShowsMessageBalloon(unit, talk->ConsoleSwitch())) ShowMessageBalloon(unit, talk, in.nick, in.text);
  return keyword;
}

TChannel* TMessageDisplay::OpenTalk(TUnit& unit, const TIncoming& in) {
  TChannel* talk = unit.OpenPeerTalk(in.nick, in.user, in.host);
  if (talk == nullptr) return nullptr;
  MarkNewTalk(unit, *talk);
  const TPreferences& prefs = unit.Prefs();
  PlayMessageSound(unit, prefs.EnableTalkSound, prefs.TalkSoundFile);
  // Selecting the talk only happens with FocusOnTalk.
  if (prefs.FocusOnTalk) world_.Select(&unit, talk);
  return talk;
}

bool TMessageDisplay::Print(TUnit& unit, TChannel* target, const TIncoming& in, const std::string& channel_name) {
  // channel_name only reaches PrintToUnit, where there is no channel object.
  return target ? unit.PrintToChannel(*target, in.kind, in.nick, in.text, in.keyword_check)
                : unit.PrintToUnit(in.kind, in.nick, in.text, channel_name, in.keyword_check);
}

}  // namespace zeph
