// Units over TLS against real servers: ngircd with certificates of a
// private authority, InspIRCd with CAP, STS and SASL, and real services
// for the accounts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/world.h"
#include "platform/poll_loop.h"
#include "platform/sjis.h"
#include "protocol/protocol.h"
#include "support/inspircd_server.h"
#include "support/irc_server.h"
#include "support/loopback_peer.h"
#include "support/prerequisite.h"
#include "support/test_certificates.h"

namespace zeph {
namespace {

using test::TCertificateFiles;
using test::TTestCertificates;

// Stands in for the user: it records each certificate the unit asks about and never accepts one,
// so a non-empty `asked` tells the test that a connection was stopped by a certificate check.
class TAskedCertificates : public TUserPrompts {
 public:
  std::vector<TPeerCertificate> asked;
  void AskAboutCertificate(TUnit&, const TPeerCertificate& certificate) override { asked.push_back(certificate); }
};

class SecureServersTest : public testing::Test {
 protected:
  // SSL_CERT_FILE is overwritten so the TLS library trusts the private authority that signed the
  // test servers' certificates; TearDown removes it again.
  void SetUp() override {
    std::string why;
    certificates_ = TTestCertificates::Get(&why);
    if (!certificates_) ZEPH_SKIP_OR_FAIL(why);
    setenv("SSL_CERT_FILE", certificates_->authority.c_str(), 1);
    test::UseFakeHostLookup();
  }
  void TearDown() override {
    world_.reset();
    unsetenv("SSL_CERT_FILE");
  }

  // A world of one unit that connects at once.
  TUnit& Connect(const TServerConfig& config) {
    // The previous world and its unit are destroyed before the new one is built, and old questions
    // are cleared, so each case sees only what its own connection asked.
    world_.reset();
    prompts_.asked.clear();
    world_ = std::make_unique<TWorld>(loop_, prefs_, formats_);
    handlers_ = std::make_unique<TProtocol>(*world_);
    world_->SetProtocol(handlers_.get());
    // The prompts must be in place before Connect, or a certificate question raised during the
    // handshake would have nowhere to go.
    world_->SetUserPrompts(&prompts_);
    TWorldConfig tree;
    tree.units = {config};
    world_->LoadUnits(tree);
    world_->Attach();
    TUnit& unit = *world_->Units().front();
    unit.Connect();
    return unit;
  }
  bool RunUntil(const std::function<bool()>& done) { return loop_.RunUntil(done, 30000); }
  static bool LogHas(const TUnit& unit, const std::string& part) {
    const TLineStore& log = unit.Log();
    for (size_t i = 0; i < log.Count(); ++i)
      if (log.At(i).text.find(part) != std::string::npos) return true;
    return false;
  }

  const TTestCertificates* certificates_ = nullptr;
  TPollLoop loop_;
  TPreferences prefs_;
  TMessageFormat formats_;
  TAskedCertificates prompts_;
  std::unique_ptr<TWorld> world_;
  std::unique_ptr<TProtocol> handlers_;
};

TEST_F(SecureServersTest, NgircdCertificatesTrustedOrRefused) {
  struct Case {
    const char* what;
    // Pointer to a member of TTestCertificates, so each case names which set of files is served
    // (and below, which one is pinned) without holding the files itself.
    const TCertificateFiles TTestCertificates::*served;
    const char* host;
    const TCertificateFiles TTestCertificates::*pinned;  // null: none
    const char* refusal;                                // null: logs in
  };
  const Case cases[] = {
      {"trusted chain", &TTestCertificates::server, "irc.test", nullptr, nullptr},
      {"wrong host", &TTestCertificates::server, "localhost", nullptr, "証明書が接続先のホスト名と一致しません"},
      {"wrong host, pinned", &TTestCertificates::server, "localhost", &TTestCertificates::server, nullptr},
      {"changed pin", &TTestCertificates::server, "localhost", &TTestCertificates::renewed,
       "信頼済みの証明書から変わっています"},
      {"self-signed", &TTestCertificates::self_signed, "irc.test", nullptr, "自己署名の証明書です"},
      {"self-signed, pinned", &TTestCertificates::self_signed, "irc.test", &TTestCertificates::self_signed, nullptr},
  };
  std::unique_ptr<test::TIrcServer> server;
  const TCertificateFiles* running = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A server is started again only when the served files change: the first four cases share one
    // server on `server`, and the two self-signed cases share a second.
    if (running != &(certificates_->*c.served)) {
      server = std::make_unique<test::TIrcServer>();
      running = &(certificates_->*c.served);
      if (!server->Start(running)) ZEPH_SKIP_OR_FAIL(server->Error());
    }
    TServerConfig config = server->UnitConfig("tls");
    config.hostname = c.host;
    config.port = server->TlsPort();
    config.use_tls = true;
    // A pin overrides the chain and host checks: "wrong host, pinned" logs in, while "changed pin"
    // pins `renewed` against a server still serving `server` and is refused.
    if (c.pinned) config.tls_fingerprint = (certificates_->*c.pinned).fingerprint;
    TUnit& unit = Connect(config);
    // Waits for either outcome, because a refused certificate leaves the unit never logged in,
    // with only the recorded question to show for it.
    ASSERT_TRUE(RunUntil([&] { return unit.IsLoggedIn() || !prompts_.asked.empty(); }));
    if (c.refusal == nullptr) {
      EXPECT_TRUE(unit.IsLoggedIn());
      EXPECT_TRUE(unit.Connection().IsSecure());
      continue;
    }
    ASSERT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(prompts_.asked[0].reason, Sjis(c.refusal));
    // The question names the certificate actually served, its fingerprint is printed to the unit's
    // log, and the unit stays idle with no reconnect pending, so a refusal does not retry by
    // itself.
    EXPECT_EQ(prompts_.asked[0].fingerprint, running->fingerprint);
    EXPECT_TRUE(LogHas(unit, running->fingerprint));
    EXPECT_EQ(unit.State(), TUnitState::Idle);
    EXPECT_FALSE(unit.IsReconnectPending());
  }
}

TEST_F(SecureServersTest, InspircdMovesAPlainEntryToTlsByItsStsPolicy) {
  test::TInspircdServer server;
  if (!server.Start(*certificates_, false)) ZEPH_SKIP_OR_FAIL(server.Error());
  TServerConfig config = server.UnitConfig("plain");
  // By name: the server states its policy to a client that sent one (SNI).
  config.hostname = "irc.test";
  // The entry asks for a plain connection on the plain port; the test expects a secure connection
  // after login and an STS policy for "irc.test" naming the TLS port, expiring kStsDuration after
  // now.
  config.use_tls = false;
  config.port = server.Port();
  TUnit& unit = Connect(config);
  ASSERT_TRUE(RunUntil([&] { return unit.IsLoggedIn(); }));
  EXPECT_TRUE(unit.Connection().IsSecure());
  EXPECT_TRUE(unit.Capabilities().IsEnabled("cap-notify"));
  const TStsPolicy* policy = world_->StsPolicies().Find("irc.test", world_->Now());
  ASSERT_NE(policy, nullptr);
  EXPECT_EQ(policy->port, server.TlsPort());
  EXPECT_EQ(policy->expiry, world_->Now() + test::TInspircdServer::kStsDuration);
}

TEST_F(SecureServersTest, InspircdWithServicesLogsInWithSasl) {
  test::TInspircdServer server;
  if (!server.Start(*certificates_, true)) ZEPH_SKIP_OR_FAIL(server.Error());
  struct Case {
    const char* what;
    int mechanism;
    const char* password;
    bool certificate;
    bool account;
  };
  const Case cases[] = {
      {"PLAIN", kSaslPlain, test::TInspircdServer::kPassword, false, true},
      {"PLAIN, wrong password", kSaslPlain, "wrong", false, false},
      {"EXTERNAL", kSaslExternal, "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TServerConfig config = server.UnitConfig("alice");
    config.sasl_mechanism = c.mechanism;
    // Only PLAIN gets a username; EXTERNAL sends none and is expected to get its account from the
    // client certificate set below.
    config.sasl_username = c.mechanism == kSaslPlain ? test::TInspircdServer::kAccount : "";
    config.sasl_password = c.password;
    if (c.certificate) config.tls_client_certificate = certificates_->client_pem;
    TUnit& unit = Connect(config);
    // Login finishes even when SASL fails, so the two log lines are what tell an account login
    // from a failed one.
    ASSERT_TRUE(RunUntil([&] { return unit.IsLoggedIn(); }));
    EXPECT_EQ(LogHas(unit, Sjis("SASLで認証しました")), c.account);
    EXPECT_EQ(LogHas(unit, Sjis("SASLの認証に失敗しました")), !c.account);
    // The unit is disconnected before the next case connects again as "alice" on the same server.
    unit.Disconnect(true, false);
  }
}

}  // namespace
}  // namespace zeph
