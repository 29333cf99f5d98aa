// Lines with the server's time and lines replayed from the past (history
// batches, a bouncer's buffer): shown at their own time, quietly, and never
// twice; our own messages shown once from the server's echo.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/cp932.h"
#include "platform/sjis.h"
#include "protocol/command_line_message.h"
#include "protocol/capability_fixture.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

using Lines = std::vector<std::string>;

class ReplayTest : public test::CapabilityTest {
 protected:
  void SetUp() override {
    if (!manual_login_) LogInWith("server-time message-tags batch");
  }
  bool manual_login_ = false;
};

TEST_F(ReplayTest, TheServerTimeIsTheLineTimeAndLinesKeepTheirOrderOfArrival) {
  Receive("@time=2023-11-14T22:05:59.123Z :bob!u@h PRIVMSG #a :first\n"
          "@time=2023-11-14T21:50:00Z :bob!u@h PRIVMSG #a :older\n"
          "@time=garbage :bob!u@h PRIVMSG #a :no time\n"
          ":bob!u@h PRIVMSG #a :untagged");
  EXPECT_EQ(Messages(A()), (Lines{"22:05 (bob) first", "21:50 (bob) older", "22:13 (bob) no time",
                                  "22:13 (bob) untagged"}));
}

TEST_F(ReplayTest, ReplayedLinesAreShownQuietly) {
  // A line from a history batch, and one far older than its arrival.
  Receive(":irc.test BATCH +h1 chathistory #a\n"
          "@batch=h1;time=2023-11-14T22:13:00Z :bob!u@h PRIVMSG #a :some tea?\n"
          ":irc.test BATCH -h1\n"
          "@time=2023-11-14T22:00:00Z :carol!u@h PRIVMSG me :tea in private");
  EXPECT_EQ(Messages(A()), Lines{"22:13 (bob) some tea?"});
  TChannel* talk = unit_->FindTarget("carol");
  ASSERT_NE(talk, nullptr);
  EXPECT_EQ(Messages(*talk), Lines{"22:00 (carol) tea in private"});
  EXPECT_TRUE(A().UpdateMark());
  EXPECT_FALSE(A().KeywordMark());
  EXPECT_FALSE(talk->NewTalkMark());
  EXPECT_EQ(view_.sounds, Lines{});
  EXPECT_EQ(view_.balloons, Lines{});
  EXPECT_EQ(macros_.events, Lines{});

  // Within a minute of its arrival a line is live again.
  Receive("@time=2023-11-14T22:12:30Z :bob!u@h PRIVMSG #a :live tea");
  EXPECT_TRUE(A().KeywordMark());
  EXPECT_FALSE(view_.sounds.empty());
  EXPECT_FALSE(macros_.events.empty());
}

TEST_F(ReplayTest, ALineIsNeverShownTwice) {
  Receive("@msgid=m1 :bob!u@h PRIVMSG #a :hello\n"
          "@msgid=m1 :bob!u@h PRIVMSG #a :hello\n"
          "@msgid=m1 :bob!u@h PRIVMSG #b :the same id elsewhere\n"
          "@msgid=m2 :bob!u@h PRIVMSG #a :hello");
  EXPECT_EQ(Messages(A()), (Lines{"22:13 (bob) hello", "22:13 (bob) hello"}));
  EXPECT_EQ(Messages(B()), Lines{"22:13 (bob) the same id elsewhere"});

  // A QUIT shows in every channel of its sender under one id.
  Receive(":bob!u@h JOIN #b\n@msgid=q1 :bob!u@h QUIT :bye");
  EXPECT_TRUE(Contains(B().Log(), "bye"));
  EXPECT_TRUE(Contains(A().Log(), "bye"));

  // Across a reconnection, a replay without ids is known by time, sender
  // and text; the same words said live again are shown.
  Reconnect("server-time batch");
  size_t a_lines = A().Log().Count();
  Receive(":irc.test BATCH +p znc.in/playback #a\n"
          "@batch=p;time=2023-11-14T22:13:20Z :bob!u@h PRIVMSG #a :hello\n"
          "@batch=p;time=2023-11-14T22:13:20Z :bob!u@h PRIVMSG #a :new in the buffer\n"
          ":irc.test BATCH -p\n"
          ":bob!u@h PRIVMSG #a :hello");
  EXPECT_EQ(Texts(A().Log()).size(), a_lines + 2);
  EXPECT_EQ(Texts(A().Log()).back(), "22:13 (bob) hello");
}

TEST_F(ReplayTest, AnOversizedTagSectionDropsTheLineAndIsToldOnce) {
  std::string tags = "@k=" + std::string(TMessageTags::kMaxSection, 'v');
  size_t lines = A().Log().Count();
  Receive(tags + " :bob!u@h PRIVMSG #a :lost\n" + tags + " :bob!u@h PRIVMSG #a :lost\n:bob!u@h PRIVMSG #a :kept");
  EXPECT_EQ(A().Log().Count(), lines + 1);
  int told = 0;
  for (const std::string& text : Texts(unit_->Log())) told += text.find(Sjis("タグの付いた行")) != std::string::npos;
  EXPECT_EQ(told, 1);
}

class LoginTest : public ReplayTest {
 protected:
  LoginTest() { manual_login_ = true; }
};

TEST_F(LoginTest, AfterAReconnectionAChannelAsksForTheHistorySinceItsLastLine) {
  LogInWith("server-time batch message-tags draft/chathistory");
  Receive("@time=2023-11-14T22:12:00Z :bob!u@h PRIVMSG #a :last before the break");
  loop_.SetWallTimeMs(1'700'000'600'000);
  Reconnect("server-time batch message-tags draft/chathistory");
  Lines sent = Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "CHATHISTORY LATEST #a timestamp=2023-11-14T22:12:00.000Z 500"), 1);
  // #b's last line from the server was our own join.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "CHATHISTORY LATEST #b timestamp=2023-11-14T22:13:20.000Z 500"), 1);

  Receive(":irc.test BATCH +h chathistory #a\n"
          "@batch=h;time=2023-11-14T22:12:00Z :bob!u@h PRIVMSG #a :last before the break\n"
          "@batch=h;time=2023-11-14T22:20:00Z :bob!u@h PRIVMSG #a :said while away\n"
          ":irc.test BATCH -h");
  EXPECT_EQ(Messages(A()), (Lines{"22:12 (bob) last before the break", "22:20 (bob) said while away"}));
}

TEST_F(LoginTest, OwnMessagesShowOnceFromTheEcho) {
  LogInWith("server-time echo-message");
  ASSERT_TRUE(unit_->EchoesOwnMessages());
  SendOwnMessage(*unit_, "#a", "hi there", TUnit::TMessageType::Privmsg, true);
  SendOwnMessage(*unit_, "bob", "psst", TUnit::TMessageType::Action, true);
  EXPECT_EQ(Sent(), (Lines{"PRIVMSG #a :hi there", "PRIVMSG bob :\x01" "ACTION psst\x01"}));
  EXPECT_EQ(Messages(A()), Lines{});
  size_t own_events = macros_.events.size();

  Receive("@time=2023-11-14T22:13:10Z :me!u@h PRIVMSG #a :hi there\n"
          ":me!u@h PRIVMSG bob :\x01" "ACTION psst\x01\n"
          ":me!u@h PRIVMSG bob :\x01VERSION\x01");
  EXPECT_EQ(Messages(A()), Lines{"22:13 (me) hi there"});
  EXPECT_EQ(Sent(), Lines{});  // our own CTCP query is not answered
  EXPECT_EQ(macros_.events.size(), own_events);
}

TEST_F(LoginTest, WithoutEchoOwnMessagesShowAtOnce) {
  LogInWith("server-time");
  SendOwnMessage(*unit_, "#a", "hi there", TUnit::TMessageType::Privmsg, true);
  EXPECT_EQ(Messages(A()), Lines{"22:13 (me) hi there"});
}

class RestartTest : public ReplayTest {
 protected:
  RestartTest() {
    manual_login_ = true;
    prefs_.LogRootDir = cp932::FromUtf8(root_.Path().string()) + "/";
    prefs_.EnableChannelLog = true;
  }
  // Windows removes no file that is open: the logs close before their
  // folder goes.
  ~RestartTest() override { world_.reset(); }
  test::TTempDir root_;
};

// After a restart the channel's log file is all the memory there is.
TEST_F(RestartTest, TheLogFileRemembersAcrossARestart) {
  const std::string replay = ":irc.test BATCH +r chathistory #a\n"
                             "@batch=r;time=2023-11-14T22:01:00Z :bob!u@h PRIVMSG #a :said before\n"
                             ":irc.test BATCH -r";
  LogInWith("server-time batch");
  Receive(replay);
  EXPECT_EQ(Messages(A()), Lines{"22:01 (bob) said before"});
  world_.reset();
  server_.ClearReceived();
  LogInWith("server-time batch");
  Receive(replay);
  EXPECT_EQ(Messages(A()), Lines{});
}

}  // namespace
}  // namespace zeph
