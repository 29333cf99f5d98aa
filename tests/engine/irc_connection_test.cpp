/*
 * Drives an IRC connection against a loopback server on a poll loop whose clock moves only when a
 * test advances it. It checks outgoing flow control and incoming line handling. Outgoing lines
 * pass a penalty budget and a bound on bytes in flight, and both are released only as the head of
 * the sent list expires. Priorities order the queue, while automatic pongs, answers and macro
 * lines are collapsed or capped so that the user's own lines go first. Incoming tests cover owners
 * that enqueue or close from inside OnMessage, lines split across reads, overlong lines, and a
 * proxy handshake during which queued lines wait.
 */
#include "engine/irc_connection.h"

#include <gtest/gtest.h>

#include "net/byte_buffer.h"
#include "support/loopback_peer.h"

namespace zeph {
namespace {

using test::TLoopbackPeer;

// Listener that records each callback as a string or a copy for the tests to inspect. on_connected
// and on_message let a test act from inside a callback, which is how reentry is exercised.
class TOwner : public TIrcConnectionListener {
 public:
  std::vector<std::string> events;
  std::vector<std::string> sent;
  std::vector<TIrcMessage> messages;
  std::function<void()> on_connected;
  std::function<void(TIrcMessage&)> on_message;

  void OnConnected() override {
    events.push_back("connected");
    if (on_connected) on_connected();
  }
  void OnClosed() override { events.push_back("closed"); }
  void OnResolved() override { events.push_back("resolved"); }
  void OnMessage(TIrcMessage& m) override {
    messages.push_back(m);
    if (on_message) on_message(m);
  }
  void OnSent(TOutgoingMessage& m) override { sent.push_back(m.line); }
  void OnError(const std::string& text) override { events.push_back("error"); }
  void OnLineDropped() override { events.push_back("dropped"); }
  void OnMacroLinesDropped() override { events.push_back("macro lines dropped"); }
};

// Builds a message from its parts only; line stays empty here because Compose is not called.
TOutgoingMessage Message(const std::string& command, const std::string& middle, const std::string& trailing,
                         int penalty) {
  TOutgoingMessage m;
  m.command = command;
  m.middle = middle;
  m.trailing = trailing;
  m.penalty = penalty;
  return m;
}

// A PRIVMSG line of exactly `length` bytes with CR LF.
TOutgoingMessage Privmsg(size_t length, char fill = 'x') {
  // "PRIVMSG #a :" and CR LF take 14 bytes, so the fill is length - 14 characters. length must be
  // at least 14, or the size_t subtraction wraps.
  return Message("PRIVMSG", "#a", ":" + std::string(length - 14, fill), 2);
}

class IrcConnectionTest : public testing::Test {
 protected:
  TPollLoop loop_;  // manual clock: the budget returns only when a test advances it
  TLoopbackPeer server_{loop_};
  TOwner owner_;
  TIrcConnection connection_{loop_};

  // The owner is set before Connect, and the loop runs until both the connection and the server
  // see each other, so each test starts connected.
  void SetUp() override {
    connection_.SetOwner(&owner_);
    connection_.Socket().Proxy().SetTarget("127.0.0.1", server_.Port());
    connection_.Connect();
    ASSERT_TRUE(loop_.RunUntil([&] { return connection_.IsConnected() && server_.HasClient(); }));
  }
  // Counts the complete lines the server has received by their LF bytes.
  int Lines() const {
    const std::string& r = server_.Received();
    return static_cast<int>(std::count(r.begin(), r.end(), '\n'));
  }
  void Settle() { ASSERT_TRUE(server_.Sync()); }
  // Moves the manual clock by whole seconds, then waits for the server to receive whatever that
  // released.
  void Tick(int seconds = 1) {
    loop_.Advance(1000 * seconds);
    Settle();
  }
};

TEST_F(IrcConnectionTest, PenaltyBudgetLetsABurstThroughThenPaces) {
  // Each of these 50-byte lines costs 2, so the starts happen at sums 0, 2, 4, 6, 8 and 10, and
  // the seventh line would start at 12.
  for (int i = 0; i < 7; ++i) connection_.Enqueue(Privmsg(50), 0);
  Settle();
  EXPECT_EQ(Lines(), 6);  // the sixth starts at a sum of exactly 10
  // 12 is six lines at 2 each, and 300 is six lines of 50 bytes.
  EXPECT_EQ(connection_.PenaltySum(), 12);
  EXPECT_EQ(connection_.BytesInFlight(), 300);
  // One second is not enough. After the second tick the head's 2-second entry has expired, the sum
  // is back at 10 and the seventh line starts.
  Tick();
  EXPECT_EQ(Lines(), 6);
  Tick();
  EXPECT_EQ(Lines(), 7);
  EXPECT_EQ(owner_.sent.size(), 7u);
}

TEST_F(IrcConnectionTest, BytesInFlightBoundStopsTheFlowUntilTheHeadExpires) {
  // Each PONG line is 200 bytes: "PONG", a blank, the 193-byte trailing and CR LF. With an empty
  // middle, no extra blank is written.
  for (int i = 0; i < 5; ++i) connection_.Enqueue(Message("PONG", "", ":" + std::string(192, 'p'), 1), 0);
  Settle();
  EXPECT_EQ(Lines(), 4);  // 600 bytes in flight still allow one more start
  EXPECT_EQ(connection_.BytesInFlight(), 800);
  // A penalty sum of only 4 shows that the byte bound, not the budget, holds the fifth line back.
  EXPECT_EQ(connection_.PenaltySum(), 4);
  // The head's 1-second entry expires, leaving 600 bytes in flight, so the fifth line starts.
  Tick();
  EXPECT_EQ(Lines(), 5);
}

TEST_F(IrcConnectionTest, OnlyTheHeadOfTheSentListAges) {
  connection_.Enqueue(Message("PONG", "", ":" + std::string(292, 'a'), 5), 0);  // 300 bytes, 5 s
  connection_.Enqueue(Message("PONG", "", ":" + std::string(292, 'b'), 1), 0);  // 300 bytes, 1 s
  connection_.Enqueue(Message("PONG", "", ":" + std::string(92, 'c'), 1), 0);   // 100 bytes
  connection_.Enqueue(Message("PONG", "", ":d", 1), 0);
  // The first two lines put 600 bytes in flight, which still lets the 100-byte third start. At 700
  // bytes the fourth waits.
  Settle();
  EXPECT_EQ(Lines(), 3);
  // Four seconds in, the head's 5 seconds are not yet spent, so nothing behind it has been
  // released.
  Tick(4);
  EXPECT_EQ(Lines(), 3);  // the second entry has not aged while the first lives
  // At five seconds the head expires, 400 bytes remain in flight and the fourth line goes.
  Tick();
  EXPECT_EQ(Lines(), 4);
}

TEST_F(IrcConnectionTest, HighPriorityGoesFirstButNotBeforeAPartlyWrittenLine) {
  // Fill the socket so that the next line is written only partly.
  server_.SetReading(false);
  std::string filler(1 << 16, 'f');
  TStreamSocket& raw = connection_.Socket();
  long filled = 0;
  // Writes raw bytes until Send takes no more. The count lets the later lines be cut out of what
  // the server received.
  for (int sent; (sent = raw.Send(filler.data(), static_cast<int>(filler.size()))) > 0;) filled += sent;
  // This line now fits only partly. The next two wait in the queue, with the PONG at priority 1.
  connection_.Enqueue(Message("PRIVMSG", "#a", ":partly", 2), 0);
  connection_.Enqueue(Message("PRIVMSG", "#a", ":normal", 2), 0);
  connection_.Enqueue(Message("PONG", "", ":irc.test", 1), 1);
  EXPECT_TRUE(connection_.IsSending());
  server_.SetReading(true);
  ASSERT_TRUE(server_.WaitFor("normal\r\n"));
  std::string tail = server_.Received().substr(static_cast<size_t>(filled));
  // The partly written line is finished first, and then the priority-1 PONG goes ahead of the
  // normal line queued before it.
  EXPECT_EQ(tail, "PRIVMSG #a :partly\r\nPONG :irc.test\r\nPRIVMSG #a :normal\r\n");
}

TEST_F(IrcConnectionTest, DropPendingKeepsOnlyTheUrgent) {
  for (int i = 0; i < 6; ++i) connection_.Enqueue(Privmsg(50), 0);  // budget spent
  connection_.Enqueue(Message("PRIVMSG", "#a", ":normal", 2), 0);
  connection_.Enqueue(Message("PRIVMSG", "#a", ":low", 2), -1);
  connection_.Enqueue(Message("QUIT", "", ":bye", 2), 1);
  // The priority 0 and -1 lines are dropped, and the priority-1 QUIT stays to go out once the
  // budget returns.
  connection_.DropPending();
  Tick(10);
  EXPECT_TRUE(server_.WaitFor("QUIT :bye\r\n"));
  Tick(10);
  EXPECT_EQ(server_.Received().find("normal"), std::string::npos);
  EXPECT_EQ(server_.Received().find("low"), std::string::npos);
}

TOutgoingMessage Automatic(TOutgoingMessage message, TAutomatic automatic) {
  message.automatic = automatic;
  return message;
}

TEST_F(IrcConnectionTest, OnlyTheNewestPongWaits) {
  for (int i = 0; i < 6; ++i) connection_.Enqueue(Privmsg(50), 0);  // budget spent
  // Each queued pong replaces the one before it, so the queue holds a single entry however many
  // arrive.
  for (int i = 0; i < 1000; ++i)
    connection_.Enqueue(Automatic(Message("PONG", "", ":p" + std::to_string(i), 2), TAutomatic::kPong), 1);
  EXPECT_EQ(connection_.QueuedCount(), 1u);
  Tick(2);
  // Once two seconds free the budget, only the newest pong is sent.
  ASSERT_TRUE(server_.WaitFor("PONG :p999\r\n"));
  EXPECT_EQ(server_.Received().find("PONG :p998"), std::string::npos);
}

TEST_F(IrcConnectionTest, AutomaticAnswersAreBoundedAndTheUsersLinesGoFirst) {
  for (int i = 0; i < 6; ++i) connection_.Enqueue(Privmsg(50), 0);  // budget spent
  // Waits until all six lines are out, so only the answers and later lines remain queued.
  ASSERT_TRUE(loop_.RunUntil([&] { return Lines() == 6; }));
  // Enqueues five answers more than the cap; the extras are refused rather than queued.
  for (size_t i = 0; i < TIrcConnection::kMaxWaitingAnswers + 5; ++i)
    connection_.Enqueue(Automatic(Message("NOTICE", "bob", ":a" + std::to_string(i), 2), TAutomatic::kAnswer), 0);
  EXPECT_EQ(connection_.QueuedCount(), TIrcConnection::kMaxWaitingAnswers);
  EXPECT_FALSE(connection_.HasRoomForAnswer());
  // These lines are enqueued after the answers but must be sent before them.
  connection_.Enqueue(Message("PRIVMSG", "#a", ":mine", 2), 0);
  connection_.Enqueue(Message("QUIT", "", ":bye", 2), 0);
  Settle();
  size_t before = server_.Received().size();
  // Nothing beyond the six 50-byte lines went out while the budget was spent.
  EXPECT_EQ(before, 6u * 50);
  std::string last = "NOTICE bob :a" + std::to_string(TIrcConnection::kMaxWaitingAnswers - 1) + "\r\n";
  // Ticks until the last accepted answer arrives, giving up after 60 seconds.
  for (int i = 0; i < 60 && server_.Received().find(last) == std::string::npos; ++i) Tick();
  const std::string first = "PRIVMSG #a :mine\r\nQUIT :bye\r\nNOTICE bob :a0\r\n";
  EXPECT_EQ(server_.Received().substr(before, first.size()), first);
  EXPECT_NE(server_.Received().find(last), std::string::npos);
  // The first answer past the cap was never sent.
  EXPECT_EQ(server_.Received().find("NOTICE bob :a" + std::to_string(TIrcConnection::kMaxWaitingAnswers)),
            std::string::npos);
  EXPECT_TRUE(connection_.HasRoomForAnswer());
}

TEST_F(IrcConnectionTest, MacroLinesKeepTheNewestAndNeverCostTheUsersLines) {
  for (int i = 0; i < 6; ++i) connection_.Enqueue(Privmsg(50), 0);  // budget spent
  ASSERT_TRUE(loop_.RunUntil([&] { return Lines() == 6; }));
  const size_t kFlood = 3 * TIrcConnection::kMaxWaitingMacroLines;
  // Enqueues three times the cap of macro lines, with one typed line slipped in after the
  // eleventh.
  for (size_t i = 0; i < kFlood; ++i) {
    connection_.Enqueue(Automatic(Message("NOTICE", "bob", ":m" + std::to_string(i), 2), TAutomatic::kMacro), 0);
    if (i == 10) connection_.Enqueue(Message("PRIVMSG", "#a", ":typed", 2), 0);
  }
  // Only the newest macro lines are kept, up to the cap, plus the typed line. The owner is told
  // once for the whole flood, not once per dropped line.
  EXPECT_EQ(connection_.QueuedCount(), TIrcConnection::kMaxWaitingMacroLines + 1);
  EXPECT_EQ(std::count(owner_.events.begin(), owner_.events.end(), "macro lines dropped"), 1);

  Settle();
  size_t before = server_.Received().size();
  const std::string last = "NOTICE bob :m" + std::to_string(kFlood - 1) + "\r\n";
  for (int i = 0; i < 1000 && server_.Received().find(last) == std::string::npos; ++i) Tick();
  // The typed line goes first, followed by the oldest surviving macro line, whose index is kFlood
  // minus the cap.
  const std::string first = "PRIVMSG #a :typed\r\nNOTICE bob :m" +
                            std::to_string(kFlood - TIrcConnection::kMaxWaitingMacroLines) + "\r\n";
  EXPECT_EQ(server_.Received().substr(before, first.size()), first);
  EXPECT_NE(server_.Received().find(last), std::string::npos);

  // Once all have left, the next flood is told again.
  for (size_t i = 0; i <= TIrcConnection::kMaxWaitingMacroLines + 10; ++i)
    connection_.Enqueue(Automatic(Message("NOTICE", "bob", ":n", 2), TAutomatic::kMacro), 0);
  EXPECT_EQ(std::count(owner_.events.begin(), owner_.events.end(), "macro lines dropped"), 2);
}

TEST_F(IrcConnectionTest, ReconnectForgetsWhatWasQueued) {
  // Of these eight lines, six go out under the budget and two stay queued.
  for (int i = 0; i < 8; ++i) connection_.Enqueue(Privmsg(50, 'q'), 0);
  Settle();
  server_.CloseClient();
  ASSERT_TRUE(loop_.RunUntil([&] { return !owner_.events.empty() && owner_.events.back() == "closed"; }));
  // The two queued lines and the penalty sum must not survive a reconnect, even after 30 seconds.
  connection_.Connect();
  ASSERT_TRUE(loop_.RunUntil([&] { return connection_.IsConnected() && server_.HasClient(); }));
  server_.ClearReceived();
  Tick(30);
  EXPECT_EQ(server_.Received(), "");
  EXPECT_EQ(connection_.PenaltySum(), 0);
}

TEST_F(IrcConnectionTest, DeliversEveryLineAndToleratesReentry) {
  owner_.on_message = [&](TIrcMessage& m) {
    // The PONG is enqueued from inside OnMessage while the connection is still delivering the
    // burst.
    if (m.command == "PING") connection_.Enqueue(Message("PONG", "", ":" + m.Param(0), 0), 1);
  };
  // One read carries a welcome, an empty line, a PING, a NOTICE with a NUL byte, and the start of
  // a PART with no line end yet.
  const char burst[] = ":s 001 me :hi\r\n\r\nPING :t1\r\nNOTICE me :a\0b\r\nPART";
  server_.Send(std::string(burst, sizeof burst - 1));
  ASSERT_TRUE(server_.WaitFor("PONG :t1\r\n"));
  // The empty line yields no message, so the three messages are 001, PING and NOTICE, and the NUL
  // arrives as a blank.
  ASSERT_TRUE(loop_.RunUntil([&] { return owner_.messages.size() == 3; }));
  EXPECT_EQ(owner_.messages[2].Param(1), "a b");
  // The rest of the PART completes the held fragment, and only then is it delivered.
  server_.Send(" #a\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return owner_.messages.size() == 4; }));
  EXPECT_EQ(owner_.messages[3].command, "PART");
}

TEST_F(IrcConnectionTest, LineAfterAnOverlongOneArrivesWhole) {
  // A line longer than kMaxLine is dropped and reported through OnLineDropped, and the next line
  // is still parsed whole.
  server_.Send(std::string(TByteBuffer::kMaxLine + 100, 'x') + "\r\nPRIVMSG #a :after\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return owner_.messages.size() == 1; }));
  EXPECT_EQ(owner_.events.back(), "dropped");
  EXPECT_EQ(owner_.messages[0].raw, "PRIVMSG #a :after");
  EXPECT_EQ(owner_.messages[0].Param(1), "after");
}

TEST_F(IrcConnectionTest, OwnerMayCloseInsideAMessage) {
  owner_.on_message = [&](TIrcMessage&) { connection_.Close(); };
  server_.Send("ERROR :one\r\nERROR :two\r\n");
  // Closing inside the first message stops the second one from being delivered.
  loop_.RunUntil([&] { return !owner_.messages.empty(); });
  Settle();
  EXPECT_EQ(owner_.messages.size(), 1u);
  EXPECT_FALSE(connection_.IsConnected());
  connection_.Enqueue(Message("PRIVMSG", "#a", ":lost", 2), 0);  // dropped while closed
  EXPECT_EQ(connection_.QueuedCount(), 0u);
}

TEST(IrcConnectionProxyTest, LineQueuedDuringTheHandshakeGoesFirst) {
  TPollLoop loop;
  TLoopbackPeer proxy(loop);
  TOwner owner;
  TIrcConnection connection(loop);
  connection.SetOwner(&owner);
  TProxySocket& socket = connection.Socket().Proxy();
  socket.enable_socks = true;
  socket.socks_hostname = "127.0.0.1";
  socket.socks_port = proxy.Port();
  socket.SetTarget("irc.test", 6667);
  // NICK is queued from inside OnConnected.
  owner.on_connected = [&] { connection.Enqueue(Message("NICK", "", "me", 3), 0); };
  connection.Connect();
  // The proxy has received the start of the connection's request. The connection already counts as
  // connected, though the proxy has not answered yet.
  ASSERT_TRUE(proxy.WaitFor(std::string("\x04\x01", 2)));
  ASSERT_TRUE(connection.IsConnected());
  // PASS is queued while the handshake is pending and is held until the handshake completes.
  connection.Enqueue(Message("PASS", "", "early", 3), 0);
  EXPECT_TRUE(connection.IsSending());
  proxy.ClearReceived();
  // The proxy's 8-byte reply finishes the handshake. PASS, queued earlier, is written before the
  // NICK queued from OnConnected.
  proxy.Send(std::string("\x00\x5A\x00\x00\x00\x00\x00\x00", 8));
  ASSERT_TRUE(proxy.WaitFor("NICK me\r\n"));
  EXPECT_EQ(proxy.Received(), "PASS early\r\nNICK me\r\n");
}

}  // namespace
}  // namespace zeph
