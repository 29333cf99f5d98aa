/*
 * Drives the net socket wrappers through TPollLoop over the loopback address. The steps are a
 * listener bound to port 0, a connect that may finish later, an accept, and a send and receive.
 * Then come "would block" on an empty socket, a zero-byte read once the peer has closed, and a
 * refused connect. TFdWatch calls back when a descriptor is ready, and RunUntil runs the loop
 * until the test's flag is set. Address parsing is checked on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net.h"
#include "platform/poll_loop.h"

// The socket calls as the loop drives them, over the loopback address.
namespace zeph {
namespace {

using namespace net;

// Closes its socket on destruction, so a listener that leaves scope stops listening.
struct TListener {
  int fd = -1;
  uint16_t port = 0;
  ~TListener() { ShutdownAndClose(fd); }
};

TListener Listen() {
  TListener listener;
  int error = 0;
  listener.fd = CreateStreamSocket(0, &error);
  uint32_t loopback = 0;
  EXPECT_TRUE(ParseIpv4("127.0.0.1", &loopback));
  // Port 0 lets the system choose a free port, which LocalAddress then reads back.
  EXPECT_EQ(BindSocket(listener.fd, TNetAddress::FromIpv4(loopback), 0), 0);
  EXPECT_EQ(ListenSocket(listener.fd, 4), 0);
  TNetAddress bound;
  EXPECT_TRUE(LocalAddress(listener.fd, &bound, &listener.port));
  EXPECT_EQ(bound.ToText(), "127.0.0.1");
  return listener;
}

TEST(SocketTest, ConnectAcceptTalkAndClose) {
  InitSocketLibrary();
  TPollLoop loop;
  TListener listener = Listen();
  ASSERT_NE(listener.port, 0);

  int error = 0;
  int client = CreateStreamSocket(0, &error);
  ASSERT_GE(client, 0) << error;
  uint32_t loopback = 0;
  ASSERT_TRUE(ParseIpv4("127.0.0.1", &loopback));
  // The connect either completes at once (0) or is still in progress (kErrorWouldBlock) and
  // finishes later.
  int started = StartConnect(client, TNetAddress::FromIpv4(loopback), listener.port);
  EXPECT_TRUE(started == 0 || started == kErrorWouldBlock) << started;
  EXPECT_EQ(DisableSendDelay(client), 0);

  int server = -1;
  bool connected = false;
  TFdWatch accept_watch(loop), connect_watch(loop);
  // The listener becomes readable when a connection is waiting to be accepted.
  accept_watch.Watch(listener.fd, true, false, [&](bool, bool) {
    TNetAddress peer;
    uint16_t peer_port = 0;
    server = AcceptConnection(listener.fd, &peer, &peer_port, &error);
    EXPECT_EQ(peer.ToText(), "127.0.0.1");
  });
  // Writability marks the end of the connect. A PendingError of 0 means it succeeded.
  connect_watch.Watch(client, false, true, [&](bool, bool) {
    EXPECT_EQ(PendingError(client), 0);
    connected = true;
  });
  ASSERT_TRUE(loop.RunUntil([&] { return server >= 0 && connected; }));
  // Cleared because a connected socket stays writable, and the callback would otherwise run on
  // every pass.
  connect_watch.Clear();

  const std::string line = "PRIVMSG #a :\x95\x5C\r\n";  // a second byte 0x5C travels untouched
  EXPECT_EQ(SendBytes(client, line.data(), line.size(), &error), static_cast<long>(line.size()));
  std::string received;
  TFdWatch read_watch(loop);
  read_watch.Watch(server, true, false, [&](bool, bool) {
    char buffer[64];
    // Reads at most 64 bytes per wake-up and appends them, so a line split across reads is still
    // collected whole.
    long n = ReceiveBytes(server, buffer, sizeof buffer, &error);
    if (n > 0) received.append(buffer, static_cast<size_t>(n));
  });
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() >= line.size(); }));
  EXPECT_EQ(received, line);

  // Nothing to read yet is "would block"; a closed peer reads as 0.
  read_watch.Clear();
  char byte;
  // The line has been consumed and nothing more was sent, so a direct read returns -1 with
  // kErrorWouldBlock.
  EXPECT_EQ(ReceiveBytes(server, &byte, 1, &error), -1);
  EXPECT_EQ(error, kErrorWouldBlock);
  ShutdownAndClose(client);
  long closed = -1;
  read_watch.Watch(server, true, false, [&](bool, bool) { closed = ReceiveBytes(server, &byte, 1, &error); });
  // Once the client closes, the server becomes readable and a read returns 0 for end of stream.
  ASSERT_TRUE(loop.RunUntil([&] { return closed == 0; }));
  ShutdownAndClose(server);
}

TEST(SocketTest, NothingListeningIsRefused) {
  InitSocketLibrary();
  TPollLoop loop;
  uint16_t port;
  {
    TListener gone = Listen();
    // The listener is closed at the brace, so this port has just stopped listening.
    port = gone.port;
  }
  int error = 0;
  int client = CreateStreamSocket(0, &error);
  uint32_t loopback = 0;
  ASSERT_TRUE(ParseIpv4("127.0.0.1", &loopback));
  int started = StartConnect(client, TNetAddress::FromIpv4(loopback), port);
  int result = started;
  // If the connect did not fail at once, the failure arrives later. A watch on both read and write
  // reads it with PendingError.
  if (started == kErrorWouldBlock) {
    TFdWatch watch(loop);
    bool done = false;
    watch.Watch(client, true, true, [&](bool, bool) {
      result = PendingError(client);
      done = true;
    });
    ASSERT_TRUE(loop.RunUntil([&] { return done; }));
  }
  // The same code is expected whether the refusal was reported at once or later.
  EXPECT_EQ(result, 10061);  // connection refused
  ShutdownAndClose(client);
}

TEST(SocketTest, AddressTexts) {
  const struct {
    const char* text;
    bool ok;
    const char* dotted;
  } cases[] = {
      {"127.0.0.1", true, "127.0.0.1"},
      {"255.255.255.255", true, "255.255.255.255"},
      {"10.1", true, "10.0.0.1"},  // the short forms people type
      {"", false, ""},
      {"irc.example.net", false, ""},
      {"1.2.3.4.5", false, ""},
  };
  // In "10.1" the last number fills the remaining three bytes, giving 10.0.0.1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t address = 0;
    ASSERT_EQ(ParseIpv4(c.text, &address), c.ok);
    if (c.ok) {
      EXPECT_EQ(TNetAddress::FromIpv4(address).ToText(), c.dotted);
    }
  }
  TNetAddress v6;
  ASSERT_TRUE(ParseIpv6("::1", &v6));
  EXPECT_FALSE(v6.IsIpv4());
  EXPECT_EQ(v6.ToText(), "::1");
  // ParseIpv6 rejects dotted IPv4 text.
  EXPECT_FALSE(ParseIpv6("127.0.0.1", &v6));
}

}  // namespace
}  // namespace zeph
