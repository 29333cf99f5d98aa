// The session of a unit against a scripted server: registration, login,
// PING, the server's ERROR, WALLOPS and KILL, losing the connection.
#include <gtest/gtest.h>

#include "platform/sjis.h"
#include "support/session_fixture.h"

namespace zeph {
namespace {

using test::SessionTest;
using Lines = std::vector<std::string>;

TEST_F(SessionTest, RegistersWithNickAndUser) {
  config_.hostname = "127.0.0.1 (ExampleNet)";
  config_.enable_password = true;  // but no password: no PASS
  Start();
  // The capability listing goes first, then NICK and USER. With invisible left at its fixture
  // value, USER's mode field is 8.
  EXPECT_EQ(Sent(), (Lines{"CAP LS 302", "NICK me", "USER uname 8 * :Full Name"}));
  EXPECT_EQ(unit_->State(), TUnitState::Connected);
  EXPECT_TRUE(Contains(unit_->Log(), Sjis("127.0.0.1:") + std::to_string(config_.port) + Sjis("へ接続を試みます")));
  EXPECT_TRUE(Contains(unit_->Log(), Sjis("接続しました")));
}

TEST_F(SessionTest, RegistersWithPasswordAndVisibleMode) {
  config_.enable_password = true;
  config_.password = "secret";
  config_.invisible = false;
  Start();
  // A non-empty password with enable_password puts PASS between CAP LS and NICK. invisible=false
  // turns USER's mode field from 8 to 0.
  EXPECT_EQ(Sent(), (Lines{"CAP LS 302", "PASS secret", "NICK me", "USER uname 0 * :Full Name"}));
}

TEST_F(SessionTest, WelcomeLogsInOnce) {
  Start();
  // Takes the registration lines, so that whatever is sent after this starts from empty.
  Sent();
  // The server welcomes us under a different nick. The unit takes its nick from 001's target and
  // the server name from the prefix. Both 001 and 376 arrive, and the login line must still be
  // logged only once.
  Receive(":irc.test 001 me2 :Welcome\n:irc.test 376 me2 :End of MOTD");
  EXPECT_TRUE(unit_->IsLoggedIn());
  EXPECT_EQ(unit_->Nick(), "me2");
  EXPECT_EQ(unit_->ServerName(), "irc.test");
  int logins = 0;
  // Counts every log entry that holds the login text, so a second login line logged on 376 would
  // make this 2.
  for (const std::string& text : Texts(unit_->Log())) logins += text.find(Sjis("ログインしました")) != std::string::npos;
  EXPECT_EQ(logins, 1);
}

// Method 0 on a machine whose name does not resolve (the tests' look-up
// knows none) or resolves to loopback: the address our end of the server
// connection has.
TEST_F(SessionTest, TheMachinesOwnAddressFallsBackToTheInterfaceThatReachesTheServer) {
  prefs_.IPResolveMethod = 0;
  LogIn();
  // The address is found while the loop runs, so the loop is run until the address is set or 5000
  // of its units pass.
  ASSERT_TRUE(loop_.RunUntil([&] { return unit_->OwnAddress() != TResolver::kNone; }, 5000));
  EXPECT_EQ(unit_->OwnAddressText(), "127.0.0.1");
}

TEST_F(SessionTest, NoMotdStillLogsIn) {
  Start();
  // 422 ends the login just as 376 would, even with no 001 before it.
  Receive(":irc.test 422 me :MOTD File is missing");
  EXPECT_TRUE(unit_->IsLoggedIn());
}

TEST_F(SessionTest, PingIsAnsweredAheadOfQueuedMessages) {
  LogIn();
  Sent();
  // Eight PRIVMSGs are queued at once; the send budget lets only six of them go before the PONG.
  for (int i = 0; i < 8; ++i) unit_->SendMessage("#a", "line " + std::to_string(i), TUnit::TMessageType::Privmsg);
  Receive("PING :abc");
  // Ten ticks are enough for the throttled queue to drain completely.
  Tick(10);
  Lines sent = Sent();
  auto pong = std::find(sent.begin(), sent.end(), "PONG :abc");
  ASSERT_NE(pong, sent.end());
  // The burst used the budget up; the PONG is next, ahead of the two
  // messages still waiting.
  EXPECT_EQ(pong - sent.begin(), 6);
  // Nine lines: all eight messages plus the PONG, so nothing is left queued.
  EXPECT_EQ(sent.size(), 9u);
}

TEST_F(SessionTest, ServerErrorWallopsAndKill) {
  LogIn();
  // Three server lines arrive in one read: WALLOPS with a server prefix, then KILL and ERROR with
  // no prefix.
  Receive(":irc.test WALLOPS :maintenance\nKILL other :bad\nERROR :Closing Link: me (Bye)");
  EXPECT_TRUE(Contains(unit_->Log(), "*WALLOPS maintenance"));
  EXPECT_TRUE(Contains(unit_->Log(), "*ERROR Closing Link: me (Bye)"));
  // A KILL of someone in none of our channels shows in the console only.
  EXPECT_FALSE(Contains(unit_->Log(), "kill other"));
  // With no prefix the killer's name is empty, which leaves "* " in front of "kill".
  EXPECT_TRUE(Contains(world_->Console(), "* kill other (bad)"));
}

TEST_F(SessionTest, KillOfAMemberTakesHimOutOfEachOfOurChannels) {
  // Three channels are configured. victim joins only #a and #b, bystander only #c, so the KILL
  // must touch exactly #a and #b.
  config_.channels = {NewChannelConfig("#a", false), NewChannelConfig("#b", false), NewChannelConfig("#c", false)};
  LogIn();
  Receive(":me!u@h JOIN :#a\n:me!u@h JOIN :#b\n:me!u@h JOIN :#c\n:victim!v@h JOIN :#a\n:victim!v@h JOIN :#b\n"
          ":bystander!b@h JOIN :#c");
  // Records the console length, so that only the lines the KILL adds are compared below.
  size_t console_before = world_->Console().Count();
  Receive(":op!o@h KILL victim :flooding");
  for (const char* name : {"#a", "#b"}) {
    TChannel& channel = *unit_->FindChannel(name);
    EXPECT_EQ(Texts(channel.Log()).back(), std::string(kTimePiece) + "*op kill victim (flooding)") << name;
    EXPECT_EQ(channel.Members().FindMember("victim"), nullptr) << name;
    // Each of #a and #b is left with us as its only member.
    EXPECT_EQ(channel.Members().MemberCount(), 1) << name;
  }
  // The last line of #c is still bystander's join, so the KILL added nothing there.
  EXPECT_EQ(Texts(unit_->FindChannel("#c")->Log()).back(), std::string(kTimePiece) + "*bystander join #c (b@h)");
  Lines console = Texts(world_->Console());
  // Drops the console lines that were there before the KILL.
  console.erase(console.begin(), console.begin() + static_cast<long>(console_before));
  // The copies of the channel lines (the unit is selected), then the
  // console's own line.
  EXPECT_EQ(console, (Lines{"22:13 <test:#a> *op kill victim (flooding)", "22:13 <test:#b> *op kill victim (flooding)",
                            "22:13 <test> *op kill victim (flooding)"}));
}

TEST_F(SessionTest, LosingALoggedInSessionRemembersJoinedChannels) {
  config_.channels = {NewChannelConfig("#a", false), NewChannelConfig("#b", false), NewChannelConfig("#c", false)};
  LogIn();
  // #a, #b and #c are joined and then #b is parted, so at the loss only #a and #c are joined.
  Receive(":me!u@h JOIN :#a\n:me!u@h JOIN :#b\n:me!u@h JOIN :#c\n:me!u@h PART #b :bye");
  // The server closes the connection from its side.
  server_.CloseClient();
  // Lets the loop process the close before the state is checked.
  Settle();
  EXPECT_EQ(unit_->State(), TUnitState::Idle);
  EXPECT_TRUE(Contains(unit_->Log(), Sjis("切断されました")));
  EXPECT_TRUE(Contains(unit_->FindChannel("#a")->Log(), Sjis("切断されました")));
  // The loss marks the channel as not joined and also writes the disconnect line into #a's own
  // log.
  EXPECT_FALSE(unit_->FindChannel("#a")->IsJoined());

  // The reconnection joins exactly the two that were joined, in order.
  prefs_.ForceAutoJoin = false;
  // Waiting ReconnectTime ticks starts the reconnection.
  Tick(prefs_.ReconnectTime);
  ASSERT_TRUE(server_.WaitForClient());
  // Waits until registration has sent USER, so that the Sent() below takes those lines away.
  ASSERT_TRUE(server_.WaitFor("USER "));
  Sent();
  Receive(":irc.test 001 me :Welcome");
  // Both channels go in one comma-separated JOIN, in the order they were joined.
  EXPECT_EQ(Sent(), Lines{"JOIN #a,#c"});
}

TEST_F(SessionTest, MacroEventsForModesAndTheStopSwitch) {
  config_.channels = {NewChannelConfig("#c", false)};
  LogIn();
  macros_.events.clear();
  // In "+Ro mask nick", R takes "mask" and o takes "nick": the whole MODE raises one event and
  // then OP for the nick. In "-o+v a b" the sign carries from letter to letter, giving DEOP a and
  // VOICE b.
  Receive(":op!u@h MODE #c +Ro mask nick\n:op!u@h MODE #c -o+v a b");
  EXPECT_EQ(macros_.events, (Lines{"MODE #c +Ro mask nick", "OP #c nick", "MODE #c -o+v a b", "DEOP #c a",
                                   "VOICE #c b"}));
  macros_.events.clear();
  // With the stop switch on, no event is raised at all, not even for the PING.
  world_->macros_stopped = true;
  Receive(":op!u@h MODE #c +o x\nPING :x");
  EXPECT_TRUE(macros_.events.empty());
}

TEST_F(SessionTest, UserDisconnectStopsReconnectionAndDelayedConnect) {
  LogIn();
  // A connect is scheduled five ticks ahead; the user's disconnect right after must cancel it.
  unit_->ConnectAfter(5);
  unit_->Disconnect(true, false);
  EXPECT_TRUE(Contains(unit_->Log(), Sjis("切断しました")));
  Tick(60);
  EXPECT_EQ(unit_->State(), TUnitState::Idle);
  // Only one connection was accepted: neither the delayed connect nor a reconnection opened
  // another within 60 ticks.
  EXPECT_EQ(server_.Accepted(), 1);
}

TEST_F(SessionTest, QuitToAServerThatNeverClosesClosesAfterTheGraceTicks) {
  LogIn();
  unit_->SendQuit("bye");
  EXPECT_TRUE(server_.WaitFor("QUIT :bye\r\n"));
  // After exactly kQuitCountdown ticks the unit is still waiting for the server to close; one more
  // tick closes it.
  Tick(TUnit::kQuitCountdown);
  EXPECT_EQ(unit_->State(), TUnitState::LoggedIn);
  Tick();
  EXPECT_EQ(unit_->State(), TUnitState::Idle);
  // A close after QUIT turns auto reconnection off, so 60 more ticks bring no new connection.
  EXPECT_FALSE(unit_->AutoReconnect());
  Tick(60);
  EXPECT_EQ(server_.Accepted(), 1);
}

TEST_F(SessionTest, LoginTimeoutDisconnects) {
  // The login time limit is 3 ticks: the unit is still Connected after 2 and has dropped to Idle
  // at the third.
  prefs_.RetryOnHaltTime = 3;
  Start();
  Tick(2);
  EXPECT_EQ(unit_->State(), TUnitState::Connected);
  Tick();
  EXPECT_EQ(unit_->State(), TUnitState::Idle);
  EXPECT_TRUE(Contains(unit_->Log(), Sjis("時間切れのため切断しました")));
}

}  // namespace
}  // namespace zeph
