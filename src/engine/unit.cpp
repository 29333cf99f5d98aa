/*
 * Runs one IRC server session from connecting to disconnecting. Connect resets the session and
 * calls DoConnect, which prepares the socket and opens the connection. OnConnected then leads to
 * Register, which starts capability negotiation; that in turn calls SendRegistration, and the
 * first welcome-type reply seen by Dispatch leads to OnLoggedIn. OnTick runs once a second and
 * drives the steps of the current state: reconnect and delayed-connect countdowns while idle, the
 * login timeout while connected, and the WHO queue, rejoins and keep-alive once logged in.
 * Disconnect, OnClosed, OnError and a failed DoConnect all end in OnDisconnected, which clears the
 * session state and records the joined channels for the next login.
 */
#include "engine/unit.h"

#include "settings/preferences.h"
#include "net/byte_buffer.h"
#include "engine/channel_name.h"
#include "engine/monitor_lists.h"
#include "engine/secret_lines.h"
#include "engine/world.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"

namespace zeph {

// Cuts at the first space, parenthesis or comma, so "irc.example.net (ExampleNet)" gives
// "irc.example.net". A name with none of these is returned whole, because find_first_of yields
// npos and substr then keeps everything.
std::string ConnectionHostOf(const std::string& hostname) {
  return hostname.substr(0, hostname.find_first_of(" (),"));
}

namespace {

// The three server-related preference switches handed to the tree node base.
TNodeSwitches SwitchesOf(const TPreferences& prefs) {
  return TNodeSwitches{prefs.ServerUpdate, prefs.ServerAllLog, prefs.ServerKeyword};
}

}  // namespace

// The callbacks capture this: the WHO queue calls RequestMemberDetails and the rejoin manager
// calls JoinChannels. Their settings are read from Prefs on each call, so a changed preference
// applies without rebuilding them.
TUnit::TUnit(TWorld& world, TServerConfig config)
    : TTreeNode(world.LineBuilder(), world.LogFiles(), TLogFileKind::Unit, SwitchesOf(world.Preferences())),
      world_(world),
      config_(std::move(config)),
      connection_(world.Loop()),
      capped_talk_log_(world.LogFiles(), TLogFileKind::Talk),
      who_queue_([this](const std::string& channel) { RequestMemberDetails(channel); },
                 [this] { return Prefs().WhoTiming; }),
      rejoins_([this](const std::vector<TJoinEntry>& list) { JoinChannels(list); },
               [this] {
                 return TRejoinManager::TSettings{Prefs().Error437RejoinInterval, Prefs().Error437RejoinCount};
               }),
      local_resolver_(world.Loop()),
      nick_retries_(config_.nick) {
  // The unit receives the connection's and the resolver's events; the destructor clears the
  // connection owner again.
  connection_.SetOwner(this);
  local_resolver_.SetListener(this);
  current_nick_ = registration_nick_ = config_.nick;
  LogFile().SetUnitName(config_.name);
  capped_talk_log_.SetUnitName(config_.name);
  // The targets are the truth about channels from here on; the tree is
  // written back from them.
  std::vector<TChannelConfig> channels = std::move(config_.channels);
  // A moved-from vector is valid but unspecified, so it is cleared explicitly; otherwise stale
  // entries could stay beside the targets that are now authoritative.
  config_.channels.clear();
  for (const TChannelConfig& channel : channels) AddChannel(channel);
  // Set only after the loop, so the targets built from the entry are not announced one by one.
  built_ = true;
}

TUnit::~TUnit() {
  // Set before closing, so ProtocolLog ignores anything the close sends; the owner is cleared
  // before Close so that the close is not reported back into a unit being destroyed.
  closing_ = true;
  connection_.SetOwner(nullptr);
  connection_.Close();
}

const TPreferences& TUnit::Prefs() const { return world_.Preferences(); }

void TUnit::Changed() { world_.NodeChanged(*this); }

// Each log file takes the new name and then checks its path: the unit's log, the capped talk log
// and every target's log.
void TUnit::Rename(const std::string& name) {
  config_.name = name;
  LogFile().SetUnitName(name);
  LogFile().CheckPath();
  capped_talk_log_.SetUnitName(name);
  capped_talk_log_.CheckPath();
  for (const auto& target : channels_) {
    target->LogFile().SetUnitName(name);
    target->LogFile().CheckPath();
  }
  Changed();
}

// Unlike ChangeOwnNick, leaves the retry count and registration_nick_ untouched.
void TUnit::SetCurrentNick(std::string nick) {
  current_nick_ = std::move(nick);
  Changed();
}

void TUnit::ChangeOwnNick(const std::string& nick) {
  current_nick_ = nick;
  // A confirmed nick ends any run of nick-in-use retries.
  nick_retry_count_ = 0;
  // A retry or a nick the server forced on us is not the user's choice.
  if (SameName(Wire(), nick, user_nick_request_)) registration_nick_ = nick;
  Changed();
}

void TUnit::ApplyUserMode(const std::string& modes) {
  user_mode_.Apply(modes);
  Changed();
}

// Clears every mode before applying, so modes missing from the reply end up off; ApplyUserMode
// changes only the modes it names.
void TUnit::SetUserMode(const std::string& modes) {
  user_mode_ = TUserMode();
  user_mode_.Apply(modes);
  Changed();
}

void TUnit::SetAway(bool away) {
  user_mode_.a = away;
  Changed();
}

// Built afresh on each call, so it uses the current session encoding and KanaEncodingMethod;
// foreign_names_ is shared by pointer and lasts across sessions.
TWireEncoding TUnit::Wire() const {
  return TWireEncoding{session_encoding_, Prefs().KanaEncodingMethod, &foreign_names_};
}

TOutgoingMessage TUnit::Outgoing(const std::string& command, const std::string& middle, const std::string& trailing,
                                 int penalty, TAutomatic automatic) const {
  TOutgoingMessage message;
  message.command = command;
  message.middle = Wire().EncodeParams(middle);
  message.trailing = Encode(trailing);
  message.penalty = penalty;
  // A plain send made while any TMacroSending is alive becomes kMacro. With macro_sending_ at 1,
  // kNo becomes kMacro, while kPong or kAnswer stay as given.
  message.automatic = automatic == TAutomatic::kNo && macro_sending_ > 0 ? TAutomatic::kMacro : automatic;
  return message;
}

void TUnit::SendCommand(const std::string& command, const std::string& middle, const std::string& trailing,
                        int penalty, int priority, TAutomatic automatic) {
  connection_.Enqueue(Outgoing(command, middle, trailing, penalty, automatic), priority);
}

void TUnit::RequestMemberDetails(const std::string& wire_name) {
  std::string middle = wire_name;
  // With WHOX the field spec and token are appended, for example "#chan %tcuhsnfar,1", so the
  // replies that carry token 1 can be matched to this request.
  if (support_.whox) middle.append(" %tcuhsnfar,").append(kMemberWhoToken);
  TOutgoingMessage message = Outgoing("WHO", middle, std::string(), 2, TAutomatic::kNo);
  // The line is built with Outgoing and queued directly rather than through SendCommand, so that a
  // label tag can be attached when labeled-response is enabled.
  if (TiesReplies()) message.tags = "label=" + labels_.Add(TLabeledRequest::MemberDetails);
  connection_.Enqueue(message, 0);
}

// --- Connecting ------------------------------------------------------------

void TUnit::Connect() {
  // Connecting again while connected is a no-op; otherwise every per-session counter and flag
  // starts over from the entry's settings.
  if (connection_.IsConnected()) return;
  delayed_connect_ = false;
  current_nick_ = registration_nick_ = config_.nick;
  nick_retries_.StartFrom(config_.nick);
  if (config_.auto_away) {
    away_message_ = ExpandVariables(config_.away_message);
  }
  user_mode_.a = config_.auto_away;
  auto_reconnect_ = Prefs().Reconnect;
  reconnect_attempts_ = 0;
  reconnect_countdown_ = 0;
  login_timeout_enabled_ = Prefs().RetryOnHalt;
  rejoin_pending_ = false;
  // A connection started by the user does not carry over the channels recorded at the last
  // disconnect.
  rejoin_list_.clear();
  DoConnect(true);
}

void TUnit::ConnectAfter(int seconds) {
  // Zero or a negative value connects at once; otherwise DelayedConnectStep counts the seconds
  // down while the unit is idle.
  if (seconds <= 0) {
    Connect();
    return;
  }
  delayed_connect_ = true;
  delayed_connect_seconds_ = seconds;
}

void TUnit::DoConnect(bool first) {
  delayed_connect_ = false;
  std::string host = ConnectionHostOf(config_.hostname);
  // A port remembered from an STS policy overrides the configured port.
  int port = StsPort(host).value_or(config_.port);
  if (first) {
    PrintSystem(StringPrintf(Sjis("%s:%dへ接続を試みます"), host.c_str(), port));
  } else {
    PrintSystem(StringPrintf(Sjis("%s:%dへ再接続を試みます(%d回目)"), host.c_str(), port, reconnect_attempts_));
  }
  state_ = TUnitState::Connecting;
  connection_port_ = PrepareSocket(host);
  // PrepareSocket returns 0 when the entry cannot be used. Going through OnDisconnected returns
  // the state to Idle and prints the notice, and auto-reconnect is turned off first so the same
  // failure does not repeat every countdown.
  if (connection_port_ == 0) {
    // The entry's settings cannot work as they are: the user acts first.
    auto_reconnect_ = false;
    OnDisconnected(false, false);
    return;
  }
  connection_.Connect();
}

void TUnit::OnConnected() {
  // These notices are given once per connection, so they are re-armed here.
  line_drop_told_ = false;
  oversized_tags_told_ = false;
  Register();
}

void TUnit::Register() {
  state_ = TUnitState::Connected;
  Changed();
  session_encoding_ = zeph::SessionEncoding(config_.encoding);
  PrintSystem(Sjis("接続しました"));
  if (login_timeout_enabled_) login_countdown_ = Prefs().RetryOnHaltTime;
  // Without the restore preference, each session registers with the configured nick again.
  if (!Prefs().RestoreNickAndAwayOnReconnect) registration_nick_ = config_.nick;
  // Retries of a nick in use start again from the nick registered, however
  // far the last session's retries went.
  current_nick_ = registration_nick_;
  nick_retries_.StartFrom(registration_nick_);
  nick_retry_count_ = 0;
  // A password goes out in clear only once the server's offer is known:
  // a server with an STS policy moves us to TLS first.
  caps_.Begin(!connection_.IsSecure() && SendsPassword());
}

bool TUnit::SendsPassword() const { return config_.enable_password && !config_.password.empty(); }

void TUnit::SendRegistration() {
  if (SendsPassword()) SendCommand("PASS", std::string(), config_.password, 0, 0);
  SendCommand("NICK", std::string(), registration_nick_, 0, 0);
  // Mode field 8 asks for invisible (+i) as in RFC 2812, and 0 asks for nothing. PASS is queued
  // before NICK and USER.
  SendCommand("USER", std::string(),
              StringPrintf("%s %d * :%s", config_.username.c_str(), config_.invisible ? 8 : 0,
                           config_.realname.c_str()),
              0, 0);
}

void TUnit::OnLoggedIn(const TIrcMessage& message) {
  // Replies 1, 376 and 422 can all arrive in one session; only the first one acts.
  if (state_ == TUnitState::LoggedIn) return;
  state_ = TUnitState::LoggedIn;
  caps_.OnRegistered();
  reconnect_attempts_ = 0;
  server_name_ = message.prefix;
  // The first parameter of the welcome-type reply is the nick the server registered us under,
  // which may differ from the nick we sent.
  current_nick_ = message.Param(0);
  nick_retry_count_ = 0;
  safe_joins_.clear();
  PrintSystem(Sjis("ログインしました"));

  // The away state is read here before user_mode_ is reset below. It came from the previous
  // session, or from Connect, which set it from auto_away.
  if (Prefs().RestoreNickAndAwayOnReconnect && user_mode_.a) {
    SendAway(away_message_);
  } else if (config_.auto_away) {
    SendAway(ExpandVariables(config_.away_message));
  } else {
    away_message_.clear();
  }
  user_mode_ = TUserMode();

  for (const auto& target : channels_) {
    if (!target->IsTalk()) continue;
    target->Reopen();
    PrintSystem(Sjis("トークを開始します"), target.get());
    target->AddMember(TMember{current_nick_}, false);
  }
  // The number of channels joined tells the WHO queue how long to wait before it starts.
  int joined = AutoJoinAtLogin();
  Changed();
  who_queue_.LoginWait(joined);
  StartOwnAddressLookup();
  if (Prefs().ExpandTreeOnLogOn) world_.Tree().ExpandNode(*this);
  PlayEventSound(Prefs().EnableLogInSound, Prefs().LogInSoundFile);
}

// --- Our own address ---------------------------------------------------------

std::string TUnit::OwnAddressText() const {
  // kNone stands for "unknown", so no text is made for it.
  if (own_address_ == TResolver::kNone) return {};
  // Network order: the first octet is the first byte in memory.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&own_address_);
  return StringPrintf("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
}

void TUnit::StartOwnAddressLookup() {
  // The hosts seen in the previous session are forgotten, so that session's join host cannot block
  // noting a new one.
  own_address_join_host_.clear();
  own_address_ctcp_host_.clear();
  TakeOwnAddressStep(OwnAddressAtRegistration(TOwnAddressSettings::From(Prefs())));
}

void TUnit::OwnAddressSettingsChanged(const TOwnAddressSettings& before) {
  // A unit that is not logged in waits for StartOwnAddressLookup at its next login.
  if (!IsLoggedIn()) return;
  TKnownHosts hosts{own_address_join_host_, own_address_ctcp_host_};
  TakeOwnAddressStep(OwnAddressOnSettingsChange(before, TOwnAddressSettings::From(Prefs()), hosts));
}

void TUnit::TakeOwnAddressStep(const TOwnAddressStep& step) {
  // The address is forgotten before any lookup starts, so a stale value is never handed out
  // meanwhile.
  if (step.forget) own_address_ = TResolver::kNone;
  switch (step.lookup) {
    case TOwnAddressLookup::LocalHost: ResolveLocalMachine(); break;
    case TOwnAddressLookup::Host: ResolveOwnAddress(step.host); break;
    // The answer to this self-query arrives through NoteQueriedAddress.
    case TOwnAddressLookup::GetAddressQuery: SendCtcpQuery(current_nick_, "GETADDRESS"); break;
    case TOwnAddressLookup::None: break;
  }
}

void TUnit::ResolveLocalMachine() {
  own_address_ = TResolver::kNone;
  // The flag makes OnResolved and OnResolveFailed apply the local-machine rules.
  resolving_machine_ = true;
  local_resolver_.ResolveLocalHost();
}

void TUnit::ResolveOwnAddress(const std::string& host) {
  own_address_ = TResolver::kNone;
  resolving_machine_ = false;
  // An empty host leaves the address at kNone and starts no lookup.
  if (host.empty()) return;
  local_resolver_.SetHost(host);
  local_resolver_.Resolve();
}

void TUnit::NoteOwnAddress(const std::string& user, const std::string& host) {
  own_user_ = user;
  own_host_ = host;
  // User and host are updated on every call, but only the first join host of a session is kept,
  // and only method 1 resolves it.
  if (!own_address_join_host_.empty()) return;
  own_address_join_host_ = host;
  if (Prefs().IPResolveMethod == 1 && !host.empty()) ResolveOwnAddress(host);
}

void TUnit::NoteQueriedAddress(const std::string& user, const std::string& host) {
  own_user_ = user;
  own_host_ = host;
  // Each answer replaces the CTCP host; only method 2 resolves it.
  own_address_ctcp_host_ = host;
  if (Prefs().IPResolveMethod == 2) ResolveOwnAddress(host);
}

void TUnit::OnResolved(TResolver& resolver) {
  own_address_ = resolver.Address();
  if (resolving_machine_)
    own_address_ = LocalMachineAddress(own_address_, connection_.Socket().Proxy().Inner().LocalIpv4());
}

void TUnit::OnResolveFailed(TResolver&) {
  // A failed host lookup leaves kNone; a failed machine lookup falls back to the socket's local
  // IPv4 address.
  if (resolving_machine_) own_address_ = connection_.Socket().Proxy().Inner().LocalIpv4();
}

// --- Losing the connection ---------------------------------------------------

void TUnit::Disconnect(bool by_user, bool timed_out) {
  // A user's disconnect also cancels a pending delayed connect. The socket is closed only while it
  // is open or connecting, but OnDisconnected runs in every case.
  if (by_user) delayed_connect_ = false;
  if (connection_.IsConnected() || state_ == TUnitState::Connecting) connection_.Close();
  OnDisconnected(by_user, timed_out);
}

void TUnit::OnClosed() { OnDisconnected(false, false); }

void TUnit::OnError(const std::string& text) {
  PrintToUnit(TMessageKind::Error, std::string(), text);
  OnDisconnected(false, false);
}

void TUnit::OnDisconnected(bool by_user, bool timed_out) {
  // The earlier state is saved before the reset, so the rejoin list is recorded only for a session
  // that had logged in.
  TUnitState previous = state_;
  state_ = TUnitState::Idle;
  server_name_.clear();
  nick_retry_count_ = 0;
  quit_pending_ = false;
  quit_countdown_ = 0;
  seconds_since_ping_ = 0;
  replies_ = TSessionReplies();
  caps_.Reset();
  batches_.Clear();
  labels_.Clear();
  support_ = TServerSupport();
  // Decided before the notice, so that the tree and the commands see the
  // pending reconnection together with the lost connection.
  if (by_user) {
    auto_reconnect_ = false;
  } else if (auto_reconnect_) {
    reconnect_countdown_ = Prefs().ReconnectTime;
  }
  Changed();

  // A user's disconnect takes precedence over a timeout when the message is chosen.
  std::string text = Sjis(by_user ? "切断しました" : timed_out ? "時間切れのため切断しました" : "切断されました");
  PrintSystem(text);
  if (previous == TUnitState::LoggedIn) {
    rejoin_pending_ = true;
    rejoin_list_.clear();
    for (const auto& target : channels_) {
      // Wire names and keys are recorded so each channel can be joined again as the server knows
      // it.
      if (target->IsChannel() && target->IsJoined()) rejoin_list_.emplace_back(target->WireName(), target->Key());
    }
  }
  for (const auto& target : channels_) {
    // DCC chats are skipped; every other joined target gets the notice and is deactivated.
    if (!target->IsJoined() || target->IsDccChat()) continue;
    PrintSystem(text, target.get());
    target->Deactivate();
  }
  who_queue_.Clear();
  rejoins_.Clear();
  PlayEventSound(Prefs().EnableDisconnectSound, Prefs().DisconnectSoundFile);
}

void TUnit::Shutdown(bool force) {
  closing_ = true;
  // When forced, or when not logged in, the unit disconnects at once. Otherwise the queued lines
  // are dropped so the QUIT goes out next, and OnTick disconnects if the server has not closed the
  // connection in time.
  if (force || state_ != TUnitState::LoggedIn) {
    Disconnect(true, false);
  } else {
    connection_.DropPending();
    SendQuit(ExpandVariables(config_.quit_message));
  }
  world_.Protocol().OnUnitShutdown(*this);
  for (const auto& target : channels_) target->SetClosing();
}

// --- Once a second -------------------------------------------------------------

void TUnit::OnTick() {
  switch (state_) {
    case TUnitState::Idle:
      ReconnectStep();
      DelayedConnectStep();
      break;
    case TUnitState::Connected:
      LoginTimeoutStep();
      caps_.Tick();
      break;
    case TUnitState::LoggedIn:
      who_queue_.Step(true);
      if (Prefs().RejoinOnError437) rejoins_.Tick();
      break;
    default: break;
  }
  // A countdown of n disconnects on tick n+1: with 6, it counts 5, 4, ... 0, then -1 fires.
  if (quit_pending_ && --quit_countdown_ < 0) Disconnect(true, false);
  if (state_ == TUnitState::LoggedIn && Prefs().EnableAutoPong) KeepAliveStep();
  for (size_t i = 0; i < channels_.size(); ++i) ChannelTick(*channels_[i]);
}

void TUnit::DelayedConnectStep() {
  if (!delayed_connect_ || delayed_connect_seconds_ <= 0) return;
  // ConnectAfter(3) calls Connect on the third idle tick.
  if (--delayed_connect_seconds_ == 0) {
    delayed_connect_ = false;
    Connect();
  }
}

void TUnit::ReconnectStep() {
  if (!auto_reconnect_) return;
  // With a countdown of 5, ticks four times down to 1 and connects on the fifth tick; with a
  // countdown of 0, it attempts on every idle tick. DoConnect leaves the Idle state, so no further
  // steps run until the next disconnect sets a new countdown.
  if (reconnect_countdown_ > 0 && --reconnect_countdown_ > 0) return;
  ++reconnect_attempts_;
  // With ReconnectCount 3, the third attempt turns auto-reconnect off before it is made, so it is
  // the last one; 0 means no limit.
  if (Prefs().ReconnectCount > 0 && reconnect_attempts_ >= Prefs().ReconnectCount) auto_reconnect_ = false;
  DoConnect(false);
}

void TUnit::CancelReconnect() {
  // Acts only while a countdown is actually running.
  if (state_ != TUnitState::Idle || !auto_reconnect_ || reconnect_countdown_ < 1) return;
  auto_reconnect_ = false;
  Changed();
  PrintSystem(Sjis("再接続をキャンセルしました"));
}

void TUnit::LoginTimeoutStep() {
  if (!login_timeout_enabled_) return;
  // Runs only in the Connected state; when the countdown reaches zero, the unit disconnects as
  // timed out, not by the user, so an auto-reconnect may follow.
  if (login_countdown_ > 0) --login_countdown_;
  if (login_countdown_ <= 0) Disconnect(false, true);
}

// Reaching or passing the setting fires: lowering AutoPongTime below a
// running count must not silence the keep-alive for good.
void TUnit::KeepAliveStep() {
  int period = Prefs().AutoPongTime;
  if (period <= 0) return;
  // With a period of 60, the 60th tick sends an unsolicited PONG and restarts the count;
  // AnswerPing also restarts it, so server PINGs postpone this.
  if (++seconds_since_ping_ < period) return;
  SendCommand("PONG", std::string(), ":" + server_name_, 2, 1, TAutomatic::kAnswer);
  seconds_since_ping_ = 0;
}

void TUnit::ChannelTick(TChannel& channel) { OpQueueTick(channel, true); }

// --- What the server sends -------------------------------------------------------

void TUnit::OnMessage(TIrcMessage& message) { Dispatch(message); }

// Once per connection: a server that keeps sending such lines must not
// flood the log with the news.
void TUnit::OnLineDropped() {
  if (line_drop_told_) return;
  line_drop_told_ = true;
  PrintSystem(StringPrintf(Sjis("%dバイトを超える行を受信したため破棄しました"),
                           static_cast<int>(TByteBuffer::kMaxLine)));
}

// Like an overlong line, told once per connection.
void TUnit::OnOversizedTags() {
  if (oversized_tags_told_) return;
  oversized_tags_told_ = true;
  PrintSystem(StringPrintf(Sjis("%dバイトを超えるタグの付いた行を受信したため破棄しました"),
                           static_cast<int>(TMessageTags::kMaxSection)));
}

void TUnit::OnMacroLinesDropped() {
  // Unlike the two notices above, this one is printed on every overflow.
  PrintSystem(StringPrintf(Sjis("マクロの送信待ちが%d行を超えたため、古いものから破棄しました"),
                           static_cast<int>(TIrcConnection::kMaxWaitingMacroLines)));
}

void TUnit::OnSent(TOutgoingMessage& message) {
  std::string_view line = message.line;
  // "PING x\r\n" is logged as "PING x".
  if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n") line.remove_suffix(2);
  ProtocolLog(true, line);
}

void TUnit::ProtocolLog(bool sent, std::string_view wire_line) {
  TProtocolLog& log = world_.ProtocolLog();
  // Nothing is logged while closing or when this unit has no open protocol log. Secrets are hidden
  // in the wire bytes before decoding.
  if (closing_ || !log.IsProtocolLogOpen(*this)) return;
  log.AddProtocolLine(*this, sent, Decode(HideSecrets(wire_line)));
}

void TUnit::Dispatch(TIrcMessage& m) {
  // The raw line is logged first, so even lines discarded below appear in the protocol log.
  ProtocolLog(false, m.raw);
  if (m.oversized_tags) {
    OnOversizedTags();
    return;
  }
  DecodeReceived(m);
  // Lines consumed by capability negotiation or batch handling go no further; a batch that closes
  // with a label marks that request as answered.
  if (caps_.Handle(m)) return;
  if (std::string closed_label; batches_.Handle(m, &closed_label)) {
    if (!closed_label.empty()) labels_.Answered(closed_label);
    return;
  }
  // event_ describes the line only while it is handled, and is reset once the protocol handlers
  // return.
  event_ = ClassifyReceived(m, batches_, world_.Now());
  event_.request = TieToRequest(m);
  event_nodes_.clear();
  // Every line a user sends tells his account (account-tag).
  if (const std::string* account = m.tags.Find("account"); account && !m.user.empty())
    SetMemberFacts(m.nick, TMemberFacts{.account = *account == "*" ? std::string() : *account});
  // The welcome, or the end or absence of the message of the day when a
  // server sends no welcome, completes the login before the reply shows.
  if (m.numeric == 1 || m.numeric == 376 || m.numeric == 422) OnLoggedIn(m);
  // 005 is ISUPPORT.
  if (m.numeric == 5) ReadSupport(m);
  world_.Protocol().OnReceived(*this, m);
  event_ = TReceivedEvent();
}

TLabeledRequest TUnit::TieToRequest(const TIrcMessage& m) {
  const std::string* label = m.tags.Find("label");
  // An untagged line takes the label of the batch that encloses it.
  if (!label) return labels_.Find(batches_.LabelOf(m.tags.Value("batch")));
  // A reply of its own, or the ACK of a request without one: nothing
  // more answers it.
  TLabeledRequest request = labels_.Find(*label);
  labels_.Answered(*label);
  return request;
}

void TUnit::ReadSupport(const TIrcMessage& m) {
  bool monitor = support_.monitor;
  support_.Read(m);
  // The session speaks UTF-8 from here on; the entry's Encoding stays as
  // the user set it, for other servers of the network.
  if (support_.utf8_only && session_encoding_ != kEncodingUtf8) {
    session_encoding_ = kEncodingUtf8;
    PrintSystem(Sjis("サーバがUTF-8のみを受け付けるため、この接続ではUTF-8で送受信します"));
  }
  // MONITOR is sent only when support first appears, so repeated 005 lines do not send the list
  // again; support_ is reset on each disconnect, so each session sends it once.
  if (support_.monitor && !monitor) MonitorNotifyList();
}

void TUnit::MonitorNotifyList() {
  // The notify list is split into lines within the server's limit; the number of nicks left out is
  // reported.
  TMonitorLists monitor = MonitorLists(Prefs().ison_targets, support_.monitor_limit);
  for (const std::string& list : monitor.lists) SendCommand("MONITOR", "+ " + list, std::string(), 1, 0);
  if (monitor.left_out > 0)
    PrintSystem(StringPrintf(Sjis("通知リストのうち%d人はサーバの上限(%d人)を超えるため通知されません"),
                             static_cast<int>(monitor.left_out), static_cast<int>(support_.monitor_limit)));
}

void TUnit::AnswerPing(const std::string& server) {
  // The keep-alive counter restarts and the PONG goes out at priority 1, like the keep-alive's own
  // PONG.
  seconds_since_ping_ = 0;
  SendCommand("PONG", std::string(), ":" + server, 2, 1, TAutomatic::kPong);
}

void TUnit::RaiseMacroEvent(const TIrcMessage& event) {
  if (!world_.macros_stopped) world_.Macros().OnMessageEvent(*this, event);
}

std::string TUnit::ExpandVariables(const std::string& text) { return world_.Macros().ExpandVariables(*this, text); }

void TUnit::PlayEventSound(bool enabled, const std::string& file) {
  // Quiet events never sound; with MuteOnAway set, nothing sounds while the unit is away.
  if (IsQuietEvent()) return;
  if (enabled && !(Prefs().MuteOnAway && IsAway())) world_.Sound().PlaySound(file);
}

}  // namespace zeph
