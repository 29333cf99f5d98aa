#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "settings/server_config.h"
#include "display/line_composition.h"
#include "display/message_kind.h"
#include "engine/cap_negotiation.h"
#include "engine/channel.h"
#include "engine/channel_mode.h"
#include "engine/encoding.h"
#include "engine/encoding_foreign_names.h"
#include "engine/irc_connection.h"
#include "engine/labeled_requests.h"
#include "engine/nick_retries.h"
#include "engine/own_address.h"
#include "engine/received_event.h"
#include "engine/rejoin_manager.h"
#include "engine/server_support.h"
#include "engine/session_replies.h"
#include "engine/target_index.h"
#include "net/resolver.h"
#include "engine/tree_node.h"
#include "engine/who_queue.h"

namespace zeph {

class TWorld;
struct TPreferences;

enum class TUnitState { Idle = 0, Connecting = 1, Connected = 2, LoggedIn = 3 };

// The host a unit connects to: the configured one may carry a comment,
// «irc.example.net (ExampleNet)».
std::string ConnectionHostOf(const std::string& hostname);

// A channel name with the key to join it.
using TJoinEntry = std::pair<std::string, std::string>;

// One server entry and the IRC session that runs on it.
class TUnit final : public TTreeNode,
                    public TMemberGroupSource,
                    private TIrcConnectionListener,
                    private TResolverListener,
                    private TCapOwner {
 public:
  // Ticks the server gets to close the connection after our QUIT.
  static constexpr int kQuitCountdown = 6;

  TUnit(TWorld& world, TServerConfig config);
  ~TUnit() override;

  TWorld& World() const { return world_; }
  const TPreferences& Prefs() const;
  TServerConfig& Config() { return config_; }
  const TServerConfig& Config() const { return config_; }
  const std::string& Name() const { return config_.name; }
  // A new name; the log files move to the files of the name.
  void Rename(const std::string& name);

  // On the first unit connected at start-up, its first joined channel gets
  // selected: once.
  void SelectFirstJoinedChannel() { select_first_channel_ = true; }
  bool TakeFirstChannelSelection() { return std::exchange(select_first_channel_, false); }

  // --- Session ---------------------------------------------------------
  TUnitState State() const { return state_; }
  bool IsLoggedIn() const { return state_ == TUnitState::LoggedIn; }
  bool IsClosing() const { return closing_; }
  // QUIT was sent and the server has not closed the connection yet.
  bool IsWaitingForQuit() const { return quit_pending_ && connection_.IsConnected(); }
  int SessionEncoding() const { return session_encoding_; }
  TWireEncoding Wire() const;
  std::string Decode(std::string_view wire) const { return Wire().Decode(wire); }
  std::string Encode(std::string_view text) const { return Wire().Encode(text); }

  const std::string& ServerName() const { return server_name_; }
  const std::string& Nick() const { return current_nick_; }
  void SetCurrentNick(std::string nick);
  // The server confirmed our nick change: the retries start again, and the
  // nick the user chose is the one a restoring reconnection registers.
  void ChangeOwnNick(const std::string& nick);
  // Whether a nick is ours: an exact comparison, as the server confirmed it.
  bool IsOwnNick(std::string_view nick) const { return nick == current_nick_; }
  // The nick the title and the first login use: current while logged in.
  const std::string& DisplayNick() const { return IsLoggedIn() ? current_nick_ : config_.nick; }

  // The state of nick-in-use retries, which the nick policy of the replies
  // keeps; a new session starts it again.
  TNickRetries& NickRetries() { return nick_retries_; }
  const TNickRetries& NickRetries() const { return nick_retries_; }
  // Our user modes; "a" is the away state, the one fact that sounds, talks
  // and the title follow.
  const TUserMode& UserMode() const { return user_mode_; }
  bool IsAway() const { return user_mode_.a; }
  // A MODE for our nick changes some modes; the mode reply states them all.
  void ApplyUserMode(const std::string& modes);
  void SetUserMode(const std::string& modes);
  void SetAway(bool away);
  const std::string& AwayMessage() const { return away_message_; }
  // What the reply and CTCP handlers note during a session; the unit
  // clears it with the session.
  TSessionReplies& Replies() { return replies_; }
  const TSessionReplies& Replies() const { return replies_; }

  // Our user and host as the server reports us.
  const std::string& OwnUser() const { return own_user_; }
  const std::string& OwnHost() const { return own_host_; }
  // Our IPv4 address for DCC offers, in network byte order; kNone while
  // unknown. It is resolved from a host chosen by IPResolveMethod: the host
  // of our own JOIN echo, or the one a GETADDRESS self-query reported.
  uint32_t OwnAddress() const { return own_address_; }
  // The same, dotted ("192.0.2.1"); empty while unknown.
  std::string OwnAddressText() const;
  const std::string& OwnAddressJoinHost() const { return own_address_join_host_; }
  const std::string& OwnAddressCtcpHost() const { return own_address_ctcp_host_; }
  // Resolves a host as our own address.
  void ResolveOwnAddress(const std::string& host);
  // IPResolveMethod or IPAddress changed: a logged-in unit switches at
  // once, from the hosts it has already seen where it can.
  void OwnAddressSettingsChanged(const TOwnAddressSettings& before);
  // Our own JOIN echo shows our address as the server sees it.
  void NoteOwnAddress(const std::string& user, const std::string& host);
  // So does the answer to a GETADDRESS query to ourselves.
  void NoteQueriedAddress(const std::string& user, const std::string& host);

  // Whether a lost connection is made again, after how many attempts.
  bool AutoReconnect() const { return auto_reconnect_; }
  void SetAutoReconnect(bool on) { auto_reconnect_ = on; }

  void Connect();
  void ConnectAfter(int seconds);
  void Disconnect(bool by_user, bool timed_out);
  void CancelReconnect();
  // Down, with a reconnection counting down.
  bool IsReconnectPending() const { return state_ == TUnitState::Idle && auto_reconnect_ && reconnect_countdown_ > 0; }
  // From the start of a connection until it is closed.
  bool IsConnectionUp() const { return state_ != TUnitState::Idle; }
  // Before the unit goes away: QUIT when logged in, then close everything.
  void Shutdown(bool force);
  void OnTick();
  // Run by the welcome-type replies (1, 376, 422); once per session.
  void OnLoggedIn(const TIrcMessage& message);
  // Handles one received message as the server sent it (texts still in the
  // wire encoding): decodes it, keeps the session state, and hands it to
  // the protocol handlers.
  void Dispatch(TIrcMessage& message);
  // The server asked whether we are alive: the keep-alive counts afresh
  // and the answer goes out at once.
  void AnswerPing(const std::string& server);

  // Every command the engine sends passes here: the texts are encoded for
  // the wire and the line queued with its flood penalty and priority. What
  // the client answers on its own says so, and is bounded.
  void SendCommand(const std::string& command, const std::string& middle, const std::string& trailing,
                   int penalty, int priority, TAutomatic automatic = TAutomatic::kNo);
  TIrcConnection& Connection() { return connection_; }
  // While one lives, what the unit sends is an event macro's or a
  // plug-in's, not the user's: it waits bounded (TAutomatic::kMacro).
  class TMacroSending {
   public:
    explicit TMacroSending(TUnit& unit) : unit_(unit) { ++unit_.macro_sending_; }
    ~TMacroSending() { --unit_.macro_sending_; }
    TMacroSending(const TMacroSending&) = delete;
    TMacroSending& operator=(const TMacroSending&) = delete;

   private:
    TUnit& unit_;
  };

  // --- Secure connections and login ----------------------------------------
  // The capabilities the server offers and those it enabled for us.
  const TCapNegotiation& Capabilities() const { return caps_; }
  // What the server's ISUPPORT lines announced in this session.
  const TServerSupport& Support() const { return support_; }
  // Our labeled requests are answered with their labels: a reply that
  // carries none answers someone else's request.
  bool TiesReplies() const { return caps_.IsEnabled("labeled-response"); }
  // After a refused certificate, the user's answer: trust the certificate
  // with this fingerprint for this run, or for good (stored in the entry,
  // the tree saved), and connect again.
  void TrustCertificate(const std::string& fingerprint, bool always);

  // --- The received line being handled ---------------------------------
  const TReceivedEvent& Event() const { return event_; }
  // What the line causes stays quiet: it replays the past, or its target
  // held it already. Such a line sounds, flashes and raises nothing.
  bool IsQuietEvent() const { return event_.replay || event_.dropped || event_.own; }
  void MarkOwnEvent() { event_.own = true; }
  // The server sends our PRIVMSG and NOTICE back to us: they are shown
  // from there, once, with the server's time.
  bool EchoesOwnMessages() const { return caps_.IsEnabled("echo-message"); }

  // --- Targets ---------------------------------------------------------
  const std::vector<std::unique_ptr<TChannel>>& Channels() const { return channels_; }
  // Moves a target one place up (-1) or down (1) among the unit's targets;
  // false at either end.
  bool MoveTarget(const TChannel& target, int step);
  // The target last selected in this unit, for the unit walks of the keys.
  TNodeId RememberedChannel() const { return remembered_channel_; }
  // What was last selected in this unit: a target, or its console (null).
  TChannel* LastSelectedTarget() const { return FindById(last_selected_); }
  void RememberSelection(TNodeId target) {
    last_selected_ = target;
    if (target != kNoNode) remembered_channel_ = target;
  }
  TChannel* FindChannel(std::string_view name) const;
  TChannel* FindByWireName(std::string_view name) const;
  TChannel* FindTarget(std::string_view name) const;
  TChannel* FindById(TNodeId id) const;
  // The targets named come first, in that order.
  void ReorderTargets(const std::vector<TNodeId>& ids);
  // A new channel target from a tree entry; null when the name is taken.
  TChannel* AddChannel(const TChannelConfig& config);
  TChannel* OpenTalk(const std::string& nick, const std::string& user, const std::string& host);
  // A talk opened by someone writing to us. At most kMaxPeerTalks of them
  // exist at once, so a crowd of strangers cannot grow the tree without
  // end: beyond that it is null, and the first refusal says so once in the
  // unit log.
  static constexpr int kMaxPeerTalks = 100;
  TChannel* OpenPeerTalk(const std::string& nick, const std::string& user, const std::string& host);
  // A message OpenPeerTalk found no room for still goes to the nick's talk
  // log file when talk logs are on; no talk is made for it.
  void LogBeyondTalkCap(TMessageKind kind, const std::string& nick, const std::string& text);
  TLogFile& CappedTalkLog() { return capped_talk_log_; }
  TChannel* OpenDccChat(const std::string& nick, const std::string& user, const std::string& host);
  // A channel our JOIN echo names and the tree does not know: kept in the
  // tree when its name can be stored and joined again as it is.
  TChannel& AdoptJoinedChannel(const std::string& wire_name, const std::string& display);
  // Parts a joined channel, ends a talk, and destroys the target.
  void CloseTarget(TChannel& target);
  // A target's name or wire name changed: the look-ups follow it.
  void TargetNamesChanged(TChannel& target);
  // Who the user is, for classifying members by user group.
  std::string_view CurrentNick() const override { return current_nick_; }
  const std::vector<std::string>& SelfMasks() const override;
  const std::array<TUserGroup, kUserGroupCount>& UserGroups() const override;
  // What the server tells of a user reaches him in every target he is in.
  void SetMemberFacts(std::string_view nick, const TMemberFacts& facts);
  // His user and host changed (CHGHOST); auto-op looks at him again.
  void ChangeMemberAddress(const std::string& nick, const std::string& user, const std::string& host);
  // After a reconnection a channel asks the server's history for what was
  // said since its last line (CHATHISTORY, where offered).
  static constexpr int kHistoryLines = 500;
  void RequestHistorySince(TChannel& channel, std::time_t since);
  // The "!" channels put into a JOIN and not yet joined (upper-cased).
  std::set<std::string>& SafeJoins() { return safe_joins_; }

  // --- Printing --------------------------------------------------------
  // Each returns whether the line hit a keyword.
  bool PrintToUnit(TMessageKind kind, const std::string& nick, const std::string& text,
                   const std::string& channel_name = std::string(), bool keyword_check = false);
  bool PrintToChannel(TChannel& target, TMessageKind kind, const std::string& nick, const std::string& text,
                      bool keyword_check = false);
  // The target's own log only, no console copy.
  bool PrintOwnLog(TChannel& target, TMessageKind kind, const std::string& nick, const std::string& text);
  void PrintToConsole(TMessageKind kind, const std::string& text, TChannel* target = nullptr);
  void PrintSystem(const std::string& text, TChannel* target = nullptr);
  // The unit log only, no console copy.
  bool PrintOwnLogOfUnit(TMessageKind kind, const std::string& nick, const std::string& text);
  // An invitation: activating the line joins the channel when it names one.
  void PrintInvitation(const std::string& nick, const std::string& text, const std::string& channel);

  // --- Outgoing commands ---------------------------------------------------
  enum class TMessageType { Privmsg, Notice, Action };
  void SendMessage(const std::string& target, const std::string& text, TMessageType type);
  void SendCtcpQuery(const std::string& target, const std::string& text);
  void SendCtcpReply(const std::string& target, const std::string& text,
                     TAutomatic automatic = TAutomatic::kNo);
  void SendJoin(const std::string& channels, const std::string& keys);
  void SendPart(const std::string& channel, const std::string& message);
  void SendMode(const std::string& target, const std::string& modes, TAutomatic automatic = TAutomatic::kNo);
  void SendNick(const std::string& nick, bool remember);
  void SendAway(const std::string& message);
  void SendQuit(const std::string& message);
  void SendKick(const std::string& channel, const std::string& nicks, const std::string& reason, int penalty);
  void SendTopic(const std::string& channel, const std::string& topic);
  void SendTopicQuery(const std::string& channel);
  void SendInvite(const std::string& nick, const std::string& channel);
  void SendWhois(const std::string& nick);
  void SendList(const std::string& argument);
  void SendNames(const std::string& channel);
  // Gives or takes "o" or "v" for many nicks: removals first, then
  // additions, three nicks per MODE line.
  void SendMassMode(const std::string& channel, char letter, const std::vector<std::string>& remove,
                    const std::vector<std::string>& add, TAutomatic automatic = TAutomatic::kNo);

  // --- Joining, member information, retries -------------------------------
  int AutoJoinAtLogin();
  // A channel to join once at the next login, besides the listed ones (a
  // link opened while the unit was offline).
  void JoinAtNextLogin(std::string channel, std::string key) {
    joins_at_login_.emplace_back(std::move(channel), std::move(key));
  }
  void JoinChannels(const std::vector<TJoinEntry>& list);
  TWhoQueue& WhoQueue() { return who_queue_; }
  // The WHOX token of the requests for member details: the replies that
  // carry it fill the member list.
  static constexpr std::string_view kMemberWhoToken = "1";
  // Asks who a channel's members are (address, real name, server, away
  // state and, with WHOX, account), labeled where the server allows.
  void RequestMemberDetails(const std::string& wire_name);
  TRejoinManager& Rejoins() { return rejoins_; }

  // --- Auto-op and operator recovery ---------------------------------------
  void CheckAutoOp(TChannel& channel, const std::string& nick, const std::string& user, const std::string& host);
  void AutoOpPass(TChannel& channel);
  void PushToOpQueue(TChannel& channel, const std::string& nick);
  void OpQueueTick(TChannel& channel, bool counting);
  // After another user left: leave and re-create a channel we are alone in
  // without operator status.
  void RecoverOperator(TChannel& channel);

  // Offers an event to the unit's macros unless all macros are stopped.
  void RaiseMacroEvent(const TIrcMessage& event);
  // A configured text (away, quit, part message...) with the macro
  // variables expanded; as it is when there is no macro engine.
  std::string ExpandVariables(const std::string& text);
  void PlayEventSound(bool enabled, const std::string& file);

 private:
  // The auto-join entries, or after a reconnection the channels we were in.
  int JoinListedAtLogin();
  void Changed() override;
  // TIrcConnectionListener
  void OnConnected() override;
  void OnClosed() override;
  void OnResolved() override {}
  void OnMessage(TIrcMessage& message) override;
  void OnSent(TOutgoingMessage& message) override;
  void OnError(const std::string& text) override;
  void OnLineDropped() override;
  void OnOversizedTags();
  void OnMacroLinesDropped() override;
  void OnCertificateRefused(const TPeerCertificate& certificate) override;
  // TCapOwner
  void SendNegotiation(const std::string& command, const std::string& argument) override;
  void SendRegistration() override;
  bool OnStsOffer(const TStsOffer& offer) override;
  const TServerConfig& CapConfig() const override { return config_; }
  TSaslAccount SaslAccount() override;
  void OnSaslSucceeded() override;
  void OnSaslFailed(const std::string& reason) override;
  // TResolverListener: our own address for DCC.
  void OnResolved(TResolver& resolver) override;
  void OnResolveFailed(TResolver& resolver) override;
  // Method 0: this machine's name, or the interface the server is reached by.
  void ResolveLocalMachine();

  void DoConnect(bool first);
  // A received 005: the session acts on what it announces.
  void ReadSupport(const TIrcMessage& m);
  // The notify list (the preferences' ISON targets) goes to the server's
  // MONITOR, within its limit.
  void MonitorNotifyList();
  // A received line answers one of our labeled requests, or not.
  TLabeledRequest TieToRequest(const TIrcMessage& m);
  TOutgoingMessage Outgoing(const std::string& command, const std::string& middle, const std::string& trailing,
                            int penalty, TAutomatic automatic) const;
  // The socket's proxy and TLS settings for the next connection; the port
  // to connect to (an STS policy may move it), or 0 when the entry's
  // settings cannot be used.
  int PrepareSocket(const std::string& host);
  // The client certificate file's text; false when it cannot be read.
  bool ReadClientCertificate(std::string* pem);
  void Register();
  bool SendsPassword() const;
  // The port an STS policy or an upgrade sends a plain entry to, with TLS.
  std::optional<int> StsPort(const std::string& host) const;
  void OnDisconnected(bool by_user, bool timed_out);
  void ReconnectStep();
  void LoginTimeoutStep();
  void KeepAliveStep();
  void DelayedConnectStep();
  void StartOwnAddressLookup();
  void TakeOwnAddressStep(const TOwnAddressStep& step);
  void ChannelTick(TChannel& channel);
  TChannel& CreateTarget(const TChannelConfig& config, TTargetKind kind);
  void SendJoinBatch(const std::string& names, const std::string& keys);
  void ProtocolLog(bool sent, std::string_view wire_line);
  // Whether the node's log takes a line: not when it holds the line's
  // message id, nor, for a replayed line, the same text at the same time.
  bool IsNewLine(TTreeNode& node, const TLogLineSource& source);
  // After a restart the log file's last lines are what the node held.
  void LoadRecentLines(TTreeNode& node);
  // Every text of a received message into internal text, each read in the
  // encoding its own bytes show; names that came in the other encoding are
  // remembered with their bytes.
  void DecodeReceived(TIrcMessage& m);
  std::string DecodeName(const TWireEncoding& wire, std::string_view name);
  std::string DecodeNickList(const TWireEncoding& wire, std::string_view list);
  void NoteName(const TWireEncoding& wire, std::string_view name, std::string_view raw, bool foreign);
  TLineRequest LineRequest(TLogKind log, TChannel* target, TMessageKind kind, const std::string& nick,
                           const std::string& channel_name) const;
  TLogLineSource ComposeSource(TLogKind log, TChannel* target, TMessageKind kind, const std::string& nick,
                               const std::string& text, const std::string& channel_name, const TLinkKey& link) const;
  // One line into the own log of the unit (target null) or of a target;
  // null when the kind's own-log flag is off. The line's source goes to
  // composed when given.
  const TLogLine* AddOwnLine(TChannel* target, TMessageKind kind, const std::string& nick, const std::string& text,
                             const std::string& channel_name, bool keyword_check, const TLinkKey& link,
                             TLogLineSource* composed = nullptr);
  // own: the source of the same event's own-log line, if there was one; the
  // copy is made from it.
  void AddConsoleLine(TChannel* target, TMessageKind kind, const std::string& nick, const std::string& text,
                      const std::string& channel_name, bool keyword_check, const TLinkKey& link,
                      TLogLineSource* own = nullptr);
  // The own-log line and, when the routing lets it through, its console copy.
  const TLogLine* PrintLines(TChannel* target, TMessageKind kind, const std::string& nick, const std::string& text,
                             const std::string& channel_name, bool keyword_check, const TLinkKey& link);
  // Whether lines of the node are copied to the console now.
  bool ConsoleCopyPasses(const TTreeNode& node, bool console_switch) const;
  int NickClass(const TChannel* target, const std::string& nick) const;

  TWorld& world_;
  TServerConfig config_;
  TIrcConnection connection_;
  TCapNegotiation caps_{*this};
  TOpenBatches batches_;
  TLabeledRequests labels_;
  TServerSupport support_;
  TReceivedEvent event_;
  // The nodes the current event printed to, whose message id it noted.
  std::vector<TNodeId> event_nodes_;
  std::string line_key_;  // IsNewLine's buffers
  std::string line_key_spare_;
  // A certificate the user trusted for this run ("connect this once").
  std::string accepted_fingerprint_;
  // A server told us over plain text to use TLS on this port (STS): every
  // connection of this run does.
  int sts_port_ = 0;
  // Where the current connection goes.
  std::string connection_host_;
  int connection_port_ = 0;
  std::vector<std::unique_ptr<TChannel>> channels_;
  // Look-ups of channels_; a look-up may make its keys again.
  mutable TTargetIndex target_index_;
  int peer_talks_ = 0;
  bool peer_talk_limit_told_ = false;
  // The talk log files of strangers refused a talk by the cap, written in
  // turn.
  TLogFile capped_talk_log_;
  TWhoQueue who_queue_;
  TRejoinManager rejoins_;
  TResolver local_resolver_;
  bool resolving_machine_ = false;  // local_resolver_ looks up this machine's name
  std::set<std::string> safe_joins_;
  bool built_ = false;  // targets made from here on are announced as they come

  TUnitState state_ = TUnitState::Idle;
  int session_encoding_ = 0;
  // Kept across sessions: a channel to rejoin keeps its server bytes.
  TForeignNames foreign_names_;
  // DecodeReceived's output buffer, traded with each field it decodes.
  std::string decoded_;
  std::string server_name_;
  std::string current_nick_;
  TNickRetries nick_retries_;
  TUserMode user_mode_;
  // Sent with NICK at registration: the configured nick, or with
  // RestoreNickAndAwayOnReconnect the last nick the user changed to.
  std::string registration_nick_;
  int nick_retry_count_ = 0;
  std::string away_message_;
  TSessionReplies replies_;
  std::string own_user_;
  std::string own_host_;
  uint32_t own_address_ = TResolver::kNone;
  std::string own_address_join_host_;
  std::string own_address_ctcp_host_;
  bool auto_reconnect_ = false;
  int reconnect_attempts_ = 0;
  int reconnect_countdown_ = 0;
  bool select_first_channel_ = false;
  TNodeId remembered_channel_ = kNoNode;
  TNodeId last_selected_ = kNoNode;
  std::string user_nick_request_;  // the nick change the user asked for last
  bool login_timeout_enabled_ = false;
  int login_countdown_ = 0;
  bool rejoin_pending_ = false;
  std::vector<TJoinEntry> rejoin_list_;
  std::vector<TJoinEntry> joins_at_login_;
  bool closing_ = false;
  bool quit_pending_ = false;
  int quit_countdown_ = 0;
  int seconds_since_ping_ = 0;
  bool line_drop_told_ = false;  // this connection's overlong line was reported
  bool oversized_tags_told_ = false;
  int macro_sending_ = 0;        // TMacroSending objects alive
  bool delayed_connect_ = false;
  int delayed_connect_seconds_ = 0;
};

}  // namespace zeph
