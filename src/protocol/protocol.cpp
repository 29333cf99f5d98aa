/*
 * Routes each received IRC message to its handler and then offers it to the unit's macros.
 * HandlerOf picks the numeric handler for any positive numeric; otherwise it looks the command up
 * in the route table. An unknown command gets no handler but still reaches the macros. Only the
 * PRIVMSG and NOTICE handlers can report a keyword hit, which adds a KEYWORD event.
 */
#include "protocol/protocol.h"

#include "engine/irc_message.h"
#include "engine/mode_letters.h"
#include "engine/unit.h"
#include "engine/world.h"
#include "protocol/member_state_events.h"

namespace zeph {
// numerics_ is declared before events_, so it is already constructed when events_ receives a
// reference to it.
TProtocol::TProtocol(TWorld& world)
    : world_(world), numerics_(world), incoming_(world), events_(world, numerics_) {}

// Numerics have a table of their own.
const TProtocol::TRoute TProtocol::kRoutes[] = {
    {"PRIVMSG", &Message<&TIncomingMessages::OnPrivmsg>},
    {"NOTICE", &Message<&TIncomingMessages::OnNotice>},
    {"JOIN", &Event<&TChannelEvents::OnJoin>},
    {"PART", &Event<&TChannelEvents::OnPart>},
    {"QUIT", &Event<&TChannelEvents::OnQuit>},
    {"KICK", &Event<&TChannelEvents::OnKick>},
    {"NICK", &Event<&TChannelEvents::OnNick>},
    {"MODE", &Event<&TChannelEvents::OnMode>},
    {"TOPIC", &Event<&TChannelEvents::OnTopic>},
    {"INVITE", &Event<&TChannelEvents::OnInvite>},
    {"PING", &Event<&TChannelEvents::OnPing>},
    {"ERROR", &Event<&TChannelEvents::OnError>},
    {"WALLOPS", &Event<&TChannelEvents::OnWallops>},
    {"KILL", &Event<&TChannelEvents::OnKill>},
    {"ACCOUNT", &Plain<&OnAccountChange>},
    {"AWAY", &Plain<&OnAwayChange>},
    {"CHGHOST", &Plain<&OnHostChange>},
    {"SETNAME", &Plain<&OnRealNameChange>},
    {"FAIL", &Plain<&OnStandardReply>},
    {"WARN", &Plain<&OnStandardReply>},
    {"NOTE", &Plain<&OnStandardReply>},
};

TProtocol::THandler TProtocol::HandlerOf(const TIrcMessage& m) {
  // Numerics are tested first, so their command text is never looked up in the table.
  if (m.numeric > 0) return &Numeric;
  // A linear search in which the first route whose command compares equal wins; FAIL, WARN and
  // NOTE share one handler.
  for (const TRoute& route : kRoutes) {
    if (route.command == m.command) return route.handler;
  }
  return nullptr;
}

void TProtocol::OnReceived(TUnit& unit, TIrcMessage& message) {
  bool keyword = false;
  // Without a handler, keyword stays false and only the plain macro event is raised.
  if (THandler handler = HandlerOf(message)) keyword = handler(*this, unit, message);
  OfferToMacros(unit, message, keyword);
}

void TProtocol::OfferToMacros(TUnit& unit, const TIrcMessage& message, bool keyword) {
  // When macros are stopped or the event is quiet, none of the derived events below is raised
  // either.
  if (world_.macros_stopped || unit.IsQuietEvent()) return;
  unit.RaiseMacroEvent(message);
  if (keyword) {
    // The copy keeps prefix and parameters and differs only in its command.
    TIrcMessage event = message;
    event.command = "KEYWORD";
    unit.RaiseMacroEvent(event);
  }
  if (message.command != "MODE") return;
  // Operator and voice changes are events of their own, one per nick.
  std::string modes = message.JoinParams(1);
  // Each o or v letter yields one event whose params are the channel and that letter's argument,
  // named by letter and sign, for example a plus o gives OP. Other letters raise nothing.
  for (const TModeLetter& mode : ModeLetters(modes, TModeWords::kAll)) {
    if (mode.letter != 'o' && mode.letter != 'v') continue;
    TIrcMessage event = message;
    event.params = {message.Param(0), std::string(mode.argument)};
    event.command = mode.letter == 'o' ? (mode.plus ? "OP" : "DEOP") : (mode.plus ? "VOICE" : "DEVOICE");
    unit.RaiseMacroEvent(event);
  }
}

}  // namespace zeph
