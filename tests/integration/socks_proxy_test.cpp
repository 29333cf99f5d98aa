// The SOCKS handshakes against a real SOCKS server (dante) on loopback,
// tunnelling to a local IRC-like peer.
#include <gtest/gtest.h>

#include "engine/irc_connection.h"
#include "net/tls_socket.h"
#include "net/socket_error.h"
#include "platform/sjis.h"
#include "support/loopback_peer.h"
#include "support/prerequisite.h"
#include "support/socket_recorder.h"
#include "support/socks_server.h"
#include "support/test_certificates.h"

namespace zeph {
namespace {

using test::TLoopbackPeer;
using test::TSocketRecorder;
using test::TSocksServer;

// Members are built in declaration order, so loop_ exists before the peer and the socket that take
// it in their initializers.
class SocksProxyTest : public testing::Test {
 protected:
  TPollLoop loop_;
  TLoopbackPeer irc_{loop_};
  TSocketRecorder recorder_;
  TProxySocket socket_{loop_};
  TSocksServer socks_;

  // SetUp asks this before starting dante, so the subclass can make every one of its tests run
  // against a server that demands a username and password.
  virtual bool WithUserAuthentication() const { return false; }
  void SetUp() override {
    if (!socks_.Start(WithUserAuthentication())) ZEPH_SKIP_OR_FAIL(socks_.Error());
    socket_.SetListener(&recorder_);
    socket_.enable_socks = true;
    socket_.socks_version = 5;
    socket_.socks_hostname = "127.0.0.1";
    socket_.socks_port = socks_.Port();
    // The socket talks to the SOCKS server on loopback and asks it to reach the peer under the
    // name "irc.test".
    socket_.SetTarget("irc.test", irc_.Port());
  }
  // Opens the tunnel and checks that bytes cross it both ways.
  void ExpectTunnel() {
    socket_.Connect();
    // Waiting for "error" as well keeps a failed handshake from running into the loop's timeout;
    // the next assertion prints the error kind.
    ASSERT_TRUE(loop_.RunUntil([&] { return recorder_.Saw("connected") || recorder_.Saw("error"); }))
        << "no answer from the proxy";
    ASSERT_TRUE(recorder_.Saw("connected")) << recorder_.error_kind;
    ASSERT_TRUE(irc_.WaitForClient());
    irc_.Send(":irc.test NOTICE AUTH :hello\r\n");
    ASSERT_TRUE(loop_.RunUntil([&] { return !recorder_.lines.empty(); }));
    // The recorder keeps the line without its CR LF.
    EXPECT_EQ(recorder_.lines.front(), ":irc.test NOTICE AUTH :hello");
    // Send returns the count of bytes it took; 9 is the whole of "NICK me\r\n".
    EXPECT_EQ(socket_.Send("NICK me\r\n", 9), 9);
    EXPECT_TRUE(irc_.WaitFor("NICK me\r\n"));
  }
};

class SocksAuthProxyTest : public SocksProxyTest {
 protected:
  bool WithUserAuthentication() const override { return true; }
};

TEST_F(SocksProxyTest, Socks4Tunnel) {
  // SOCKS4 has no password; the username goes into the request as its user id.
  socket_.socks_version = 4;
  socket_.username = "zephlora";
  ExpectTunnel();
}

TEST_F(SocksProxyTest, Socks5TunnelWithoutAuthentication) { ExpectTunnel(); }

TEST_F(SocksAuthProxyTest, Socks5TunnelWithUserAndPassword) {
  socket_.enable_socks_auth = true;
  socket_.username = TSocksServer::kUser;
  socket_.password = TSocksServer::kPassword;
  ExpectTunnel();
}

TEST_F(SocksAuthProxyTest, Socks5WrongPasswordIsRefused) {
  socket_.enable_socks_auth = true;
  socket_.username = TSocksServer::kUser;
  socket_.password = "wrong";
  socket_.Connect();
  ASSERT_TRUE(loop_.RunUntil([&] { return recorder_.Saw("error") || recorder_.Saw("closed"); }));
  // A refused login to the proxy is reported as a proxy error, with the Japanese message that user
  // authentication at the SOCKS server failed.
  EXPECT_EQ(recorder_.error_kind, kSocketErrorProxy);
  EXPECT_EQ(recorder_.error_text, Sjis("SOCKSサーバのユーザ認証に失敗しました"));
}

TEST_F(SocksProxyTest, Socks5TargetThatRefusesIsAConnectError) {
  // Nothing listens on a free loopback port, so the proxy's own connect fails; that comes back as
  // a connect error, not a proxy error.
  socket_.SetTarget("127.0.0.1", test::FreeLoopbackPort());
  socket_.Connect();
  ASSERT_TRUE(loop_.RunUntil([&] { return recorder_.Saw("error") || recorder_.Saw("closed"); }));
  EXPECT_EQ(recorder_.error_kind, kSocketErrorConnect);
  EXPECT_FALSE(socket_.IsConnected());
}

// TLS runs inside the tunnel: the proxy sees only encrypted bytes.
TEST_F(SocksProxyTest, TlsThroughASocks5Tunnel) {
  std::string why;
  const test::TTestCertificates* certificates = test::TTestCertificates::Get(&why);
  if (!certificates) ZEPH_SKIP_OR_FAIL(why);
  // The peer serves the self-signed certificate, and the client pins its fingerprint so the
  // handshake inside the tunnel is accepted.
  irc_.UseTls(certificates->self_signed.certificate, certificates->self_signed.key);
  TTlsSocket tls(loop_);
  tls.SetListener(&recorder_);
  tls.use_tls = true;
  tls.tls.host = "irc.test";
  tls.tls.pinned_fingerprint = certificates->self_signed.fingerprint;
  // The proxy settings live on the socket under the TLS layer, which carries the encrypted bytes.
  TProxySocket& proxy = tls.Proxy();
  proxy.enable_socks = true;
  proxy.socks_version = 5;
  proxy.socks_hostname = "127.0.0.1";
  proxy.socks_port = socks_.Port();
  proxy.SetTarget("irc.test", irc_.Port());
  tls.Connect();
  ASSERT_TRUE(loop_.RunUntil([&] { return recorder_.Saw("connected") || recorder_.Saw("error"); }));
  ASSERT_TRUE(recorder_.Saw("connected")) << recorder_.error_text;
  EXPECT_EQ(tls.Send("NICK me\r\n", 9), 9);
  EXPECT_TRUE(irc_.WaitFor("NICK me\r\n"));
  irc_.Send(":irc.test NOTICE AUTH :hello\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return !recorder_.lines.empty(); }));
  EXPECT_EQ(recorder_.lines.front(), ":irc.test NOTICE AUTH :hello");
}

}  // namespace
}  // namespace zeph
