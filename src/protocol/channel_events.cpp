// The channel events and server messages a unit receives: JOIN, PART,
// QUIT, NICK, MODE, TOPIC, INVITE, KICK, PING, ERROR, WALLOPS and KILL.
#include "protocol/channel_events.h"

#include "settings/preferences.h"
#include "engine/channel_name.h"
#include "engine/mode_letters.h"
#include "engine/unit.h"
#include "engine/world.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"
#include "protocol/numeric_replies.h"

namespace zeph {
namespace {

// Only blanks are cut, so a trailing tab or CR stays.
std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TSender SenderOf(const TIrcMessage& m) { return TSender{m.nick, m.user, m.host}; }

// A JOIN's channel, and whether a BEL suffix of mode letters («#chan^Go»)
// gave operator status with it. Any other BEL stays in the name.
struct TJoinedChannel {
  std::string name;
  bool op = false;
};

// Only the first BEL is examined. It is cut off, with what follows it, when everything after it is
// o or v letters, which includes nothing at all, and op is set only when the first of those
// letters is o. «#c\x07ov» gives #c with op, «#c\x07v» gives #c without, and «#c\x07x» stays
// whole.
TJoinedChannel JoinedChannelOf(const std::string& param) {
  TJoinedChannel joined{TrimRight(param)};
  size_t bel = joined.name.find('\x07');
  if (bel != std::string::npos && joined.name.find_first_not_of("ov", bel + 1) == std::string::npos) {
    joined.op = joined.name.compare(bel + 1, 1, "o") == 0;
    joined.name.resize(bel);
  }
  return joined;
}

}  // namespace

// Answers with the first parameter, the token the server expects back.
void TChannelEvents::OnPing(TUnit& unit, const TIrcMessage& m) { unit.AnswerPing(m.Param(0)); }

void TChannelEvents::OnError(TUnit& unit, const TIrcMessage& m) {
  unit.PrintToUnit(TMessageKind::Error, std::string(), world_.Formats().FormatError(SenderOf(m), m.Param(0)));
}

void TChannelEvents::OnWallops(TUnit& unit, const TIrcMessage& m) {
  unit.PrintToUnit(TMessageKind::Reply, std::string(), "*" + m.command + " " + m.Param(0));
}

// Every channel of the unit that lists the victim gets the notice before the victim is removed,
// and the console gets one copy.
void TChannelEvents::OnKill(TUnit& unit, const TIrcMessage& m) {
  const std::string& victim = m.Param(0);
  std::string text = StringPrintf("*%s kill %s (%s)", m.nick.c_str(), victim.c_str(), m.Param(1).c_str());
  for (size_t i = 0; i < unit.Channels().size(); ++i) {
    TChannel& target = *unit.Channels()[i];
    if (!target.Members().FindMember(victim)) continue;
    unit.PrintToChannel(target, TMessageKind::Quit, victim, text);
    RemoveDepartedMember(unit, target, victim);
  }
  unit.PrintToConsole(TMessageKind::Quit, text);
}

// Every departure path goes through here, so RecoverOperator runs after each removal.
void TChannelEvents::RemoveDepartedMember(TUnit& unit, TChannel& target, const std::string& nick) {
  target.RemoveMember(nick);
  unit.RecoverOperator(target);
}

// Refreshes the sender's user and host in the channel. When UpdateMember returns true and the
// target is a real channel, auto-op is checked again.
void TChannelEvents::NoteSender(TUnit& unit, TChannel& target, const TIrcMessage& m) {
  if (target.UpdateMember(m.nick, m.user, m.host) && target.IsChannel())
    unit.CheckAutoOp(target, m.nick, m.user, m.host);
}

// --- JOIN ---------------------------------------------------------------------

void TChannelEvents::OnJoin(TUnit& unit, const TIrcMessage& m) {
  auto [channel, op] = JoinedChannelOf(m.Param(0));
  // Safe channels are shown without their id, other names shortened.
  std::string display = IsSafeChannel(channel) ? StripSafeId(channel) : ShortenName(channel);
  // A name with a blank, comma or control byte would turn into other
  // parameters or other channels in everything we send about it.
  TChannel* target = IsCleanName(channel) ? unit.FindByWireName(channel) : nullptr;
  // Our own JOIN takes its own path only for clean names. An unclean own join falls through to the
  // next case, where target is null, so it is only printed.
  if (unit.IsOwnNick(m.nick) && IsCleanName(channel)) {
    OnOwnJoin(unit, m, channel, display, target, op);
    return;
  }
  if (!target) {
    unit.PrintToUnit(TMessageKind::Join, m.nick, world_.Formats().FormatJoin(SenderOf(m), display), display);
    return;
  }
  // Another user joining a known channel is added with op from the BEL suffix and any
  // extended-join fields, then checked for auto-op.
  TMember member{m.nick, m.user, m.host};
  member.is_operator = op;
  TakeExtendedJoin(m, member);
  target->AddMember(member, true);
  unit.CheckAutoOp(*target, m.nick, m.user, m.host);
  unit.PrintToChannel(*target, TMessageKind::Join, m.nick, world_.Formats().FormatJoin(SenderOf(m), target->Name()));
}

// «JOIN #a account :Real Name» (extended-join): "*" for no account.
void TChannelEvents::TakeExtendedJoin(const TIrcMessage& m, TMember& member) {
  // A plain JOIN has only the channel, so account and info2 keep their defaults.
  if (m.ParamCount() < 3) return;
  member.account = m.Param(1) == "*" ? std::string() : m.Param(1);
  member.info2 = m.Param(2);
}

void TChannelEvents::OnOwnJoin(TUnit& unit, const TIrcMessage& m, const std::string& channel,
                               const std::string& display, TChannel* target, bool op) {
  unit.NoteOwnAddress(m.user, m.host);
  // An unknown channel is created by AdoptJoinedChannel under its wire and display names.
  if (!target) target = &unit.AdoptJoinedChannel(channel, display);
  // Read before anything is printed into the channel, so RequestHistorySince gets the time of the
  // last line seen before this join.
  std::time_t last_line = target->RecentLines().LastServerTime();
  // A safe channel keeps its full wire name with id, since the display form drops it.
  if (IsSafeChannel(channel)) target->SetWireName(channel);
  target->Activate();
  unit.PrintSystem(Sjis("チャンネルに入りました"), target);
  unit.PrintToChannel(*target, TMessageKind::Join, m.nick, world_.Formats().FormatJoin(SenderOf(m), target->Name()));
  TMember self{m.nick, m.user, m.host};
  self.is_operator = op;
  TakeExtendedJoin(m, self);
  target->AddMember(self, true);
  // Selection moves here when the preference asks for it, or otherwise once, when
  // TakeFirstChannelSelection returns true.
  if (world_.Preferences().FocusOnJoin) {
    world_.Select(&unit, target);
  } else if (unit.TakeFirstChannelSelection()) {
    world_.Select(&unit, target);
  }
  unit.Rejoins().Remove(display);
  unit.RequestHistorySince(*target, last_line);
  // Pending safe joins are keyed by the upper-cased display name. The entry stays when
  // IsSafeCreate is true for that name.
  if (IsSafeChannel(display) && !IsSafeCreate(display)) unit.SafeJoins().erase(IrcUpper(display));
}

// --- PART, QUIT, KICK ----------------------------------------------------------

void TChannelEvents::OnPart(TUnit& unit, const TIrcMessage& m) {
  const std::string& channel = m.Param(0);
  TChannel* target = unit.FindByWireName(channel);
  // A PART for an unknown channel is only printed on the unit.
  if (!target) {
    unit.PrintToUnit(TMessageKind::Part, m.nick, world_.Formats().FormatPart(SenderOf(m), channel, m.Param(1)),
                     channel);
    return;
  }
  unit.PrintToChannel(*target, TMessageKind::Part, m.nick,
                      world_.Formats().FormatPart(SenderOf(m), target->Name(), m.Param(1)));
  // Our own part deactivates the channel, while another user's part removes that member.
  if (unit.IsOwnNick(m.nick)) {
    unit.PrintSystem(Sjis("チャンネルを出ました"), target);
    target->Deactivate();
  } else {
    RemoveDepartedMember(unit, *target, m.nick);
  }
}

// Logged through PrintOwnLog only to channels that list the nick, then echoed once to the console.
void TChannelEvents::OnQuit(TUnit& unit, const TIrcMessage& m) {
  std::string text = world_.Formats().FormatQuit(SenderOf(m), m.Param(0));
  for (size_t i = 0; i < unit.Channels().size(); ++i) {
    TChannel& target = *unit.Channels()[i];
    if (!target.Members().FindMember(m.nick)) continue;
    unit.PrintOwnLog(target, TMessageKind::UserQuit, m.nick, text);
    RemoveDepartedMember(unit, target, m.nick);
  }
  unit.PrintToConsole(TMessageKind::UserQuit, text);
}

void TChannelEvents::OnKick(TUnit& unit, const TIrcMessage& m) {
  const std::string& channel = m.Param(0);
  const std::string& victim = m.Param(1);
  TChannel* target = unit.FindTarget(channel);
  if (!target) {
    unit.PrintToUnit(TMessageKind::Kick, m.nick,
                     world_.Formats().FormatKick(SenderOf(m), victim, channel, m.Param(2)), channel);
    return;
  }
  unit.PrintToChannel(*target, TMessageKind::Kick, m.nick,
                      world_.Formats().FormatKick(SenderOf(m), victim, target->Name(), m.Param(2)));
  // When someone else is kicked, the kicker's address is refreshed before the victim leaves.
  if (!unit.IsOwnNick(victim)) {
    NoteSender(unit, *target, m);
    RemoveDepartedMember(unit, *target, victim);
    return;
  }
  std::string key = target->Mode().key;  // the key as it was when the kick came
  unit.PrintSystem(Sjis("チャンネルを追い出されました"), target);
  target->Deactivate();
  const TPreferences& prefs = world_.Preferences();
  unit.PlayEventSound(prefs.EnableKickSound, prefs.KickSoundFile);
  // The rejoin uses the wire name when one is set, so a safe channel's id goes with it, and the
  // key saved above.
  if (prefs.RejoinOnKick) unit.SendJoin(target->WireName().empty() ? target->Name() : target->WireName(), key);
}

// --- NICK ------------------------------------------------------------------------

void TChannelEvents::OnNick(TUnit& unit, const TIrcMessage& m) {
  std::string old_nick = m.nick;
  std::string new_nick = TrimRight(m.Param(0));
  // Tested before ChangeOwnNick, after which the old nick would no longer be ours.
  bool own = unit.IsOwnNick(old_nick);
  TWireEncoding wire = unit.Wire();
  if (own) unit.ChangeOwnNick(new_nick);
  std::string text = world_.Formats().FormatNick(SenderOf(m), new_nick);
  for (size_t i = 0; i < unit.Channels().size(); ++i) {
    TChannel& target = *unit.Channels()[i];
    // Only joined channels are updated. DCC chats match their partner with SameName under the
    // unit's wire encoding, not through the member list.
    if (!target.IsJoined()) continue;
    if (target.IsDccChat()) {
      if (SameName(wire, target.Partner(), old_nick)) {
        // The member goes along: his address is what the chat's macro
        // events carry.
        target.RenameMember(old_nick, new_nick);
        target.SetPartner(new_nick);
        target.LogFile().CheckPath();
      }
      continue;
    }
    if (!target.Members().FindMember(old_nick)) continue;
    unit.PrintOwnLog(target, TMessageKind::Nick, old_nick, text);
    // Renamed first, so that UpdateMember records the user and host under the new nick and may
    // trigger auto-op.
    target.RenameMember(old_nick, new_nick);
    if (target.UpdateMember(new_nick, m.user, m.host) && target.IsChannel())
      unit.CheckAutoOp(target, new_nick, m.user, m.host);
  }
  // Our own change also goes to the unit's own log.
  if (own) unit.PrintOwnLogOfUnit(TMessageKind::Nick, old_nick, text);
  unit.PrintToConsole(TMessageKind::Nick, text);
  // DCC peers and a talk window named after the old nick follow the change, and the numeric
  // handler is told last.
  world_.Dcc().RenamePeer(unit, old_nick, new_nick);
  if (TChannel* talk = unit.FindChannel(old_nick); talk && talk->IsTalk()) {
    world_.RenameTalk(unit, *talk, new_nick);
  }
  numerics_.OnNickChanged(unit, old_nick, new_nick);
}

// --- MODE --------------------------------------------------------------------------

void TChannelEvents::OnMode(TUnit& unit, const TIrcMessage& m) {
  const std::string& target_name = m.Param(0);
  std::string modes = TrimRight(m.JoinParams(1));
  // A MODE aimed at our exact current nick is a user mode, applied to the unit.
  if (target_name == unit.Nick()) {
    unit.ApplyUserMode(modes);
    unit.PrintToUnit(TMessageKind::UserMode, m.nick, world_.Formats().FormatUserMode(target_name, modes));
    return;
  }
  TChannel* target = unit.FindTarget(target_name);
  if (!target) {
    unit.PrintToUnit(TMessageKind::Mode, m.nick, world_.Formats().FormatMode(SenderOf(m), target_name, modes),
                     target_name);
    return;
  }
  OnChannelMode(unit, m, *target, modes);
}

// The whole mode string is applied to the channel first, then walked letter by letter: I, R, b and
// e go to the mask lists, and o and v set member status.
void TChannelEvents::OnChannelMode(TUnit& unit, const TIrcMessage& m, TChannel& target, const std::string& modes) {
  NoteSender(unit, target, m);
  target.ApplyMode(modes);
  for (const TModeLetter& mode : ModeLetters(modes, TModeWords::kSigned)) {
    switch (mode.letter) {
      case 'I': case 'R': case 'b': case 'e':
        numerics_.OnMaskListChange(unit, target, mode.letter, mode.plus, std::string(mode.argument));
        break;
      case 'o':
        target.SetMemberMode(mode.argument, 'o', mode.plus);
        // Losing op empties the auto-op queue, while gaining it runs an auto-op pass only when the
        // preference allows.
        if (unit.IsOwnNick(mode.argument)) {
          target.SetOperator(mode.plus);
          if (!mode.plus) {
            target.ClearAutoOpQueue();
          } else if (world_.Preferences().EnableAutoOpOnBeingOperator) {
            unit.AutoOpPass(target);
          }
        }
        break;
      case 'v': target.SetMemberMode(mode.argument, 'v', mode.plus); break;
      default: break;
    }
  }
  unit.PrintToChannel(target, TMessageKind::Mode, m.nick,
                      world_.Formats().FormatMode(SenderOf(m), target.Name(), modes));
}

// --- TOPIC, INVITE ---------------------------------------------------------------

void TChannelEvents::OnTopic(TUnit& unit, const TIrcMessage& m) {
  const std::string& channel = m.Param(0);
  TChannel* target = unit.FindTarget(channel);
  if (!target) {
    unit.PrintToUnit(TMessageKind::Topic, m.nick, world_.Formats().FormatTopic(SenderOf(m), channel, m.Param(1)),
                     channel);
    return;
  }
  // The setter's address is refreshed before the topic is stored and shown.
  NoteSender(unit, *target, m);
  target->SetTopic(m.Param(1));
  unit.PrintToChannel(*target, TMessageKind::Topic, m.nick,
                      world_.Formats().FormatTopic(SenderOf(m), target->Name(), m.Param(1)));
}

void TChannelEvents::OnInvite(TUnit& unit, const TIrcMessage& m) {
  std::string channel = TrimRight(m.Param(1));
  // An INVITE naming someone else is an invite-notify and goes to OnOthersInvited.
  if (!unit.IsOwnNick(m.Param(0))) {
    OnOthersInvited(unit, m, channel);
    return;
  }
  const TPreferences& prefs = world_.Preferences();
  unit.PrintInvitation(m.nick, world_.Formats().FormatInvite(SenderOf(m), channel), channel);
  unit.PlayEventSound(prefs.EnableInviteSound, prefs.InviteSoundFile);
  if (!IsSingleChannelName(channel, kServerChannelPrefixes)) return;  // shown, never acted on
  // InviteAction 2 joins at once with no key, 1 asks the user, and any other value only shows the
  // invitation.
  if (prefs.InviteAction == 2) {
    unit.SendJoin(channel, std::string());
  } else if (prefs.InviteAction == 1) {
    world_.Prompts().ShowInvitation(unit, m.nick, channel);
  }
}

// Someone of the channel invited another (invite-notify): told in the
// channel, never acted on.
void TChannelEvents::OnOthersInvited(TUnit& unit, const TIrcMessage& m, const std::string& channel) {
  TChannel* target = unit.FindByWireName(channel);
  // The notice is shown only in a channel known by its wire name; otherwise it is dropped.
  if (target == nullptr) return;
  unit.PrintToChannel(*target, TMessageKind::Inviting, m.nick, world_.Formats().FormatInviting(m.Param(0), target->Name()));
}

}  // namespace zeph
