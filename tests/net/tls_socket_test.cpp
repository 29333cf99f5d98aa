/*
 * Drives a TTlsSocket against a TLoopbackPeer TLS server on the same TPollLoop, trusting the test
 * authority through SSL_CERT_FILE and using fake host lookups. A TSocketRecorder keeps the
 * socket's events, lines, refusal details and errors, and the fixture sends a NICK line as soon as
 * it hears "connected". The tests cover acceptance by the authority or by a pinned fingerprint,
 * refusals before any byte is sent, client certificates, a record split over many reads, and
 * server misbehaviour that must end in a TLS error. Loops clear the recorder and close the
 * server's client after each case so the next one starts fresh.
 */
#include "net/tls_socket.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <optional>

#include "net/socket_error.h"
#include "platform/sjis.h"
#include "support/environment.h"
#include "support/loopback_peer.h"
#include "support/prerequisite.h"
#include "support/settings_test_files.h"
#include "support/socket_recorder.h"
#include "support/test_certificates.h"

namespace zeph {
namespace {

using test::TCertificateFiles;
using test::TLoopbackPeer;
using test::TSocketRecorder;
using test::TTestCertificates;

// A TLS client against a scripted TLS server on loopback; the private
// authority of the test certificates is the system's trust store here.
class TlsSocketTest : public testing::Test {
 protected:
  TPollLoop loop_;
  TLoopbackPeer server_{loop_};
  TSocketRecorder recorder_;
  TTlsSocket socket_{loop_};
  const TTestCertificates* certificates_ = nullptr;
  // Set only once the certificates exist and held for the fixture's lifetime, so the socket's
  // verification uses the test authority.
  std::optional<test::TScopedEnv> authority_;

  void SetUp() override {
    std::string why;
    certificates_ = TTestCertificates::Get(&why);
    // Without certificates there is nothing to test, so the test is skipped or fails here, before
    // the socket is touched.
    if (!certificates_) ZEPH_SKIP_OR_FAIL(why);
    authority_.emplace("SSL_CERT_FILE", certificates_->authority);
    test::UseFakeHostLookup();
    socket_.SetListener(&recorder_);
    socket_.use_tls = true;
    // Our first line goes out as soon as TLS is up, as the unit's would.
    recorder_.on_event = [](const std::string& event, TStreamSocket& socket) {
      // Nine bytes, the length of "NICK me\r\n".
      if (event == "connected") socket.Send("NICK me\r\n", 9);
    };
  }

  void ConnectTo(const TCertificateFiles& files, const std::string& host, int max_version = 0) {
    server_.UseTls(files.certificate, files.key, max_version);
    socket_.tls.host = host;
    // The connection goes through the socket's proxy, so the target is set there, while tls.host
    // is the name checked against the certificate.
    socket_.Proxy().SetTarget(host, server_.Port());
    socket_.Connect();
  }
  // Returns whatever RunUntil reports, which the callers assert.
  bool RunUntilEvent(const std::string& event) { return loop_.RunUntil([&] { return recorder_.Saw(event); }); }
  // Connected, and both ways work.
  void ExpectWorking() {
    ASSERT_TRUE(server_.WaitFor("NICK me\r\n"));
    server_.Send(":irc.test 001 me :Welcome\r\n");
    ASSERT_TRUE(loop_.RunUntil([&] { return !recorder_.lines.empty(); }));
    EXPECT_EQ(recorder_.lines.back(), ":irc.test 001 me :Welcome");
    EXPECT_TRUE(socket_.IsSecure());
  }
};

TEST_F(TlsSocketTest, CertificatesTrustedByTheAuthorityOrByTheirFingerprint) {
  struct Case {
    const char* what;
    // Pointers to members pick which certificate set a case uses.
    const TCertificateFiles TTestCertificates::*files;
    const char* host;
    const TCertificateFiles TTestCertificates::*pinned;  // null: no pin
  };
  // A chain from the authority passes by name or by address. A pin lets a self-signed or
  // wrong-host certificate through, but a trusted chain connects even when the pin names another
  // certificate.
  const Case cases[] = {
      {"name", &TTestCertificates::server, "irc.test", nullptr},
      {"address", &TTestCertificates::server, "127.0.0.1", nullptr},
      {"self-signed, pinned", &TTestCertificates::self_signed, "irc.test", &TTestCertificates::self_signed},
      {"wrong host, pinned", &TTestCertificates::elsewhere, "irc.test", &TTestCertificates::elsewhere},
      {"trusted chain outranks an old pin", &TTestCertificates::renewed, "irc.test", &TTestCertificates::server},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_.events.clear();
    recorder_.lines.clear();
    // Cases without a pin set an empty fingerprint.
    socket_.tls.pinned_fingerprint = c.pinned ? (certificates_->*c.pinned).fingerprint : "";
    ConnectTo(certificates_->*c.files, c.host);
    ASSERT_TRUE(RunUntilEvent("connected")) << testing::PrintToString(recorder_.events);
    ExpectWorking();
    socket_.Abort();
    server_.CloseClient();
    server_.ClearReceived();
  }
}

TEST_F(TlsSocketTest, UntrustedCertificatesAreRefusedBeforeAnythingIsSent) {
  struct Case {
    const char* what;
    const TCertificateFiles TTestCertificates::*files;
    const char* host;
    const TCertificateFiles TTestCertificates::*pinned;
    const char* reason;
  };
  const Case cases[] = {
      {"self-signed", &TTestCertificates::self_signed, "irc.test", nullptr, "自己署名の証明書です"},
      {"wrong host", &TTestCertificates::elsewhere, "irc.test", nullptr, "証明書が接続先のホスト名と一致しません"},
      {"wrong address", &TTestCertificates::elsewhere, "127.0.0.1", nullptr, "証明書が接続先のホスト名と一致しません"},
      {"pin changed", &TTestCertificates::self_signed, "irc.test", &TTestCertificates::server,
       "信頼済みの証明書から変わっています"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_.events.clear();
    socket_.tls.pinned_fingerprint = c.pinned ? (certificates_->*c.pinned).fingerprint : "";
    ConnectTo(certificates_->*c.files, c.host);
    ASSERT_TRUE(RunUntilEvent("refused")) << testing::PrintToString(recorder_.events);
    // Only "resolved" then "refused": no "connected" comes before the refusal.
    EXPECT_EQ(recorder_.events, (std::vector<std::string>{"resolved", "refused"}));
    const TPeerCertificate& refused = recorder_.refused;
    EXPECT_EQ(refused.reason, Sjis(c.reason));
    EXPECT_EQ(refused.fingerprint, (certificates_->*c.files).fingerprint);
    // The refusal reports the pin that was set, empty when there was none.
    EXPECT_EQ(refused.pinned, socket_.tls.pinned_fingerprint);
    EXPECT_NE(refused.subject.find("CN="), std::string::npos);
    EXPECT_NE(refused.not_after.find(" UTC"), std::string::npos);
    EXPECT_FALSE(socket_.IsConnected());
    // Sync lets the server read all that has arrived, so the empty check below means nothing was
    // sent.
    ASSERT_TRUE(server_.Sync());
    EXPECT_EQ(server_.Received(), "");  // not a byte of ours
    server_.CloseClient();
  }

  // Accepted once, the same certificate connects.
  recorder_.events.clear();
  socket_.tls.pinned_fingerprint.clear();
  // An accepted fingerprint, unlike a pin, lets the same self-signed certificate connect.
  socket_.tls.accepted_fingerprint = certificates_->self_signed.fingerprint;
  ConnectTo(certificates_->self_signed, "irc.test");
  ASSERT_TRUE(RunUntilEvent("connected"));
  ExpectWorking();
}

TEST_F(TlsSocketTest, ClientCertificateIsShown) {
  // This PEM holds both the certificate and its key, and the server sees its subject.
  socket_.tls.client_certificate = test::ReadBytes(certificates_->client_pem);
  ConnectTo(certificates_->server, "irc.test");
  ASSERT_TRUE(RunUntilEvent("connected"));
  ExpectWorking();
  EXPECT_NE(server_.Tls()->ClientSubject().find("CN=alice"), std::string::npos);

  // A file without its key cannot be used: the connection fails at once.
  socket_.Abort();
  server_.CloseClient();
  // The certificate alone, without the key, makes the connect fail with a TLS error before any
  // handshake.
  socket_.tls.client_certificate = test::ReadBytes(certificates_->client.certificate);
  socket_.Connect();
  ASSERT_TRUE(RunUntilEvent("error"));
  EXPECT_EQ(recorder_.error_kind, kSocketErrorTls);
  EXPECT_EQ(recorder_.error_text, Sjis("クライアント証明書とその鍵を読み込めませんでした"));
}

TEST_F(TlsSocketTest, ARecordSplitOverManyReadsArrivesWhole) {
  ConnectTo(certificates_->server, "irc.test");
  ASSERT_TRUE(RunUntilEvent("connected"));
  ExpectWorking();
  // The server encrypts one record and sends it a byte per write, syncing each time, so the client
  // must keep partial input until the record is whole.
  std::string record = server_.Tls()->Encrypt(":irc.test NOTICE me :split\r\n");
  for (char byte : record) {
    server_.SendRaw(std::string(1, byte));
    ASSERT_TRUE(server_.Sync());
  }
  EXPECT_EQ(recorder_.lines.back(), ":irc.test NOTICE me :split");
  // Sending still works afterwards, so the TLS state was not left broken.
  socket_.Send("PING x\r\n", 8);
  ASSERT_TRUE(server_.WaitFor("PING x\r\n"));
}

// Whatever the server does, the client ends with a TLS error and a closed
// socket: never a crash, never a connection left hanging.
TEST_F(TlsSocketTest, GarbageRenegotiationCloseAndPlainServersEndInTlsErrors) {
  struct Case {
    const char* what;
    bool after_handshake;
    std::function<void(TLoopbackPeer&)> server;
    const char* text;  // the start of the error text
  };
  const Case cases[] = {
      {"16 KiB of garbage", true,
       [](TLoopbackPeer& s) { s.SendRaw(std::string("\x17\x03\x03\x40\x00", 5) + std::string(16384, '\xA5')); },
       "TLSの通信に失敗しました"},
      // Declined; this server takes that as the end.
      {"a renegotiation request", true, [](TLoopbackPeer& s) { s.SendRaw(s.Tls()->RequestRenegotiation()); },
       "TLSの通信に失敗しました"},
      {"a plain server", false, [](TLoopbackPeer& s) { s.SendRaw(":irc.test NOTICE * :*** hello\r\n"); },
       "サーバがTLSで応答しませんでした"},
      {"a close in the handshake", false, [](TLoopbackPeer& s) { s.CloseClient(); },
       "TLSの接続中にサーバが切断しました"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_.events.clear();
    if (c.after_handshake) {
      // Capped at TLS 1.2, where a renegotiation request still exists.
      ConnectTo(certificates_->server, "irc.test", TLS1_2_VERSION);
      ASSERT_TRUE(RunUntilEvent("connected"));
    } else {
      server_.UseTls("", "");
      socket_.tls.host = "irc.test";
      socket_.Proxy().SetTarget("irc.test", server_.Port());
      socket_.Connect();
      // The case acts only once the client hello has arrived, so it hits the client in
      // mid-handshake.
      ASSERT_TRUE(server_.WaitFor("\x16\x03"));  // the client hello
    }
    c.server(server_);
    ASSERT_TRUE(RunUntilEvent("error"));
    EXPECT_EQ(recorder_.error_kind, kSocketErrorTls);
    // Only the start of the error text is compared; rfind at position 0 checks a prefix.
    EXPECT_EQ(recorder_.error_text.rfind(Sjis(c.text), 0), 0u) << recorder_.error_text;
    EXPECT_FALSE(socket_.IsConnected());
    server_.CloseClient();
    server_.ClearReceived();
  }
}

}  // namespace
}  // namespace zeph
