/*
 * Runs the capability negotiation of one connection as a phase machine. Begin sends CAP LS and
 * waits in the listing phase, and Handle routes CAP, AUTHENTICATE and numeric replies while the
 * phase is not idle. When the listing ends, the registration goes out and every wanted capability
 * is requested. Once all requests are answered, SASL starts if it is enabled and configured;
 * otherwise CAP END ends the negotiation. requests_ keeps the sorted names of each unanswered CAP
 * REQ so that ACK and NAK can be matched, and Tick counts seconds_left_ down and ends or fails the
 * step that runs out.
 */
#include "engine/cap_negotiation.h"

#include <algorithm>

#include "platform/sjis.h"

namespace zeph {
namespace {

// The numerics of a SASL login that ends without an account.
bool IsSaslFailure(int numeric) { return numeric == 902 || (numeric >= 904 && numeric <= 907); }

// Matches whole comma-separated items only: "PLAIN,EXTERNAL" has "EXTERNAL" but not "EXT". The <=
// test also checks an empty item after a trailing comma.
bool CommaListHas(std::string_view list, std::string_view word) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    if (list.substr(start, end - start) == word) return true;
    start = end + 1;
  }
  return false;
}

// Subcommands are compared in ASCII upper case, so "ls" and "LS" are treated alike.
std::string Upper(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

}  // namespace

void TCapNegotiation::Begin(bool registration_waits) {
  // Clears everything left over from an earlier connection before the new listing begins.
  Reset();
  owner_.SendNegotiation("CAP", "LS 302");
  Wait(TPhase::kListing, kListSeconds);
  // Without waiting, the registration goes out right after CAP LS; Register's flag stops Listed
  // from sending it again.
  if (!registration_waits) Register();
}

void TCapNegotiation::Reset() {
  phase_ = TPhase::kIdle;
  seconds_left_ = 0;
  registration_sent_ = false;
  requests_.clear();
  sasl_tried_ = false;
  sasl_mechanisms_.clear();
  sasl_.reset();
  offered_.clear();
  enabled_.clear();
}

void TCapNegotiation::Wait(TPhase phase, int seconds) {
  phase_ = phase;
  seconds_left_ = seconds;
}

bool TCapNegotiation::Handle(const TIrcMessage& message) {
  // While idle, nothing is taken as part of the negotiation, so every message goes on to normal
  // handling.
  if (phase_ == TPhase::kIdle) return false;
  if (message.command == "CAP") return OnCap(message);
  if (message.command == "AUTHENTICATE") return OnAuthenticate(message);
  if (message.numeric > 0) return OnNumeric(message);
  return false;
}

bool TCapNegotiation::OnCap(const TIrcMessage& message) {
  const std::string sub = Upper(message.Param(1));
  // The capability list is always the last parameter.
  const std::string& list = message.params.empty() ? std::string() : message.params.back();
  if (sub == "LS") {
    Offer(list);
    // "CAP * LS * :..." says that more lines follow.
    bool more = message.ParamCount() >= 4 && message.Param(2) == "*";
    if (!more && phase_ == TPhase::kListing) Listed();
    // An answer after we stopped waiting: capabilities can still be had.
    else if (!more && phase_ == TPhase::kDone) RequestWanted();
  } else if (sub == "ACK" || sub == "NAK") {
    std::vector<TCapItem> items = ParseCapList(list);
    // Matched before enabled_ changes; an ACK updates enabled_ whether or not it answers one of
    // our requests.
    bool ours = Answers(items);
    if (sub == "ACK") {
      for (const TCapItem& item : items) {
        // A name with a leading '-' in an ACK turns that capability off.
        if (!item.name.empty() && item.name[0] == '-') enabled_.erase(item.name.substr(1));
        else enabled_.insert(item.name);
      }
    } else if (ours && items.size() > 1) {
      // One capability the server does not grant refuses the whole
      // request: the others are asked for one by one.
      for (const TCapItem& item : items) Request({item.name});
    }
    // The negotiation moves on only when the last outstanding request of the requesting phase has
    // been answered.
    if (ours && requests_.empty() && phase_ == TPhase::kRequesting) Requested();
  } else if (sub == "NEW") {
    Offer(list);
    // After the negotiation, newly offered capabilities are requested at once, without the
    // registration-only ones.
    if (phase_ == TPhase::kDone) RequestWanted();
  } else if (sub == "DEL") {
    for (const TCapItem& item : ParseCapList(list)) {
      offered_.erase(item.name);
      enabled_.erase(item.name);
    }
  }
  return true;
}

void TCapNegotiation::Offer(std::string_view list) {
  // A repeated name keeps the value of its latest offer.
  for (TCapItem& item : ParseCapList(list)) offered_[item.name] = std::move(item.value);
  auto sts = offered_.find("sts");
  // If the owner leaves for a secure connection, the phase becomes idle, which stops Listed and
  // every later step.
  if (sts != offered_.end() && owner_.OnStsOffer(ParseStsOffer(sts->second))) phase_ = TPhase::kIdle;
}

void TCapNegotiation::Listed() {
  if (phase_ == TPhase::kIdle) return;  // left for a secure connection
  Register();
  RequestWanted();
  // With nothing to request, CAP END follows right away.
  if (requests_.empty()) End();
}

void TCapNegotiation::Register() {
  if (registration_sent_) return;
  registration_sent_ = true;
  owner_.SendRegistration();
}

void TCapNegotiation::RequestWanted() {
  std::vector<std::string> names;
  size_t length = 0;
  for (const TCapability& capability : RequestedCapabilities()) {
    // Skips names that are not offered or are already on, names the configuration does not want,
    // and registration-only names once the negotiation is done.
    if (!offered_.contains(capability.name) || IsEnabled(capability.name)) continue;
    if (capability.wanted && !capability.wanted(owner_.CapConfig())) continue;
    if (capability.registration_only && phase_ == TPhase::kDone) continue;
    // Packs names into lines of at most kMaxRequest bytes, counting the separating spaces. With
    // 395 bytes used, a 10-byte name needs 395+1+10=406 > 400, so the line goes out and the name
    // starts the next one. A single name over the limit still goes out alone.
    if (!names.empty() && length + 1 + capability.name.size() > kMaxRequest) {
      Request(std::move(names));
      names.clear();
      length = 0;
    }
    length += (names.empty() ? 0 : 1) + capability.name.size();
    names.emplace_back(capability.name);
  }
  if (!names.empty()) Request(std::move(names));
  // Only before the negotiation is done is there a timer; later requests go out without one.
  if (!requests_.empty() && phase_ != TPhase::kDone) Wait(TPhase::kRequesting, kStepSeconds);
}

void TCapNegotiation::Request(std::vector<std::string> names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : " ") + name;
  owner_.SendNegotiation("CAP", "REQ :" + list);
  // Sorted after sending, so the line keeps its order while the stored names compare with Answers'
  // sorted list.
  std::sort(names.begin(), names.end());
  requests_.push_back(std::move(names));
}

bool TCapNegotiation::Answers(const std::vector<TCapItem>& items) {
  std::vector<std::string> names;
  for (const TCapItem& item : items) names.push_back(item.name[0] == '-' ? item.name.substr(1) : item.name);
  std::sort(names.begin(), names.end());
  // The answer must name exactly the request's set; a partial answer matches nothing.
  auto request = std::find(requests_.begin(), requests_.end(), names);
  if (request == requests_.end()) return false;
  requests_.erase(request);
  return true;
}

void TCapNegotiation::Requested() {
  // sasl_tried_ allows a single SASL attempt per connection.
  if (IsEnabled("sasl") && owner_.CapConfig().sasl_mechanism != kSaslNone && !sasl_tried_) {
    StartSasl();
  } else {
    End();
  }
}

void TCapNegotiation::StartSasl() {
  sasl_tried_ = true;
  std::string_view mechanism = TSaslSession::MechanismName(owner_.CapConfig().sasl_mechanism);
  // A server that names its mechanisms (sasl=PLAIN,EXTERNAL) is not asked
  // for another.
  const std::string& offered = offered_["sasl"];
  // A plain "sasl" offer with no value lets any configured mechanism be tried.
  if (!offered.empty() && !CommaListHas(offered, mechanism)) {
    owner_.OnSaslFailed(Sjis("サーバがこの認証方式に対応していません (対応: ") + offered + ")");
    End();
    return;
  }
  sasl_ = std::make_unique<TSaslSession>(owner_.SaslAccount());
  Wait(TPhase::kAuthenticating, kStepSeconds);
  owner_.SendNegotiation("AUTHENTICATE", std::string(mechanism));
}

bool TCapNegotiation::OnAuthenticate(const TIrcMessage& message) {
  if (phase_ != TPhase::kAuthenticating || !sasl_) return true;
  // Every server step restarts the step timer.
  seconds_left_ = kStepSeconds;
  for (const std::string& piece : sasl_->OnServer(message.Param(0))) owner_.SendNegotiation("AUTHENTICATE", piece);
  if (sasl_->Failed()) {
    // "*" aborts the exchange on the server before the failure is reported.
    owner_.SendNegotiation("AUTHENTICATE", "*");
    SaslFailed(sasl_->Failure());
  }
  return true;
}

bool TCapNegotiation::OnNumeric(const TIrcMessage& message) {
  // A server without CAP: registration goes on as it always did.
  if ((message.numeric == 421 || message.numeric == 451) && Upper(message.Param(1)) == "CAP") {
    if (phase_ == TPhase::kListing) {
      Register();
      // The phase is set to done directly, without sending CAP END.
      phase_ = TPhase::kDone;
    }
    return true;
  }
  bool sasl_reply = message.numeric == 903 || message.numeric == 908 || IsSaslFailure(message.numeric);
  // Other numerics, and SASL numerics when no login was tried, go on to normal handling.
  if (!sasl_reply || !sasl_tried_) return false;
  if (phase_ != TPhase::kAuthenticating) return true;  // the login is over; what follows is its echo
  if (message.numeric == 908) {
    // The mechanism list is kept for the failure message; the login goes on waiting.
    sasl_mechanisms_ = message.Param(1);
  } else if (message.numeric == 903) {
    owner_.OnSaslSucceeded();
    End();
  } else {
    std::string reason = message.params.empty() ? std::string() : message.params.back();
    if (!sasl_mechanisms_.empty()) reason += Sjis(" (対応: ") + sasl_mechanisms_ + ")";
    SaslFailed(reason);
  }
  return true;
}

void TCapNegotiation::SaslFailed(const std::string& reason) {
  owner_.OnSaslFailed(reason);
  End();
}

void TCapNegotiation::End() {
  // Returns at once when idle or done, so CAP END goes out at most once per negotiation.
  if (phase_ == TPhase::kDone || phase_ == TPhase::kIdle) return;
  phase_ = TPhase::kDone;
  sasl_.reset();
  owner_.SendNegotiation("CAP", "END");
}

void TCapNegotiation::Tick() {
  // Acts only while negotiating and when the count reaches zero: with kListSeconds 5, the fifth
  // call after Begin is the one that acts.
  if (!IsNegotiating() || --seconds_left_ > 0) return;
  switch (phase_) {
    case TPhase::kListing:
      // No answer: a server without CAP, or one too slow for us. CAP END
      // frees the second; the first takes it as an unknown command.
      Register();
      End();
      break;
    case TPhase::kAuthenticating:
      owner_.SendNegotiation("AUTHENTICATE", "*");
      SaslFailed(Sjis("サーバが応答しません"));
      break;
    // A request left unanswered ends the negotiation with CAP END.
    default: End(); break;
  }
}

}  // namespace zeph
