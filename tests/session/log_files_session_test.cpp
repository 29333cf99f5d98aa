// The logs of a running session go to their daily files: the unit log, the
// channels, talks and DCC chats, the URL history; the world's tick moves
// them to the next day's files and applies changed preferences.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/cp932.h"
#include "platform/sjis.h"
#include "support/local_time.h"
#include "support/session_fixture.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::LocalTime;
using test::SessionTest;

// Opening and Closing build the line that starts or ends each log file: eight dashes, the given
// "YYYY/MM/DD HH:MM:SS" time, the marker text passed through Sjis, then CRLF. The expectations
// below compare these with the files byte for byte.
std::string Opening(const std::string& time) { return "--------" + time + Sjis(" ログを開始") + "\r\n"; }
std::string Closing(const std::string& time) { return "--------" + time + Sjis(" ログを終了") + "\r\n"; }

// Count finds matches that do not overlap, because each search restarts past the whole match. For
// example, "aaaa" holds "aa" twice, not three times. The tests use it to prove that a start or end
// line was written exactly once.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size())) ++count;
  return count;
}

// Sets up a unit "Srv" with one channel "#abc" and every kind of log switched on, writing under a
// temporary root. The clock starts at 2008-03-05 23:59:30, so thirty ticked seconds cross
// midnight.
class LogFilesSessionTest : public SessionTest {
 protected:
  LogFilesSessionTest() {
    config_.name = "Srv";
    config_.channels = {NewChannelConfig("#abc", false)};
    // The log root is the temporary folder's path given through cp932::FromUtf8, with a trailing
    // slash. Every path the tests read, such as "#abc/20080305-Srv.txt", is relative to it.
    prefs_.LogRootDir = cp932::FromUtf8(root_.Path().string()) + "/";
    prefs_.EnableUnitLog = prefs_.EnableChannelLog = prefs_.EnableTalkLog = prefs_.EnableDCCChatLog =
        prefs_.EnableURLLog = true;
    // LocalTime gives seconds, and the loop takes milliseconds. The 1000LL keeps the product in 64
    // bits.
    loop_.SetWallTimeMs(LocalTime(2008, 3, 5, 23, 59, 30) * 1000LL);
  }
  // Windows removes no file that is open: the logs close before their
  // folder goes.
  ~LogFilesSessionTest() override { world_.reset(); }

  void SetUp() override {
    // The server log below holds the unit's own lines: the welcome reply
    // is not handled, only the login it completes.
    Start();
    world_->SetProtocol(nullptr);
    Receive(":irc.test 001 me :Welcome");
    world_->SetProtocol(handlers_.get());
    // This JOIN is received with the handlers back in place, so "#abc" exists and its file opens
    // with the join lines. Every channel expectation starts with those lines.
    Receive(":me!u@h JOIN :#abc");
  }

  // C dereferences the lookup unchecked, so it only works after SetUp's JOIN has created the
  // channel.
  TChannel& C() { return *unit_->FindChannel("#abc"); }
  // The talk is created at once under the unit. Its file, "Talk/20080305-<nick>-Srv.txt", opens
  // with the start line and the talk notice.
  TChannel& OpenTalk(const std::string& nick) {
    return *world_->CreateTarget(*unit_, NewChannelConfig(nick, false), TTargetKind::Talk, false);
  }

  // Reads the whole file in binary, so CRLF and the encoded text compare exactly. A file that
  // cannot be opened reads as an empty string.
  std::string File(const std::string& relative) const {
    std::ifstream in(root_.Path() / relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // directory_iterator throws when the folder does not exist, so this is only called on folders
  // the session has created.
  size_t FilesIn(const std::string& folder) const {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root_.Path() / folder)) ++count;
    return count;
  }
  // A member of the derived fixture, so it is destroyed after the destructor body has reset world_
  // and every log file is closed.
  test::TTempDir root_;
};

TEST_F(LogFilesSessionTest, EveryKindOfLogReachesItsFile) {
  // The colour code is split into two literals so that "\x03" stays one byte instead of swallowing
  // the hex digit "4". The expected line shows the bold bytes, the colour byte and its number all
  // removed.
  unit_->PrintToChannel(C(), TMessageKind::Privmsg, "a", "\x02hi\x02\tthere \x03" "4red");
  TChannel& talk = OpenTalk("alice");
  unit_->PrintToChannel(talk, TMessageKind::Privmsg, "alice", Sjis("こんにちは"));
  unit_->PrintToUnit(TMessageKind::System, "", Sjis("お知らせ"));
  // Unlike the talk file, the DCC chat file holds no notice line, only the opening line and the
  // message.
  TChannel* chat = world_->CreateTarget(*unit_, NewChannelConfig("bob", false), TTargetKind::DccChat, false);
  unit_->PrintToChannel(*chat, TMessageKind::Privmsg, "bob", "hey");

  // The file keeps the body as received, tabs included, without its
  // control bytes.
  std::string channel = File("#abc/20080305-Srv.txt");
  EXPECT_EQ(channel, Opening("2008/03/05 23:59:30") + "23:59 " + Sjis("チャンネルに入りました") +
                         "\r\n23:59 *me join #abc (u@h)\r\n23:59 (a) hi\tthere red\r\n");
  EXPECT_EQ(File("Talk/20080305-alice-Srv.txt"), Opening("2008/03/05 23:59:30") + "23:59 " +
                                                     Sjis("トークを開始します\r\n23:59 (alice) こんにちは\r\n"));
  EXPECT_EQ(File("Server/20080305-Srv.txt"),
            Opening("2008/03/05 23:59:30") + "23:59 127.0.0.1:" + std::to_string(config_.port) +
                Sjis("へ接続を試みます\r\n23:59 接続しました\r\n23:59 ログインしました\r\n23:59 お知らせ\r\n"));
  EXPECT_EQ(File("DCCChat/20080305-bob-Srv.txt"), Opening("2008/03/05 23:59:30") + "23:59 (bob) hey\r\n");
}

TEST_F(LogFilesSessionTest, TheUrlHistoryWritesTheUrlFile) {
  // With the trailing true, the line also goes to the URL history. That file is per day with no
  // unit name, and each line is prefixed by "<unit:channel>".
  unit_->PrintToChannel(C(), TMessageKind::Privmsg, "a", "see http://example.com/x", true);
  EXPECT_EQ(File("URL/20080305.txt"),
            Opening("2008/03/05 23:59:30") + "23:59 <Srv:#abc> (a) see http://example.com/x\r\n");
}

TEST_F(LogFilesSessionTest, MidnightStartsOneNewFilePerOpenLog) {
  unit_->PrintToChannel(C(), TMessageKind::Privmsg, "a", "late");
  OpenTalk("alice");
  // Tick(29) reaches 23:59:59 and one file still exists. Tick(1) reaches 00:00:00 and moves every
  // open log. Tick(120) then runs to 00:02:00 without a second move.
  Tick(29);
  EXPECT_EQ(FilesIn("#abc"), 1u);
  Tick(1);  // 00:00:00
  Tick(120);
  for (const char* folder : {"#abc", "Talk", "Server"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(FilesIn(folder), 2u);
  }
  std::string old_channel = File("#abc/20080305-Srv.txt");
  EXPECT_EQ(Count(old_channel, Sjis("ログを終了")), 1u);
  // The old file's closing line already carries the new day's time, 2008/03/06 00:00:00.
  EXPECT_TRUE(old_channel.ends_with(Closing("2008/03/06 00:00:00")));
  EXPECT_EQ(File("#abc/20080306-Srv.txt"), Opening("2008/03/06 00:00:00"));
  std::string new_talk = File("Talk/20080306-alice-Srv.txt");
  EXPECT_TRUE(new_talk.starts_with(Opening("2008/03/06 00:00:00")));
  EXPECT_EQ(Count(new_talk, Sjis("ログを開始")), 1u);
  EXPECT_FALSE(fs::exists(root_.Path() / "URL"));  // never opened, so nothing to move

  unit_->PrintToChannel(C(), TMessageKind::Privmsg, "a", "early");
  // The first line of the new day lands in the new file, stamped with the advanced clock's 00:02.
  EXPECT_EQ(File("#abc/20080306-Srv.txt"), Opening("2008/03/06 00:00:00") + "00:02 (a) early\r\n");
}

TEST_F(LogFilesSessionTest, RenamedTalksAndUnitsMoveToTheFilesOfTheirNames) {
  OpenTalk("alice");
  unit_->PrintToChannel(C(), TMessageKind::Privmsg, "a", "hello");
  // The partner's NICK ends the old talk file and opens one under the new nick in the same second.
  Receive(":alice!u@h NICK :alice2");
  EXPECT_TRUE(File("Talk/20080305-alice-Srv.txt").ends_with(Closing("2008/03/05 23:59:30")));
  EXPECT_TRUE(File("Talk/20080305-alice2-Srv.txt").starts_with(Opening("2008/03/05 23:59:30")));

  // Renaming the unit moves every file named after it: the channel, the server log and the talk
  // all reopen under "Srv2".
  world_->RenameUnit(*unit_, "Srv2");
  EXPECT_EQ(unit_->Name(), "Srv2");
  EXPECT_TRUE(File("#abc/20080305-Srv.txt").ends_with(Closing("2008/03/05 23:59:30")));
  EXPECT_EQ(File("#abc/20080305-Srv2.txt"), Opening("2008/03/05 23:59:30"));
  EXPECT_EQ(File("Server/20080305-Srv2.txt"), Opening("2008/03/05 23:59:30"));
  EXPECT_TRUE(fs::exists(root_.Path() / "Talk/20080305-alice2-Srv2.txt"));
}

TEST_F(LogFilesSessionTest, AppliedPreferencesSwitchWritersAndMoveFiles) {
  unit_->PrintToChannel(C(), TMessageKind::Privmsg, "a", "one");
  TChannel& talk = OpenTalk("alice");
  prefs_.EnableChannelLog = false;
  prefs_.TalkLogFile = "Talks\\%c.txt";
  // Applying the preferences closes the channel log because it is switched off. The talk moves to
  // the new pattern: "Talks\\%c.txt" gives the folder "Talks" and the target's name, "alice.txt".
  world_->PreferencesChanged();
  EXPECT_TRUE(File("#abc/20080305-Srv.txt").ends_with("23:59 (a) one\r\n" + Closing("2008/03/05 23:59:30")));
  EXPECT_TRUE(File("Talk/20080305-alice-Srv.txt").ends_with(Closing("2008/03/05 23:59:30")));
  EXPECT_EQ(File("Talks/alice.txt"), Opening("2008/03/05 23:59:30"));

  unit_->PrintToChannel(C(), TMessageKind::Privmsg, "a", "two");
  unit_->PrintToChannel(talk, TMessageKind::Privmsg, "alice", "three");
  // While the channel log is off, "two" is written nowhere, not even to the closed file.
  EXPECT_EQ(Count(File("#abc/20080305-Srv.txt"), "two"), 0u);
  EXPECT_EQ(File("Talks/alice.txt"), Opening("2008/03/05 23:59:30") + "23:59 (alice) three\r\n");

  prefs_.EnableChannelLog = true;
  // With "%c-%y", "#abc" in 2008 gives "Channels/#abc-2008.txt". A log switched back on starts a
  // fresh file with its opening line.
  prefs_.ChannelLogFile = "Channels\\%c-%y.txt";
  world_->PreferencesChanged();
  unit_->PrintToChannel(C(), TMessageKind::Privmsg, "a", "four");
  EXPECT_EQ(File("Channels/#abc-2008.txt"), Opening("2008/03/05 23:59:30") + "23:59 (a) four\r\n");
}

// Names that clean to the same file: one conversation per file, the second
// in the numbered alternative, never two mixed in one.
TEST_F(LogFilesSessionTest, TargetsWhoseNamesCleanAlikeGetFilesOfTheirOwn) {
  // Both JOINs arrive in one receive, separated by "\n". The first claims the plain name; the
  // second gets "Srv_00". "three", written after "two", still goes to the first file, so each
  // target keeps its own file.
  Receive(":me!u@h JOIN :#a|b\n:me!u@h JOIN :#a*b");
  TChannel& first = *unit_->FindChannel("#a|b");
  TChannel& second = *unit_->FindChannel("#a*b");
  unit_->PrintToChannel(first, TMessageKind::Privmsg, "x", "one");
  unit_->PrintToChannel(second, TMessageKind::Privmsg, "y", "two");
  unit_->PrintToChannel(first, TMessageKind::Privmsg, "x", "three");
  EXPECT_EQ(File("#a_b/20080305-Srv.txt"), Opening("2008/03/05 23:59:30") + "23:59 " +
                                                Sjis("チャンネルに入りました") +
                                                "\r\n23:59 *me join #a|b (u@h)\r\n23:59 (x) one\r\n23:59 (x) three\r\n");
  EXPECT_EQ(File("#a_b/20080305-Srv_00.txt"), Opening("2008/03/05 23:59:30") + "23:59 " +
                                                   Sjis("チャンネルに入りました") +
                                                   "\r\n23:59 *me join #a*b (u@h)\r\n23:59 (y) two\r\n");
}

TEST_F(LogFilesSessionTest, ClosingATargetClosesItsFile) {
  TChannel& talk = OpenTalk("alice");
  world_->CloseTarget(*unit_, talk);
  std::string file = File("Talk/20080305-alice-Srv.txt");
  // Closing a talk writes its end notice before the file's closing line. On failure the stream
  // shows the whole file.
  EXPECT_TRUE(file.ends_with(Sjis("トークを終了しました") + "\r\n" + Closing("2008/03/05 23:59:30"))) << file;
}

}  // namespace
}  // namespace zeph
