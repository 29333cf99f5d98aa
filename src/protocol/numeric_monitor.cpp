// MONITOR's news of the notify list: who is on IRC, and who has left.
#include "settings/preferences.h"
#include "engine/irc_message.h"
#include "engine/irc_text.h"
#include "engine/unit.h"
#include "engine/world.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"
#include "protocol/numeric_replies.h"

namespace zeph {

// «:irc.test 730 me :alice!a@host,bob!b@host» (online, with addresses) or
// «:irc.test 731 me :carol,dave» (offline): one line per nick, into the
// server's log, or into the console alone when PrintIsonInfoOnServerLog is
// off.
void TNumericReplies::OnMonitorStatus(TUnit& unit, const TIrcMessage& m, bool online) {
  std::string list = m.Param(1);
  while (!list.empty()) {
    const std::string entry = NextField(list, ',');
    TPrefixParts parts = SplitPrefix(entry);
    const std::string nick(parts.nick);
    if (nick.empty()) continue;
    std::string text;
    if (!online) {
      text = StringPrintf(Sjis("%s はオフラインです"), nick.c_str());
    } else if (parts.user.empty()) {
      text = StringPrintf(Sjis("%s はオンラインです"), nick.c_str());
    } else {
      text = StringPrintf(Sjis("%s (%s) はオンラインです"), nick.c_str(), entry.substr(nick.size() + 1).c_str());
    }
    if (world_.Preferences().PrintIsonInfoOnServerLog) {
      unit.PrintToUnit(TMessageKind::Reply, nick, text);
    } else {
      unit.PrintToConsole(TMessageKind::Reply, text);
    }
  }
}

}  // namespace zeph
