// A unit's login against a scripted server that knows CAP: capability
// negotiation, SASL, STS and refused certificates.
#include <gtest/gtest.h>

#include <optional>

#include "engine/base64.h"
#include "platform/sjis.h"
#include "support/environment.h"
#include "support/prerequisite.h"
#include "support/session_fixture.h"
#include "support/test_certificates.h"

namespace zeph {
namespace {

using Lines = std::vector<std::string>;

// What the engine would show in a protocol log window and ask the user.
class TRecordingPrompts : public TProtocolLog, public TUserPrompts {
 public:
  // The protocol log's lines in order, each prefixed "> " when sent and "< " when received.
  Lines protocol;
  // Every certificate the engine asked the user about, in order.
  std::vector<TPeerCertificate> asked;
  // Reports the protocol log as open for any unit, so the tests see what the engine would write to
  // it.
  bool IsProtocolLogOpen(const TUnit&) const override { return true; }
  void AddProtocolLine(TUnit&, bool sent, const std::string& line) override {
    protocol.push_back((sent ? "> " : "< ") + line);
  }
  void AskAboutCertificate(TUnit&, const TPeerCertificate& certificate) override { asked.push_back(certificate); }
};

class SecureLoginTest : public test::SessionTest {
 protected:
  SecureLoginTest() { server_knows_cap_ = true; }
  // world_ belongs to the base fixture and would outlive prompts_. Resetting it here drops the
  // world's pointers to prompts_ before prompts_ is destroyed.
  ~SecureLoginTest() override { world_.reset(); }
  void OnWorldCreated() override {
    world_->SetProtocolLog(&prompts_);
    world_->SetUserPrompts(&prompts_);
    // A fixed client nonce makes the SCRAM exchange repeatable. The expected client message
    // carries it, and the server's reply extends it.
    world_->ScramNonce = [] { return std::string("rOprNGfwEbeRWgbNEkqO"); };
    // Counts saves and reports each one as succeeded. The certificate test reads saves_ to tell a
    // one-time trust from a stored one.
    world_->save_tree = [this](const TWorldConfig&) { return ++saves_ > 0; };
  }
  // Starts with this SASL login; the server offers sasl and grants it.
  void StartLogin(int mechanism, const std::string& user, const std::string& password) {
    // The SASL settings are set before Start so the first login uses them. The loop in the
    // 400-byte test calls this once per case.
    config_.sasl_mechanism = mechanism;
    config_.sasl_username = user;
    config_.sasl_password = password;
    Start();
    // Drains the opening registration lines, so the assertion below sees only the request.
    Sent();
    // The offer names "sasl" without a mechanism list. After the ACK, the unit sends "AUTHENTICATE
    // <mechanism>", which each caller checks or drains.
    Receive(":irc.test CAP * LS :sasl");
    ASSERT_EQ(Sent().back(), "CAP REQ :sasl");
    Receive(":irc.test CAP me ACK :sasl");
  }
  // The lines of the unit log about a failed login or connection, from
  // their first word on.
  Lines Errors() {
    Lines errors;
    for (const std::string& text : Texts(unit_->Log())) {
      for (const char* start : {"SASLの認証に失敗しました", "証明書を確認できません"}) {
        size_t at = text.find(Sjis(start));
        // Cutting at the marker drops the time prefix. A text holding both markers would give two
        // entries.
        if (at != std::string::npos) errors.push_back(text.substr(at));
      }
    }
    return errors;
  }
  // For example, "alice" gives "AUTHENTICATE YWxpY2U=".
  static std::string Authenticate(std::string_view message) { return "AUTHENTICATE " + Base64Encode(message); }

  TRecordingPrompts prompts_;
  int saves_ = 0;
};

TEST_F(SecureLoginTest, CapabilitiesAreRequestedFollowedAndEnded) {
  config_.sasl_mechanism = kSaslPlain;
  Start();
  // Without a password, NICK and USER go out right after CAP LS 302, without waiting for the
  // offer.
  EXPECT_EQ(Sent(), (Lines{"CAP LS 302", "NICK me", "USER uname 8 * :Full Name"}));
  // The offer may take several lines; sts is read, never requested.
  Receive(":irc.test CAP * LS * :draft/multiline sasl=PLAIN,EXTERNAL\n:irc.test CAP * LS :cap-notify sts=duration=60");
  // Of the offer, only cap-notify and sasl are requested; draft/multiline is not.
  EXPECT_EQ(Sent(), Lines{"CAP REQ :cap-notify sasl"});
  // Answers to requests we never made ask for nothing.
  Receive(":irc.test CAP me NAK :a b c d e f");
  EXPECT_EQ(Sent(), Lines{});
  // One refusal refuses the request: each is asked for alone.
  Receive(":irc.test CAP me NAK :cap-notify sasl");
  EXPECT_EQ(Sent(), (Lines{"CAP REQ :cap-notify", "CAP REQ :sasl"}));
  Receive(":irc.test CAP me ACK :cap-notify\n:irc.test CAP me NAK :sasl");
  // Once every request is answered, CAP END goes out even though sasl was refused while a
  // mechanism is configured.
  EXPECT_EQ(Sent(), Lines{"CAP END"});
  EXPECT_TRUE(unit_->Capabilities().IsEnabled("cap-notify"));
  EXPECT_FALSE(unit_->Capabilities().IsEnabled("sasl"));
  // Offered keeps the value after "=", here the mechanism list.
  EXPECT_EQ(unit_->Capabilities().Offered().at("sasl"), "PLAIN,EXTERNAL");

  Receive(":irc.test 001 me :Welcome");
  ASSERT_TRUE(unit_->IsLoggedIn());
  // cap-notify: what comes and goes is followed.
  Receive(":irc.test CAP me DEL :cap-notify draft/multiline");
  EXPECT_FALSE(unit_->Capabilities().IsEnabled("cap-notify"));
  EXPECT_FALSE(unit_->Capabilities().Offered().contains("draft/multiline"));
  // A NEW capability the unit wants is requested again.
  Receive(":irc.test CAP me NEW :cap-notify");
  EXPECT_EQ(Sent(), Lines{"CAP REQ :cap-notify"});
  Receive(":irc.test CAP me ACK :cap-notify");
  EXPECT_TRUE(unit_->Capabilities().IsEnabled("cap-notify"));
  // A policy that comes during the session leaves it as it is.
  Receive(":irc.test CAP me NEW :sts=port=6697");
  EXPECT_TRUE(unit_->IsLoggedIn());
  EXPECT_EQ(Sent(), Lines{});
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(SecureLoginTest, ServersWithoutCapRegisterAsBefore) {
  // No answer at all: the registration is out already; after a few seconds
  // the negotiation ends, and the server's 421 for it is not shown.
  Start();
  EXPECT_EQ(Sent(), (Lines{"CAP LS 302", "NICK me", "USER uname 8 * :Full Name"}));
  // One second short of kListSeconds nothing is sent; the last second ends the negotiation.
  Tick(TCapNegotiation::kListSeconds - 1);
  EXPECT_EQ(Sent(), Lines{});
  Tick(1);
  EXPECT_EQ(Sent(), Lines{"CAP END"});
  Receive(":irc.test 421 me CAP :Unknown command\n:irc.test 001 me :Welcome");
  EXPECT_TRUE(unit_->IsLoggedIn());
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(SecureLoginTest, APasswordWaitsForTheOfferAndNeverShowsInTheProtocolLog) {
  config_.enable_password = true;
  config_.password = "secret";
  StartLogin(kSaslPlain, "alice", "pencil");
  // The unit starts the mechanism only after the ACK.
  EXPECT_EQ(Sent(), Lines{"AUTHENTICATE PLAIN"});
  Receive("AUTHENTICATE +");
  // The string is built with an explicit length of 13 (1 + 5 + 1 + 6) because a char pointer alone
  // would stop at the first NUL. The empty first field means no separate authorisation name.
  EXPECT_EQ(Sent(), Lines{Authenticate(std::string("\0alice\0pencil", 13))});
  Receive(":irc.test 900 me me!u@h alice :You are now logged in as alice\n:irc.test 903 me :SASL authentication successful");
  EXPECT_EQ(Sent(), Lines{"CAP END"});
  EXPECT_TRUE(Contains(unit_->Log(), Sjis("SASLで認証しました")));
  EXPECT_EQ(Errors(), Lines{});

  const Lines& log = prompts_.protocol;
  auto logged = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
  // PASS and AUTHENTICATE payloads appear as "****", while the mechanism line is logged as sent.
  EXPECT_TRUE(logged("> PASS ****"));
  EXPECT_TRUE(logged("> AUTHENTICATE PLAIN"));
  EXPECT_TRUE(logged("> AUTHENTICATE ****"));
  EXPECT_TRUE(logged("< AUTHENTICATE +"));
  // Neither the raw password nor the encoded PLAIN message appears in any logged line.
  for (const std::string& line : log) {
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    EXPECT_EQ(line.find(Base64Encode(std::string("\0alice\0pencil", 13))), std::string::npos) << line;
  }
}

TEST_F(SecureLoginTest, PasswordGoesOutOnceTheOfferIsKnown) {
  config_.enable_password = true;
  config_.password = "secret";
  Start();
  EXPECT_EQ(Sent(), Lines{"CAP LS 302"});
  Receive(":irc.test CAP * LS :draft/multiline");
  // With a password, only CAP LS 302 goes out first. Once an offer without sasl arrives, PASS,
  // NICK, USER and CAP END follow together.
  EXPECT_EQ(Sent(), (Lines{"PASS secret", "NICK me", "USER uname 8 * :Full Name", "CAP END"}));
}

struct TFailureCase {
  // replies holds the server's lines, "\n"-separated, fed after "AUTHENTICATE +".
  const char* replies;
  // reason is the expected text after the colon in the single error line.
  const char* reason;
};

class SaslFailureTest : public SecureLoginTest, public testing::WithParamInterface<TFailureCase> {};

// One line with the server's reason, CAP END, and the registration goes
// on without an account; a late echo of the failure changes nothing.
TEST_P(SaslFailureTest, PrintsOneLineAndRegistrationGoesOn) {
  StartLogin(kSaslPlain, "alice", "wrong");
  Receive("AUTHENTICATE +");
  Sent();
  Receive(GetParam().replies);
  EXPECT_EQ(Sent(), Lines{"CAP END"});
  EXPECT_EQ(Errors(), Lines{Sjis("SASLの認証に失敗しました: ") + Sjis(GetParam().reason)});
  // The late 904 adds no second error line, and the 001 still completes the login without an
  // account.
  Receive(":irc.test 904 me :SASL authentication failed\n:irc.test 001 me :Welcome");
  EXPECT_TRUE(unit_->IsLoggedIn());
  EXPECT_EQ(Sent(), Lines{});
  EXPECT_EQ(Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, SaslFailureTest,
    testing::Values(TFailureCase{":irc.test 904 me :SASL authentication failed", "SASL authentication failed"},
                    TFailureCase{":irc.test 908 me EXTERNAL :are available SASL mechanisms\n"
                                 ":irc.test 904 me :SASL authentication failed",
                                 "SASL authentication failed (対応: EXTERNAL)"},
                    TFailureCase{":irc.test 905 me :SASL message too long", "SASL message too long"},
                    TFailureCase{":irc.test 906 me :SASL authentication aborted", "SASL authentication aborted"},
                    TFailureCase{":irc.test 907 me :You have already authenticated", "You have already authenticated"},
                    TFailureCase{":irc.test 902 me :You must use a nick assigned to you",
                                 "You must use a nick assigned to you"}));

TEST_F(SecureLoginTest, MessagesAreCutInto400BytePieces) {
  struct Case {
    int mechanism;
    std::string user;
    std::string password;
    Lines sent;
  };
  // The PLAIN message is 1 + 5 + 1 + 293 = 300 bytes, which base64 turns into exactly 400
  // characters. 294 'p's give 301 bytes, which is 101 groups, or 404 characters.
  std::string exactly = Base64Encode(std::string(1, '\0') + "alice" + '\0' + std::string(293, 'p'));
  std::string longer = Base64Encode(std::string(1, '\0') + "alice" + '\0' + std::string(294, 'p'));
  const Case cases[] = {
      {kSaslPlain, "alice", std::string(293, 'p'), {"AUTHENTICATE " + exactly, "AUTHENTICATE +"}},
      {kSaslPlain, "alice", std::string(294, 'p'), {"AUTHENTICATE " + longer.substr(0, 400), "AUTHENTICATE " + longer.substr(400)}},
      {kSaslExternal, "", "", {"AUTHENTICATE +"}},
      {kSaslExternal, "alice", "", {Authenticate("alice")}},
  };
  ASSERT_EQ(exactly.size(), 400u);
  for (const Case& c : cases) {
    StartLogin(c.mechanism, c.user, c.password);
    Sent();
    Receive("AUTHENTICATE +");
    EXPECT_EQ(Sent(), c.sent) << c.user;
  }
}

// The test vector of RFC 7677, section 3.
TEST_F(SecureLoginTest, ScramSha256ProvesThePasswordAndChecksTheServer) {
  // The server's first message extends the client nonce and gives a salt and an iteration count of
  // 4096.
  const std::string server_first =
      "r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096";
  // Runs once with the correct server signature, and once with its first four characters altered.
  for (bool honest : {true, false}) {
    SCOPED_TRACE(honest);
    StartLogin(kSaslScramSha256, "user", "pencil");
    EXPECT_EQ(Sent(), Lines{"AUTHENTICATE SCRAM-SHA-256"});
    Receive("AUTHENTICATE +");
    // "n,," means no channel binding and no authorisation name. Its base64, "biws", returns as c=
    // in the final message.
    EXPECT_EQ(Sent(), Lines{Authenticate("n,,n=user,r=rOprNGfwEbeRWgbNEkqO")});
    Receive(Authenticate(server_first));
    EXPECT_EQ(Sent(), Lines{Authenticate("c=biws,r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,"
                                         "p=dHzbZapWIk4jUhN+Ute9ytag9zjfMHgsqmmiz7AndVQ=")});
    Receive(Authenticate(honest ? "v=6rriTRBi23WpRR/wtup+mMhUZUn/dB5nLTJRsjl95G4="
                                : "v=AAAATRBi23WpRR/wtup+mMhUZUn/dB5nLTJRsjl95G4="));
    if (honest) {
      // After the signature checks out, the client answers with the empty response "+".
      EXPECT_EQ(Sent(), Lines{"AUTHENTICATE +"});
      Receive(":irc.test 903 me :SASL authentication successful");
      EXPECT_EQ(Sent(), Lines{"CAP END"});
      EXPECT_EQ(Errors(), Lines{});
    } else {
      // A server that cannot prove it knows the password is an impostor.
      EXPECT_EQ(Sent(), (Lines{"AUTHENTICATE *", "CAP END"}));
      EXPECT_EQ(Errors(), Lines{Sjis("SASLの認証に失敗しました: サーバの署名が正しくありません")});
      // The server's 906 after the abort adds no second error line.
      Receive(":irc.test 906 me :SASL authentication aborted");
      EXPECT_EQ(Errors().size(), 1u);
    }
  }
}

TEST_F(SecureLoginTest, UnofferedMechanismOrNoAnswerEndsTheLogin) {
  config_.sasl_mechanism = kSaslPlain;
  Start();
  Sent();
  // The offer lists only EXTERNAL, so the ACK leads to no AUTHENTICATE. The unit goes straight to
  // CAP END, with an error naming what was offered.
  Receive(":irc.test CAP * LS :sasl=EXTERNAL");
  Receive(":irc.test CAP me ACK :sasl");
  EXPECT_EQ(Sent(), (Lines{"CAP REQ :sasl", "CAP END"}));
  EXPECT_EQ(Errors(), Lines{Sjis("SASLの認証に失敗しました: サーバがこの認証方式に対応していません (対応: EXTERNAL)")});

  // The second login's offer has no list, so PLAIN is tried. Without an answer for kStepSeconds,
  // it is aborted with "*" followed by CAP END.
  StartLogin(kSaslPlain, "alice", "pencil");
  EXPECT_EQ(Sent(), Lines{"AUTHENTICATE PLAIN"});
  Tick(TCapNegotiation::kStepSeconds);
  EXPECT_EQ(Sent(), (Lines{"AUTHENTICATE *", "CAP END"}));
  EXPECT_EQ(Errors(), Lines{Sjis("SASLの認証に失敗しました: サーバが応答しません")});
}

// Tests with TLS: the private authority is the system's trust store.
class SecureConnectionTest : public SecureLoginTest {
 protected:
  void SetUp() override {
    std::string why;
    certificates_ = test::TTestCertificates::Get(&why);
    // Without test certificates, the test is skipped or failed with the reason Get gave.
    if (!certificates_) ZEPH_SKIP_OR_FAIL(why);
    // SSL_CERT_FILE points OpenSSL's default trust file at the test authority. Holding the
    // TScopedEnv in the fixture keeps it set for the whole test.
    authority_.emplace("SSL_CERT_FILE", certificates_->authority);
  }

  const test::TTestCertificates* certificates_ = nullptr;
  std::optional<test::TScopedEnv> authority_;
};

TEST_F(SecureConnectionTest, StsMovesAPlainEntryToTlsAndThePolicyIsKept) {
  test::TLoopbackPeer secure(loop_);
  secure.UseTls(certificates_->server.certificate, certificates_->server.key);
  config_.enable_password = true;
  config_.password = "secret";
  Start();
  EXPECT_EQ(Sent(), Lines{"CAP LS 302"});
  // An sts offer with a port over plain text makes the unit reconnect to that port with TLS.
  Receive(":irc.test CAP * LS :sts=port=" + std::to_string(secure.Port()) + ",duration=300");
  // Not a word more over plain text, the password least of all.
  EXPECT_EQ(Sent(), Lines{});
  ASSERT_TRUE(secure.WaitFor("CAP LS 302\r\n"));
  // Over TLS the policy carries only a duration, so the registration goes on there.
  secure.Send(":irc.test CAP * LS :sts=duration=300\r\n");
  ASSERT_TRUE(secure.WaitFor("USER "));
  ASSERT_TRUE(secure.Sync());
  // PASS starts right after the 12-byte "CAP LS 302\r\n", so it is the second line sent over TLS.
  EXPECT_EQ(secure.Received().find("PASS secret"), std::string("CAP LS 302\r\n").size());
  // The policy is stored for the host and keeps the TLS port.
  const TStsPolicy* policy = world_->StsPolicies().Find("127.0.0.1", world_->Now());
  ASSERT_NE(policy, nullptr);
  EXPECT_EQ(policy->port, secure.Port());

  // The next connection goes to TLS at once; the plain port is not tried.
  int plain_connections = server_.Accepted();
  unit_->Disconnect(true, false);
  unit_->Connect();
  // A second TLS connection, with a second "CAP LS 302" beyond offset 20, shows the reconnection
  // went straight to TLS.
  ASSERT_TRUE(loop_.RunUntil([&] { return secure.Accepted() == 2 && secure.Received().rfind("CAP LS 302") > 20; }));
  EXPECT_EQ(server_.Accepted(), plain_connections);
  // A policy of no duration ends it.
  secure.Send(":irc.test CAP * LS :sts=duration=0\r\n");
  // duration=0 removes the stored policy, which the loop waits for.
  ASSERT_TRUE(loop_.RunUntil([&] { return world_->StsPolicies().Find("127.0.0.1", world_->Now()) == nullptr; }));
}

TEST_F(SecureConnectionTest, AnUntrustedCertificateWaitsForTheUser) {
  // The base fixture's server presents a self-signed certificate, and the entry asks for TLS.
  server_.UseTls(certificates_->self_signed.certificate, certificates_->self_signed.key);
  config_.use_tls = true;
  Build();
  ASSERT_TRUE(loop_.RunUntil([&] { return !prompts_.asked.empty(); }));
  const std::string& fingerprint = certificates_->self_signed.fingerprint;
  EXPECT_EQ(prompts_.asked[0].fingerprint, fingerprint);
  ASSERT_EQ(Errors().size(), 1u);
  // The error starts with the self-signed reason and includes the fingerprint.
  EXPECT_EQ(Errors()[0].find(Sjis("証明書を確認できません: 自己署名の証明書です")), 0u);
  EXPECT_NE(Errors()[0].find(fingerprint), std::string::npos);
  // After the refusal the unit stays idle with automatic reconnection off. Over 120 seconds the
  // server sees no new connection and no bytes.
  EXPECT_EQ(unit_->State(), TUnitState::Idle);
  EXPECT_FALSE(unit_->AutoReconnect());
  Tick(120);
  EXPECT_EQ(server_.Accepted(), 1);
  EXPECT_EQ(server_.Received(), "");

  // Once: this run only; the entry keeps no fingerprint.
  unit_->TrustCertificate(fingerprint, false);
  // Trusting once connects again and registers, but stores nothing and saves nothing.
  ASSERT_TRUE(server_.WaitFor("USER "));
  EXPECT_EQ(unit_->Config().tls_fingerprint, "");
  EXPECT_EQ(saves_, 0);
  // For good: stored in the entry and saved.
  unit_->Disconnect(true, false);
  // Trusting for good stores the fingerprint in the entry and saves the tree once. The third
  // connection then completes.
  unit_->TrustCertificate(fingerprint, true);
  EXPECT_EQ(unit_->Config().tls_fingerprint, fingerprint);
  EXPECT_EQ(saves_, 1);
  ASSERT_TRUE(loop_.RunUntil([&] { return server_.Accepted() == 3 && unit_->State() == TUnitState::Connected; }));
}

}  // namespace
}  // namespace zeph
