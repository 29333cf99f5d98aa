#include "protocol/incoming_messages.h"

#include "engine/irc_message.h"
#include "protocol/command_line_message.h"
#include "protocol/ctcp_frame.h"

namespace zeph {
namespace {

// A message from our own nick to someone else is ours coming back: the
// server's echo, or a bouncer replaying what we said.
bool IsOwnMessage(const TUnit& unit, const TIrcMessage& message) {
  return unit.IsOwnNick(message.nick) && !unit.IsOwnNick(message.Param(0));
}

// Our own line as if typed; a CTCP query or reply of ours is not answered.
bool ShowOwnMessage(TUnit& unit, const TIrcMessage& message, TMessageKind kind,
                    const std::optional<TCtcpFrame>& frame) {
  unit.MarkOwnEvent();
  if (frame && frame->command != "ACTION") return false;
  PrintOwnLine(unit, message.Param(0), frame ? TMessageKind::Action : kind, frame ? frame->argument : message.Param(1));
  return false;
}

}  // namespace

bool TIncomingMessages::OnPrivmsg(TUnit& unit, TIrcMessage& message) {
  const std::string& text = message.Param(1);
  std::optional<TCtcpFrame> frame = ParseCtcpFrame(text);
  if (IsOwnMessage(unit, message)) return ShowOwnMessage(unit, message, TMessageKind::Privmsg, frame);
  if (!frame) return display_.Show(unit, message, TMessageKind::Privmsg, text);
  if (frame->command == "ACTION") return display_.Show(unit, message, TMessageKind::Action, frame->argument);
  ctcp_.OnQuery(unit, message, *frame);
  return false;
}

bool TIncomingMessages::OnNotice(TUnit& unit, TIrcMessage& message) {
  const std::string& text = message.Param(1);
  std::optional<TCtcpFrame> frame = ParseCtcpFrame(text);
  if (IsOwnMessage(unit, message)) return ShowOwnMessage(unit, message, TMessageKind::Notice, frame);
  if (!frame) return display_.Show(unit, message, TMessageKind::Notice, text);
  ctcp_.OnReply(unit, message, *frame);
  return false;
}

}  // namespace zeph
