#pragma once

// What servers with IRCv3 capabilities tell of users without a line of
// their own in the logs: accounts, away states, new addresses and real
// names reach the members in every target; the standard replies (FAIL,
// WARN, NOTE) are printed.
namespace zeph {

class TUnit;
struct TIrcMessage;

void OnAccountChange(TUnit& unit, const TIrcMessage& m);    // ACCOUNT (account-notify)
void OnAwayChange(TUnit& unit, const TIrcMessage& m);       // AWAY (away-notify)
void OnHostChange(TUnit& unit, const TIrcMessage& m);       // CHGHOST
void OnRealNameChange(TUnit& unit, const TIrcMessage& m);   // SETNAME
void OnStandardReply(TUnit& unit, const TIrcMessage& m);    // FAIL, WARN, NOTE

}  // namespace zeph
