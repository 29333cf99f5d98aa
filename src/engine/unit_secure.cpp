// A unit's secure connections and its login: the proxy and TLS settings of
// each connection, refused certificates, STS policies, and the capability
// negotiation with SASL.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/unit.h"
#include "engine/world.h"
#include "platform/cp932.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"

namespace zeph {
namespace {

// No certificate file is anywhere near this; a bigger file is not one.
constexpr std::streamsize kMaxCertificateFile = 1 << 20;

}  // namespace

std::optional<int> TUnit::StsPort(const std::string& host) const {
  if (config_.use_tls) return std::nullopt;
  if (const TStsPolicy* policy = world_.StsPolicies().Find(host, world_.Now())) return policy->port;
  if (sts_port_ > 0) return sts_port_;
  return std::nullopt;
}

int TUnit::PrepareSocket(const std::string& host) {
  TTlsSocket& socket = connection_.Socket();
  TProxySocket& proxy = socket.Proxy();
  proxy.enable_socks = config_.enable_socks;
  proxy.socks_version = config_.socks_version;
  proxy.socks_hostname = config_.socks_hostname;
  proxy.socks_port = config_.socks_port;
  proxy.enable_socks_auth = config_.enable_socks_auth;
  proxy.username = config_.socks_version == 4 ? config_.username : config_.socks_username;
  proxy.password = config_.socks_password;

  std::optional<int> sts = StsPort(host);
  int port = sts.value_or(config_.port);
  socket.use_tls = config_.use_tls || sts.has_value();
  socket.tls = TTlsSettings{host, config_.tls_fingerprint, accepted_fingerprint_, std::string()};
  if (socket.use_tls && !ReadClientCertificate(&socket.tls.client_certificate)) return 0;
  connection_host_ = host;
  proxy.SetTarget(host, port);
  return port;
}

bool TUnit::ReadClientCertificate(std::string* pem) {
  if (config_.tls_client_certificate.empty()) return true;
  std::string utf8 = cp932::ToUtf8(config_.tls_client_certificate);
  std::filesystem::path file(std::u8string(utf8.begin(), utf8.end()));
  if (file.is_relative()) file = world_.config_folder / file;
  std::ifstream in(file, std::ios::binary);
  pem->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad() || !in.is_open() || pem->empty() || static_cast<std::streamsize>(pem->size()) > kMaxCertificateFile) {
    PrintToUnit(TMessageKind::Error, std::string(),
                StringPrintf(Sjis("クライアント証明書 %s を読み込めませんでした"),
                             config_.tls_client_certificate.c_str()));
    return false;
  }
  return true;
}

void TUnit::OnCertificateRefused(const TPeerCertificate& certificate) {
  std::string text = Sjis("証明書を確認できません: ") + certificate.reason + Sjis(" 指紋(SHA-256) ") +
                     certificate.fingerprint;
  if (!certificate.pinned.empty()) text += Sjis(" 信頼済みの指紋 ") + certificate.pinned;
  text += Sjis(" (信頼するにはサーバのプロパティで指紋を登録するか、tree.ini の TLSFingerprint に書いてください)");
  PrintToUnit(TMessageKind::Error, std::string(), text);
  // A certificate will not change by waiting: no automatic reconnection.
  auto_reconnect_ = false;
  OnDisconnected(false, false);
  world_.Prompts().AskAboutCertificate(*this, certificate);
}

void TUnit::TrustCertificate(const std::string& fingerprint, bool always) {
  if (always) {
    config_.tls_fingerprint = fingerprint;
    world_.SaveTree();
  } else {
    accepted_fingerprint_ = fingerprint;
  }
  Connect();
}

bool TUnit::OnStsOffer(const TStsOffer& offer) {
  if (!connection_.IsSecure()) {
    if (offer.port <= 0) return false;
    sts_port_ = offer.port;
    // A session under way is not dropped for it (cap-notify): the next
    // connection goes to TLS.
    if (state_ == TUnitState::LoggedIn) return false;
    PrintSystem(StringPrintf(Sjis("サーバがTLSでの接続を求めています (STS)。%s:%dへTLSで接続し直します"),
                             connection_host_.c_str(), offer.port));
    connection_.Close();
    DoConnect(true);
    return true;
  }
  // Only what came over TLS is kept: a policy for the next starts.
  if (offer.duration >= 0) {
    world_.StsPolicies().Set(connection_host_, connection_port_, offer.duration, world_.Now());
    if (offer.duration == 0) sts_port_ = 0;
  }
  return false;
}

void TUnit::SendNegotiation(const std::string& command, const std::string& argument) {
  SendCommand(command, argument, std::string(), 0, 0);
}

TSaslAccount TUnit::SaslAccount() {
  TSaslAccount account;
  account.mechanism = config_.sasl_mechanism;
  // PLAIN names an account; the nick is the usual one when none is set.
  const std::string& name =
      config_.sasl_username.empty() && config_.sasl_mechanism != kSaslExternal ? config_.nick : config_.sasl_username;
  account.username = cp932::ToUtf8(name);
  account.password = cp932::ToUtf8(config_.sasl_password);
  if (account.mechanism == kSaslScramSha256) account.nonce = world_.ScramNonce();
  return account;
}

void TUnit::OnSaslSucceeded() { PrintSystem(Sjis("SASLで認証しました")); }

void TUnit::OnSaslFailed(const std::string& reason) {
  PrintToUnit(TMessageKind::Error, std::string(), Sjis("SASLの認証に失敗しました: ") + reason);
}

}  // namespace zeph
