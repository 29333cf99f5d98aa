#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/capabilities.h"
#include "engine/irc_message.h"
#include "engine/sasl_session.h"

namespace zeph {

// What the negotiation needs of its unit.
class TCapOwner {
 public:
  virtual ~TCapOwner() = default;
  // A line of the negotiation (CAP, AUTHENTICATE), sent at once.
  virtual void SendNegotiation(const std::string& command, const std::string& argument) = 0;
  // PASS, NICK and USER go out now.
  virtual void SendRegistration() = 0;
  // The server offered an STS policy; true when the unit leaves this
  // connection for a secure one (nothing more happens on it).
  virtual bool OnStsOffer(const TStsOffer& offer) = 0;
  virtual const TServerConfig& CapConfig() const = 0;
  // The SASL login to make; built when it starts.
  virtual TSaslAccount SaslAccount() = 0;
  virtual void OnSaslSucceeded() = 0;
  // Once per connection at most, with the reason to print.
  virtual void OnSaslFailed(const std::string& reason) = 0;
};

// The capability negotiation of one connection (CAP 302): lists what the
// server offers, requests what the client wants of it, logs in with SASL
// when asked to, and ends with CAP END. A server without CAP (421, or no
// answer within kListSeconds) registers as if nothing had been asked.
class TCapNegotiation {
 public:
  static constexpr int kListSeconds = 5;
  // How long a request or a SASL step may wait for its answer.
  static constexpr int kStepSeconds = 30;
  // Capability names per CAP REQ line at most, in bytes.
  static constexpr size_t kMaxRequest = 400;

  explicit TCapNegotiation(TCapOwner& owner) : owner_(owner) {}

  // The connection is up: CAP LS 302. The registration lines follow at
  // once, or, with registration_waits, once the server's offer is known.
  void Begin(bool registration_waits);
  // The connection is gone.
  void Reset();
  // A received message (decoded). True when it belonged to the negotiation
  // and is shown nowhere.
  bool Handle(const TIrcMessage& message);
  void Tick();
  // The server registered us: nothing of the negotiation waits any more.
  void OnRegistered() { phase_ = TPhase::kDone; }

  bool IsEnabled(std::string_view name) const { return enabled_.contains(std::string(name)); }
  const std::map<std::string, std::string, std::less<>>& Offered() const { return offered_; }
  bool IsNegotiating() const { return phase_ != TPhase::kIdle && phase_ != TPhase::kDone; }

 private:
  enum class TPhase { kIdle, kListing, kRequesting, kAuthenticating, kDone };

  bool OnCap(const TIrcMessage& message);
  bool OnAuthenticate(const TIrcMessage& message);
  bool OnNumeric(const TIrcMessage& message);
  void Offer(std::string_view list);
  void Listed();
  void Register();
  // Requests every wanted capability that is offered and not yet on.
  void RequestWanted();
  void Request(std::vector<std::string> names);
  // Whether the answer's names are those of a request of ours; the request
  // is then answered.
  bool Answers(const std::vector<TCapItem>& items);
  void Requested();
  void StartSasl();
  void SaslFailed(const std::string& reason);
  void End();
  void Wait(TPhase phase, int seconds);

  TCapOwner& owner_;
  TPhase phase_ = TPhase::kIdle;
  int seconds_left_ = 0;
  bool registration_sent_ = false;
  // The names of each CAP REQ not yet answered, sorted: an answer counts
  // only for a request of ours.
  std::vector<std::vector<std::string>> requests_;
  bool sasl_tried_ = false;
  std::string sasl_mechanisms_;  // as a 908 listed them
  std::unique_ptr<TSaslSession> sasl_;
  std::map<std::string, std::string, std::less<>> offered_;
  std::set<std::string> enabled_;
};

}  // namespace zeph
