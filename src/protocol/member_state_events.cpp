#include "protocol/member_state_events.h"

#include "engine/unit.h"

namespace zeph {
namespace {

// "*" is the account of one logged out.
std::string AccountOf(const std::string& name) { return name == "*" ? std::string() : name; }

}  // namespace

void OnAccountChange(TUnit& unit, const TIrcMessage& m) {
  unit.SetMemberFacts(m.nick, TMemberFacts{.account = AccountOf(m.Param(0))});
}

// Only the member lists learn of it: a channel full of people going away
// and coming back would otherwise flood the console.
void OnAwayChange(TUnit& unit, const TIrcMessage& m) {
  unit.SetMemberFacts(m.nick, TMemberFacts{.away = !m.Param(0).empty()});
}

void OnHostChange(TUnit& unit, const TIrcMessage& m) {
  if (m.Param(0).empty() || m.Param(1).empty()) return;
  unit.ChangeMemberAddress(m.nick, m.Param(0), m.Param(1));
}

void OnRealNameChange(TUnit& unit, const TIrcMessage& m) {
  unit.SetMemberFacts(m.nick, TMemberFacts{.real_name = m.Param(0)});
}

// «FAIL CHATHISTORY INVALID_TARGET #a :Messages could not be retrieved»:
// the type, the command and code, and the description.
void OnStandardReply(TUnit& unit, const TIrcMessage& m) {
  std::string text = m.command + " " + m.Param(0) + " " + m.Param(1);
  for (int i = 2; i + 1 < m.ParamCount(); ++i) text += " " + m.Param(i);
  if (m.ParamCount() > 2) text += ": " + m.Param(m.ParamCount() - 1);
  unit.PrintToUnit(m.command == "FAIL" ? TMessageKind::ErrorReply : TMessageKind::Reply, std::string(), text);
}

}  // namespace zeph
