/*
 * Picks the next nick after the server refuses one. OnRejected handles an erroneous nick while
 * logged in by reverting the choice, and before login by sanitising it when that changes anything.
 * Otherwise the NickPolicy preference chooses underscores, numbers or a question to the user. The
 * free functions build candidates by byte length without splitting Shift JIS characters. The retry
 * methods store the result in the unit's NickRetries and send NICK. Ask records the unit in
 * asking_, and ApplyAnswer clears it and looks the unit up again by id.
 */
#include "protocol/nick_policy.h"

#include <algorithm>

#include "settings/preferences.h"
#include "engine/channel_name.h"
#include "engine/unit.h"
#include "engine/world.h"
#include "platform/sjis.h"
#include "protocol/numeric_windows.h"

namespace zeph {
namespace {

// Used when the server config does not enable nick_len.
constexpr int kDefaultNickLength = 9;
constexpr int kErroneousNickname = 432;

}  // namespace

int MaxNickLength(const TUnit& unit) {
  const TServerConfig& config = unit.Config();
  // A negative configured length clamps to 0.
  return std::max(0, config.enable_nick_len ? config.nick_len : kDefaultNickLength);
}

std::string CutNick(std::string_view nick, int max_bytes) {
  size_t limit = static_cast<size_t>(std::max(0, max_bytes));
  size_t end = 0;
  // Steps whole characters and stops before one that would pass the limit: with limit 3, "ab"
  // followed by a two-byte character stops at end 2, giving "ab".
  while (end < nick.size()) {
    size_t next = end + SjisCharLength(nick, end);
    if (next > limit) break;
    end = next;
  }
  return std::string(nick.substr(0, end));
}

std::optional<std::string> UnderscoreRetry(std::string_view nick, int max_length) {
  std::string retry(nick);
  // Only a nick at or past the limit is shortened. With limit 9, "alice" becomes "alice_".
  // "abcdefg__" loses its 'g' and becomes "abcdef___".
  if (retry.size() >= static_cast<size_t>(std::max(0, max_length))) {
    retry = CutNick(retry, max_length);
    size_t last = std::string::npos;
    size_t last_length = 0;
    for (size_t pos = 0; pos < retry.size(); pos += SjisCharLength(retry, pos)) {
      if (retry[pos] == '_') continue;
      last = pos;
      last_length = SjisCharLength(retry, pos);
    }
    // A nick made only of underscores has nothing left to drop.
    if (last == std::string::npos) return std::nullopt;
    retry.erase(last, last_length);
  }
  return retry + "_";
}

TNumberedRetry NumberedRetry(std::string_view nick, int number, int max_length) {
  std::string suffix = std::to_string(number);
  TNumberedRetry retry{std::string(nick), std::string()};
  // With "alice", number 12 and limit 6, 5+2 > 6, so the cut is "alic" and the candidate "alic12".
  // With limit 1 the cut is empty and the candidate is just "12".
  if (retry.cut.size() + suffix.size() > static_cast<size_t>(std::max(0, max_length))) {
    // A limit shorter than the number leaves nothing of the nick, never
    // less than nothing.
    retry.cut = CutNick(retry.cut, max_length - static_cast<int>(suffix.size()));
  }
  retry.candidate = retry.cut + suffix;
  return retry;
}

void TNickPolicy::OnRejected(TUnit& unit, int numeric) {
  if (numeric == kErroneousNickname) {
    if (unit.IsLoggedIn()) {
      // The server keeps the nick we had; the user's choice goes back.
      unit.NickRetries().RevertChoice();
      return;
    }
    // A nick that cleaning cannot improve would only be refused again:
    // the policy has to find another one.
    if (SanitizeNick(unit.NickRetries().Requested()) != unit.NickRetries().Requested()) {
      Clean(unit);
      return;
    }
  }
  // Nothing and any unknown value fall to default, and no retry is sent.
  switch (static_cast<TNickPolicyKind>(world_.Preferences().NickPolicy)) {
    case TNickPolicyKind::Underscores: RetryWithUnderscore(unit); break;
    case TNickPolicyKind::Numbers: RetryWithNumber(unit); break;
    case TNickPolicyKind::Ask:
      // Without a window to ask in (a headless run) the session must not
      // hang in registration: fall back to underscores.
      if (windows_.Host()) {
        Ask(unit);
      } else {
        RetryWithUnderscore(unit);
      }
      break;
    default: break;
  }
}

void TNickPolicy::Clean(TUnit& unit) {
  TNickRetries& retries = unit.NickRetries();
  // The sanitised nick becomes both the requested and the current nick before NICK is sent.
  retries.Request(SanitizeNick(retries.Requested()));
  unit.SetCurrentNick(retries.Requested());
  unit.SendCommand("NICK", retries.Requested(), std::string(), 2, 0);
}

void TNickPolicy::RetryWithUnderscore(TUnit& unit) {
  std::optional<std::string> retry = UnderscoreRetry(unit.NickRetries().Requested(), MaxNickLength(unit));
  if (!retry) {
    unit.PrintToUnit(TMessageKind::Error, std::string(), Sjis("使えるニックがありません"));
    // When no candidate is left, an error is printed and a connected unit is disconnected.
    if (unit.State() == TUnitState::Connected) unit.Disconnect(true, false);
    return;
  }
  unit.NickRetries().Request(*retry);
  SendRetry(unit, *retry);
}

void TNickPolicy::RetryWithNumber(TUnit& unit) {
  TNickRetries& retries = unit.NickRetries();
  TNumberedRetry retry = NumberedRetry(retries.Requested(), retries.TakeNumber(), MaxNickLength(unit));
  // The cut, not the candidate, is stored, so the next retry numbers the same base instead of
  // appending to the last number.
  retries.Request(retry.cut);
  SendRetry(unit, retry.candidate);
}

void TNickPolicy::SendRetry(TUnit& unit, const std::string& nick) {
  // Only before registration does the unit take the retry as its current nick.
  if (!unit.IsLoggedIn()) unit.SetCurrentNick(nick);
  unit.SendCommand("NICK", nick, std::string(), 2, 0);
}

void TNickPolicy::Ask(TUnit& unit) {
  // One question at a time: a burst of refusals must not stack dialogs.
  if (!asking_.insert(unit.Id()).second) return;
  TNickQuestion question{world_.Preferences().nick_list, unit.Nick(), unit.NickRetries().Requested(), unit.IsAway()};
  TNodeId id = unit.Id();
  // The callback captures the id, not the unit, since the unit may be gone by the time the answer
  // comes.
  windows_.Host()->AskNick(unit, question, [this, id](const TNickAnswer& answer) { ApplyAnswer(id, answer); });
}

void TNickPolicy::ApplyAnswer(TNodeId unit_id, const TNickAnswer& answer) {
  asking_.erase(unit_id);
  // The edited nick list is kept even when the answer is cancelled or the unit is gone.
  world_.Preferences().nick_list = answer.nick_list;
  TUnit* unit = world_.FindUnitById(unit_id);
  if (unit == nullptr || unit->IsClosing() || !answer.ok) return;
  if (!answer.nick.empty()) unit->SendNick(answer.nick, true);
  // An unchanged away state needs no AWAY.
  if (answer.away == unit->IsAway()) return;
  if (!answer.away) {
    unit->SendAway(std::string());
    return;
  }
  std::string message = unit->AwayMessage();
  // With no stored away message, the configured one is expanded. If that is also empty, "Gone" is
  // sent.
  if (message.empty()) {
    const std::string& configured = unit->Config().away_message;
    message = unit->ExpandVariables(configured);
  }
  unit->SendAway(message.empty() ? "Gone" : message);
}

}  // namespace zeph
