/*
 * Tests the log writer TLogFile, which turns lines into Shift_JIS text with control bytes removed
 * and CRLF endings, and appends them to dated per-kind files under a root folder, between opening
 * and closing banners. The fixture builds one TLogFileContext whose settings come from
 * LogFileSettingsFrom and whose clock returns the fixture's now_, so a test moves time by changing
 * now_. The cases cover path building and name cleaning, numbered fallback names, switching off
 * after a failure, holding lines while the disk is full until Tick writes them, day changes
 * through CheckPath, the bound on open files kept in context_.open_files, and batching through a
 * poll loop attached to context_.batch. Each result is checked by reading the file back byte for
 * byte.
 */
#include "display/log_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "settings/preferences.h"
#include "display/log_line.h"
#include "platform/file_names.h"
#include "platform/cp932.h"
#include "platform/poll_loop.h"
#include "platform/sjis.h"
#include "support/local_time.h"
#include "support/prerequisite.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::LocalTime;

// Reads the whole file as raw bytes, so CRLF and Shift_JIS bytes compare exactly; a file that
// cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Each banner is eight dashes, the time text, the Shift_JIS words and CRLF; Opening and Closing
// differ only in their words.
std::string Banner(const std::string& time, const char* words) { return "--------" + time + Sjis(words) + "\r\n"; }
std::string Opening(const std::string& time) { return Banner(time, " ログを開始"); }
std::string Closing(const std::string& time) { return Banner(time, " ログを終了"); }

class LogFileTest : public testing::Test {
 protected:
  // Preferences hold code page 932 text, so the temp folder is converted and given a trailing
  // slash; all five kinds are switched on. The clock lambda captures this, so each call sees the
  // current now_, not the value at construction.
  LogFileTest() {
    TPreferences prefs;
    prefs.LogRootDir = cp932::FromUtf8(temp_.Path().string()) + "/";
    prefs.EnableUnitLog = prefs.EnableChannelLog = prefs.EnableTalkLog = prefs.EnableDCCChatLog =
        prefs.EnableURLLog = true;
    context_.settings = LogFileSettingsFrom(prefs);
    context_.now = [this] { return now_; };
  }

  fs::path Root() const { return temp_.Path(); }
  // Runs both names through CleanLogName first, so the path rules can be checked without writing
  // any file.
  std::optional<fs::path> PathOf(TLogFileKind kind, const std::string& unit, const std::string& target) {
    return LogFilePath(context_.settings, kind, CleanLogName(unit), CleanLogName(target), now_);
  }

  test::TTempDir temp_;
  // A fixed local time: its day gives the eight-digit prefix of every expected name, and its time
  // gives the banner text.
  std::time_t now_ = LocalTime(2008, 3, 5, 12, 34, 56);
  TPollLoop loop_;  // for the tests that batch the writes
  TLogFileContext context_;
};

// The line is built from three pieces; the expected text shows bold, colour with its "4,2" digits
// and reset removed, while the tab is kept.
TEST_F(LogFileTest, ChannelLinesGoToTheDailyFileBetweenBanners) {
  TLogFile log(context_, TLogFileKind::Channel);
  log.SetUnitName("Srv");
  log.SetTargetName("#abc");
  EXPECT_FALSE(log.IsOpen());  // nothing is created before the first line

  TLogLineSource source;
  source.time = "12:34 ";
  source.nick_piece = "(nick) ";
  // The literal is split after each escape because "b" and other letters are hex digits and would
  // otherwise become part of the escape.
  source.body = "\x02" "bold\x02 \x03" "4,2red\x0f\ttab " + Sjis("日本語");
  log.WriteLine(source);
  fs::path file = Root() / "#abc" / "20080305-Srv.txt";
  EXPECT_EQ(log.Path(), file);
  // Each line reaches the file as it is written, not when it is closed.
  std::string first = Opening("2008/03/05 12:34:56") + "12:34 (nick) bold red\ttab " + Sjis("日本語") + "\r\n";
  EXPECT_EQ(ReadFile(file), first);

  // Four seconds later the closing banner reads 12:35:00, so Close takes the time when it runs,
  // not when the file was opened.
  now_ += 4;
  log.Close();
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(ReadFile(file), first + Closing("2008/03/05 12:35:00"));
}

// A ':' and a '*' in a target both become '_', as "#abc:*.jp" shows; the URL log uses neither a
// unit nor a target.
TEST_F(LogFileTest, EachKindHasItsPatternAndNames) {
  struct Case {
    TLogFileKind kind;
    const char* unit;
    const char* target;
    const char* path;
  } cases[] = {
      {TLogFileKind::Unit, "Srv", "", "Server/20080305-Srv.txt"},
      {TLogFileKind::Channel, "Srv", "#abc", "#abc/20080305-Srv.txt"},
      {TLogFileKind::Channel, "Srv", "#abc:*.jp", "#abc__.jp/20080305-Srv.txt"},
      {TLogFileKind::Talk, "Srv", "alice", "Talk/20080305-alice-Srv.txt"},
      {TLogFileKind::DccChat, "Srv", "bob", "DCCChat/20080305-bob-Srv.txt"},
      {TLogFileKind::Url, "", "", "URL/20080305.txt"},
  };
  for (const Case& c : cases) {
    TLogFile log(context_, c.kind);
    // An empty field in a case means the setter is not called at all, rather than being called
    // with an empty name.
    if (*c.unit) log.SetUnitName(c.unit);
    if (*c.target) log.SetTargetName(c.target);
    log.WriteLine("x");
    EXPECT_EQ(log.Path(), Root() / c.path) << c.path;
    EXPECT_TRUE(fs::is_regular_file(Root() / c.path)) << c.path;
  }
}

// Expected folders are UTF-8. Each case traces one rule: separators and control bytes, including
// NUL, become '_', names made only of dots and the empty name are replaced, and Shift_JIS trail
// bytes equal to a backslash stay inside their characters.
TEST_F(LogFileTest, NamesFromServersStayInsideTheRootAndWithinTheNameLimit) {
  std::string japanese;
  for (int i = 0; i < 150; ++i) japanese += Sjis("あ");  // 300 bytes; 450 in UTF-8
  std::string cut_japanese;
  for (int i = 0; i < 85; ++i) cut_japanese += "あ";  // 255 bytes of UTF-8
  struct Case {
    std::string target;
    std::string folder;  // UTF-8
  } cases[] = {
      {"#../../x", "#_.__._x"},
      {"#a/b", "#a_b"},
      {"#a\\b", "#a_b"},
      {std::string("#a\x01" "b\nc\x7f", 7) + std::string(1, '\0') + "d", "#a_b_c__d"},
      {".", "_"},
      {"..", "_"},
      {"", "_"},
      {"...", "__."},
      {Sjis("表ソ"), "表ソ"},  // second bytes 0x5C stay part of their characters
      {"#" + japanese, "#" + cut_japanese.substr(0, 252)},
      {japanese, cut_japanese},
  };
  // The two long cases show a limit of 255 UTF-8 bytes at a character boundary: 85 three-byte
  // characters (255 bytes) fit, while "#" plus 85 characters (256 bytes) is cut to "#" plus 84
  // (253 bytes).
  for (const Case& c : cases) {
    std::optional<fs::path> path = PathOf(TLogFileKind::Channel, "Srv", c.target);
    ASSERT_TRUE(path) << c.folder;
    EXPECT_EQ(*path, Root() / PathFromUtf8(c.folder) / "20080305-Srv.txt") << c.folder;
  }

  // In the last name the extension survives the cut.
  std::optional<fs::path> talk = PathOf(TLogFileKind::Talk, japanese, "alice");
  ASSERT_TRUE(talk);
  std::string name = talk->filename().string();
  // The unit name is 300 Shift_JIS bytes, so the cut must fall inside the unit part while the
  // date-and-target prefix and the extension stay.
  EXPECT_LE(name.size(), kMaxFileNameBytes);
  EXPECT_EQ(name.substr(0, 15), "20080305-alice-");
  EXPECT_EQ(name.substr(name.size() - 4), ".txt");
  EXPECT_EQ(cp932::FromUtf8(name).find(Sjis("〓")), std::string::npos);  // no character was split
}

// Patterns are cp932 text with backslash separators, and "%c" yields the channel here. ".." pieces
// become "_.", a leading separator is dropped, "." pieces vanish, and a pattern that leaves no
// file name, such as one ending in a separator or an empty one, gives no path.
TEST_F(LogFileTest, PatternsCannotLeaveTheRootEither) {
  struct Case {
    const char* pattern;
    const char* path;  // empty: no file
  } cases[] = {
      {"..\\..\\%c.txt", "_./_./#abc.txt"},
      {"\\abs\\%c.txt", "abs/#abc.txt"},
      {".\\%c\\.\\a...b.txt", "#abc/a__.b.txt"},
      {"x\x01y\\%c.txt", "x_y/#abc.txt"},
      {"%c\\", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Patterns are indexed by kind, so only the channel pattern of the fixture's settings is
    // replaced, once for each case.
    context_.settings.patterns[static_cast<size_t>(TLogFileKind::Channel)] = c.pattern;
    std::optional<fs::path> path = PathOf(TLogFileKind::Channel, "Srv", "#abc");
    if (*c.path) {
      ASSERT_TRUE(path) << c.pattern;
      EXPECT_EQ(*path, Root() / c.path) << c.pattern;
    } else {
      EXPECT_FALSE(path) << c.pattern;
    }
  }
}

// A root the running system cannot use, a driveless folder on Windows or a drive letter elsewhere,
// falls back to an absolute default, and an empty root gives the same default. In a usable root
// '?' becomes '_', backslashes act as separators and the trailing separator is dropped.
TEST(LogFileSettings, RootsTheFileSystemCannotUseGiveWayToTheDefault) {
  TPreferences prefs;
#ifdef _WIN32  // a folder without a drive
  prefs.LogRootDir = "\\Users\\me\\Documents\\ZephloraLog\\";
#else
  prefs.LogRootDir = "C:\\Users\\me\\Documents\\ZephloraLog\\";
#endif
  fs::path fallback = LogFileSettingsFrom(prefs).root;
  EXPECT_TRUE(fallback.is_absolute());
  EXPECT_EQ(fallback.filename(), "ZephloraLog");
  prefs.LogRootDir.clear();
  EXPECT_EQ(LogFileSettingsFrom(prefs).root, fallback);
#ifdef _WIN32
  prefs.LogRootDir = "C:\\var/log?s\\zeph/";
  EXPECT_EQ(LogFileSettingsFrom(prefs).root, "C:\\var\\log_s\\zeph");
#else
  prefs.LogRootDir = "/var/log?s\\zeph/";
  EXPECT_EQ(LogFileSettingsFrom(prefs).root, "/var/log_s/zeph");
#endif
}

// The two-digit number goes before the extension of the last name only, so dots in folders are
// ignored, and a name starting with a dot counts as having no extension. When the result would be
// too long the stem is cut: kMax-4 bytes plus ".txt" is kMax, so the stem drops to kMax-7 to leave
// room for "_01".
TEST(LogFilePaths, NumberedAlternativesLookOnlyAtTheLastName) {
  EXPECT_EQ(NumberedLogFilePath("/r/a.b/file", 0), "/r/a.b/file_00");
  EXPECT_EQ(NumberedLogFilePath("/r/x/name.txt", 7), "/r/x/name_07.txt");
  EXPECT_EQ(NumberedLogFilePath("/r/x/.hidden", 99), "/r/x/.hidden_99");
  std::string long_stem(kMaxFileNameBytes - 4, 'a');
  EXPECT_EQ(NumberedLogFilePath("/r/" + long_stem + ".txt", 1).filename(),
            long_stem.substr(0, kMaxFileNameBytes - 7) + "_01.txt");
}

// The earlier text is kept and the banner follows it; the closing banner comes from the writer
// being destroyed at the end of the block.
TEST_F(LogFileTest, AnExistingFileIsAppendedTo) {
  fs::create_directories(Root() / "Talk");
  fs::path file = Root() / "Talk" / "20080305-alice-Srv.txt";
  std::ofstream(file, std::ios::binary) << "earlier\r\n";
  {
    TLogFile log(context_, TLogFileKind::Talk);
    log.SetUnitName("Srv");
    log.SetTargetName("alice");
    log.WriteLine("hello");
  }
  EXPECT_EQ(ReadFile(file), "earlier\r\n" + Opening("2008/03/05 12:34:56") + "hello\r\n" +
                                Closing("2008/03/05 12:34:56"));
}

// What stands in the file's place and cannot be written gives way to the
// first numbered name: a folder, a pipe (opened, it would block for ever),
// the file of another log writer (as the Windows client's files are not
// shared for writing).
TEST_F(LogFileTest, WhatCannotBeTheFileGivesWayToANumberedName) {
  const fs::path file = Root() / "Server" / "20080305-Srv.txt";
  const struct {
    const char* name;
    std::function<std::unique_ptr<TLogFile>()> occupy;
  } cases[] = {
      {"folder", [&] { fs::create_directories(file); return nullptr; }},
#ifndef _WIN32  // Windows has no named pipes in the file system
      {"pipe", [&] { EXPECT_EQ(mkfifo(file.c_str(), 0600), 0); return nullptr; }},
#endif
      {"another writer", [&] {
         auto other = std::make_unique<TLogFile>(context_, TLogFileKind::Unit);
         other->SetUnitName("Srv");
         other->WriteLine("other");
         return other;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(Root() / "Server");
    std::unique_ptr<TLogFile> occupant = c.occupy();
    {
      TLogFile log(context_, TLogFileKind::Unit);
      log.SetUnitName("Srv");
      log.WriteLine("line");
      // Path() still reports the unnumbered name, while the text lands in the file numbered "_00".
      EXPECT_EQ(log.Path(), file);
      EXPECT_EQ(ReadFile(Root() / "Server" / "20080305-Srv_00.txt"), Opening("2008/03/05 12:34:56") + "line\r\n");
    }
    occupant.reset();
    // Removing the folder lets every case start from an empty "Server" folder.
    fs::remove_all(Root() / "Server");
  }
}

// A regular file named "Server" blocks the folder, so no log file can be made. Two lines bring
// only one stderr message because the first failure switches the writer off; SetEnabled(true) then
// lets the next line create folder, file and opening banner.
TEST_F(LogFileTest, NoFileAtAllSwitchesTheWriterOffUntilSwitchedOnAgain) {
  std::ofstream(Root() / "Server", std::ios::binary) << "a file, not a folder";
  TLogFile log(context_, TLogFileKind::Unit);
  log.SetUnitName("Srv");
  testing::internal::CaptureStderr();
  log.WriteLine("one");
  log.WriteLine("two");
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(log.Enabled());
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;

  fs::remove(Root() / "Server");
  log.SetEnabled(true);
  log.WriteLine("three");
  EXPECT_EQ(ReadFile(Root() / "Server" / "20080305-Srv.txt"), Opening("2008/03/05 12:34:56") + "three\r\n");
}

// A file size limit stands in for a full disk where the system has one.
#ifndef _WIN32
TEST_F(LogFileTest, AFailedWriteSwitchesTheWriterOffWithOneMessage) {
  TLogFile log(context_, TLogFileKind::Unit);
  log.SetUnitName("Srv");
  log.WriteLine(std::string(10000, 'x'));  // room below the limit for the message itself
  // The file may grow no further: every write fails as on a full disk.
  struct rlimit old_limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process.
  sighandler_t old_handler = signal(SIGXFSZ, SIG_IGN);
  // The soft limit is set to the file's current size, and the hard limit is kept so the old limit
  // can be set again.
  struct rlimit limit = {static_cast<rlim_t>(fs::file_size(log.Path())), old_limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &limit);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 100; ++i) log.WriteLine("lost");
  std::string errors = testing::internal::GetCapturedStderr();
  // The limit and the handler are restored before any check, so a failing expectation cannot leave
  // them in force.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(log.Enabled());
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// The user removes the log folder while its file is open: what is written
// after that waits, and reaches a file in the folder made again.
TEST_F(LogFileTest, ARemovedFolderHoldsTheLinesUntilItIsThereAgain) {
  std::vector<std::string> reports;
  // Collects the text of every report the writer makes, so the test can count them.
  context_.report = [&reports](const TLogFile&, const std::string& text) { reports.push_back(text); };
  TLogFile log(context_, TLogFileKind::Unit);
  log.SetUnitName("Srv");
  log.WriteLine("one");
  fs::remove_all(Root() / "Server");

  testing::internal::CaptureStderr();
  log.WriteLine("two");
  log.WriteLine("three");
  // The writes alone do not make the folder again; only Tick does, and it then writes the held
  // lines. The expected file has no opening banner, and "one" went with the removed folder.
  EXPECT_TRUE(log.Failing());
  EXPECT_FALSE(fs::exists(Root() / "Server"));
  log.Tick();
  // The captured stderr is discarded; only the reports are counted in this test.
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(log.Failing());
  EXPECT_EQ(ReadFile(Root() / "Server" / "20080305-Srv.txt"), "two\r\nthree\r\n");
  ASSERT_EQ(reports.size(), 2u);  // the failure and the recovery, once each
  // The first report is the failure, so it holds the failure text.
  EXPECT_NE(reports[0].find(Sjis("書き込めません")), std::string::npos);
}
#endif

// A log on a disk of its own that fills up.
class FullDiskLogFileTest : public LogFileTest {
 protected:
  // Skips the test or fails it, as the macro decides, when the small disk cannot be mounted. The
  // root is moved onto that disk, only the unit log is on, and reports are collected in reports_.
  void SetUp() override {
    if (!disk_.Mounted()) ZEPH_SKIP_OR_FAIL("a small tmpfs cannot be mounted here (root needed)");
    TPreferences prefs;
    prefs.LogRootDir = cp932::FromUtf8(disk_.Path().string()) + "/";
    prefs.EnableUnitLog = true;
    context_.settings = LogFileSettingsFrom(prefs);
    context_.report = [this](const TLogFile&, const std::string& text) { reports_.push_back(text); };
  }

  fs::path File() const { return disk_.Path() / "Server" / "20080305-Srv.txt"; }

  // temp_ belongs to the base class and is built first, so its path is ready when this member is
  // built.
  test::TSmallDisk disk_{temp_.Path() / "disk"};
  std::vector<std::string> reports_;
};

// Two hundred lines of 98 to 100 bytes each plus CRLF wait in memory. After FreePage one line is
// cut short and the writer is still failing; after FreeAll the file shows every line whole and
// once, so the cut line is finished, not written again.
TEST_F(FullDiskLogFileTest, LinesWaitForSpaceAndFollowWholeAndInOrder) {
  TLogFile log(context_, TLogFileKind::Unit);
  log.SetUnitName("Srv");
  log.WriteLine("start");
  disk_.Fill();

  std::string lines;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 200; ++i) {
    std::string line = std::to_string(i) + std::string(97, 'x');
    log.WriteLine(line);
    lines += line + "\r\n";
  }
  log.Tick();
  EXPECT_TRUE(log.Failing());
  EXPECT_TRUE(log.Enabled());
  ASSERT_EQ(reports_.size(), 1u);  // once, not once per line
  EXPECT_NE(reports_[0].find(Sjis("書き込めません")), std::string::npos);

  disk_.FreePage();  // room for part of what waits: a line is cut short
  log.Tick();
  EXPECT_TRUE(log.Failing());
  disk_.FreeAll();
  log.Tick();
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(log.Failing());
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_NE(reports_[1].find(Sjis("再び")), std::string::npos);
  // Two stderr lines match the two reports: one for the failure and one for the recovery.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;

  log.WriteLine("after");
  EXPECT_EQ(ReadFile(File()), Opening("2008/03/05 12:34:56") + "start\r\n" + lines + "after\r\n");
}

// The disk is full before the first line, so even the opening banner has to wait. With
// kHeldLogLines + 10 lines only the latest kHeldLogLines are kept; the banner and the ten oldest
// lines make 11 losses, which the recovery report states as " 11 ".
TEST_F(FullDiskLogFileTest, OnlyTheLatestLinesAreHeldAndTheLossIsTold) {
  disk_.Fill();
  TLogFile log(context_, TLogFileKind::Unit);
  log.SetUnitName("Srv");
  testing::internal::CaptureStderr();
  const int kLines = static_cast<int>(kHeldLogLines) + 10;
  for (int i = 0; i < kLines; ++i) log.WriteLine(std::to_string(i));
  disk_.FreeAll();
  log.Tick();
  testing::internal::GetCapturedStderr();

  std::string kept;  // the banner and the ten oldest lines went
  for (int i = 10; i < kLines; ++i) kept += std::to_string(i) + "\r\n";
  EXPECT_EQ(ReadFile(File()), kept);
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_NE(reports_[1].find(" 11 "), std::string::npos) << reports_[1];
}

// One second past 23:59:59 is the next day: the first CheckPath after it closes the old file with
// a closing banner at 00:00:00, and the second finds nothing to do, so only one banner is written.
TEST_F(LogFileTest, CheckPathMovesToTheFileOfTheNewDayOnce) {
  now_ = LocalTime(2008, 3, 5, 23, 59, 59);
  TLogFile log(context_, TLogFileKind::Channel);
  log.SetUnitName("Srv");
  log.SetTargetName("#abc");
  log.WriteLine("late");
  log.CheckPath();  // same day: nothing happens
  now_ += 1;
  log.CheckPath();
  log.CheckPath();
  log.WriteLine("early");
  EXPECT_EQ(ReadFile(Root() / "#abc" / "20080305-Srv.txt"),
            Opening("2008/03/05 23:59:59") + "late\r\n" + Closing("2008/03/06 00:00:00"));
  EXPECT_EQ(ReadFile(Root() / "#abc" / "20080306-Srv.txt"), Opening("2008/03/06 00:00:00") + "early\r\n");
}

// SetEnabled(false) closes the file, so it gets its closing banner, and the later line is dropped.
TEST_F(LogFileTest, AWriterSwitchedOffClosesAndWritesNothing) {
  TLogFile log(context_, TLogFileKind::Talk);
  log.SetUnitName("Srv");
  log.SetTargetName("alice");
  log.WriteLine("one");
  log.SetEnabled(false);
  log.WriteLine("two");
  fs::path file = Root() / "Talk" / "20080305-alice-Srv.txt";
  EXPECT_EQ(ReadFile(file), Opening("2008/03/05 12:34:56") + "one\r\n" + Closing("2008/03/05 12:34:56"));

  // A kind switched off in the settings before the writer is built creates not even its folder.
  context_.settings.enabled[static_cast<size_t>(TLogFileKind::Url)] = false;
  TLogFile url(context_, TLogFileKind::Url);
  url.WriteLine("http://example.com/");
  EXPECT_FALSE(fs::exists(Root() / "URL"));
}

// One hundred thousand lines must all arrive whole and in order behind a single opening banner.
TEST_F(LogFileTest, ManyLinesArriveWholeAndInOrder) {
  TLogFile log(context_, TLogFileKind::Channel);
  log.SetUnitName("Srv");
  log.SetTargetName("#flood");
  std::string expected = Opening("2008/03/05 12:34:56");
  for (int i = 0; i < 100000; ++i) {
    std::string line = "12:34 (a) line " + std::to_string(i);
    log.WriteLine(line);
    expected += line + "\r\n";
  }
  EXPECT_EQ(ReadFile(log.Path()), expected);
}

// Tab stays; other control bytes are removed; CR and LF become spaces. Bytes that start no
// Shift_JIS character, a lead byte at the end of a line and a pair code page 932 lacks each become
// the geta mark, and in that last case the trail byte stands as its own character. A control byte
// inside a pair is removed and the pair is joined again.
TEST_F(LogFileTest, FilesHoldShiftJisTextWithoutControlBytes) {
  const std::string geta = Sjis("〓");
  struct Case {
    std::string body;
    std::string written;
  };
  const Case cases[] = {
      {"a\tb", "a\tb"},
      {"\x1b[2Jred\x7f bell\x07", "[2Jred bell"},
      {"line\r\nbreak", "line  break"},
      {"\x80x\xa0y\xfd\xfe\xff", geta + "x" + geta + "y" + geta + geta + geta},
      {"\x85\x40", geta + "@"},  // a pair code page 932 has no character for
      {"\xb1\xb2", "\xb1\xb2"},  // half-width katakana
      {Sjis("〓日本"), Sjis("〓日本")},
      {"cut\x93", "cut" + geta},  // a lead byte without its trail byte
      {"\x82\x02\xa0", "\x82\xa0"},  // a pair the removed control byte stood in
      // Past the first word of a line, and among double-byte characters.
      {"a line of some length\x01, then\nmore", "a line of some length, then more"},
      {Sjis("日本語のテキスト") + "\x85\x40" + Sjis("です") + "\r", Sjis("日本語のテキスト") + geta + "@" + Sjis("です") + " "},
  };
  TLogFile log(context_, TLogFileKind::Unit);
  log.SetUnitName("Srv");
  std::string expected = Opening("2008/03/05 12:34:56");
  for (const Case& c : cases) {
    log.WriteLine(c.body);
    expected += c.written + "\r\n";
  }
  EXPECT_EQ(ReadFile(log.Path()), expected);
}

// The pieces of a line are stripped as the one text they make: a colour
// code takes its digits, and a lead byte its trail byte, from the next piece.
TEST_F(LogFileTest, ThePiecesOfALineReadAsOneText) {
  // A "\x03" in the time takes "4,2" from the body; "\x03" "1" in the nick piece and "2" in the
  // body make one colour code "12"; a lead byte at the end of the nick piece pairs with the body's
  // first byte.
  struct Case {
    std::string time, nick_piece, body, written;
  };
  const Case cases[] = {
      {"12:34 \x03", "", "4,2red", "12:34 red"},
      {"12:34 ", "(nick\x03" "1", "2) text", "12:34 (nick) text"},
      {"12:34 ", "(nick) \x82", "\xa0", "12:34 (nick) \x82\xa0"},
  };
  TLogFile log(context_, TLogFileKind::Channel);
  log.SetUnitName("Srv");
  log.SetTargetName("#abc");
  std::string expected = Opening("2008/03/05 12:34:56");
  for (const Case& c : cases) {
    TLogLineSource source;
    source.time = c.time;
    source.nick_piece = c.nick_piece;
    source.body = c.body;
    log.WriteLine(source);
    expected += c.written + "\r\n";
  }
  EXPECT_EQ(ReadFile(log.Path()), expected);
}

// However many logs write, only a bounded number of files stay open; a
// log whose file was let go appends to the same file, without a banner.
TEST_F(LogFileTest, ManyLogsKeepFewFilesOpen) {
  // Counts the entries of /proc/self/fd, so the open descriptors of this process can be compared
  // before and after.
  auto open_files = [] {
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
  };
  int before = open_files();
  std::vector<std::unique_ptr<TLogFile>> logs;
  for (int i = 0; i < 300; ++i) {
    logs.push_back(std::make_unique<TLogFile>(context_, TLogFileKind::Talk));
    logs.back()->SetUnitName("Srv");
    logs.back()->SetTargetName("t" + std::to_string(i));
  }
  for (int round = 0; round < 3; ++round) {
    for (auto& log : logs) log->WriteLine("round " + std::to_string(round));
  }
  // Three hundred writers together may add fewer than one hundred descriptors.
  EXPECT_LT(open_files() - before, 100);  // not one per log
  fs::path first = logs.front()->Path();
  // Destroying the writers writes their closing banners. The first file holding all three rounds
  // under one opening banner shows that reopening after being let go adds no banner, and the
  // shared count of open files is back to zero.
  logs.clear();
  EXPECT_EQ(ReadFile(first), Opening("2008/03/05 12:34:56") + "round 0\r\nround 1\r\nround 2\r\n" +
                                 Closing("2008/03/05 12:34:56"));
  EXPECT_EQ(context_.open_files.Count(), 0u);
}

#ifndef _WIN32  // socket pairs of the local domain
// The lines one wake-up of the loop handles reach the file together, and
// before the loop waits again: here the loop waits for a wake-up that only
// comes once the lines are in the file.
TEST_F(LogFileTest, TheLinesOfAWakeUpAreInTheFileBeforeTheLoopWaitsAgain) {
  // With the batch attached to the loop, lines written during a wake-up are gathered and written
  // before the loop waits again.
  context_.batch.Attach(loop_);
  TLogFile log(context_, TLogFileKind::Channel);
  log.SetUnitName("Srv");
  log.SetTargetName("#abc");
  int data[2];
  int wake[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, data), 0);
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, wake), 0);
  char byte = 'x';
  // The data watch reads the byte that woke it and writes three lines, as a handler of incoming
  // data would.
  loop_.AddWatch(data[0], true, false, [&](bool, bool) {
    ASSERT_EQ(read(data[0], &byte, 1), 1);
    for (const char* line : {"one", "two", "three"}) log.WriteLine(line);
  });
  bool woken = false;
  loop_.AddWatch(wake[0], true, false, [&](bool, bool) { woken = true; });
  ASSERT_EQ(write(data[1], &byte, 1), 1);
  // RunOnce(0) handles the data wake-up; the file is still empty because the lines are only
  // gathered at that point.
  loop_.RunOnce(0);
  fs::path file = Root() / "#abc" / "20080305-Srv.txt";
  EXPECT_EQ(ReadFile(file), "");  // gathered, not yet written

  std::string expected = Opening("2008/03/05 12:34:56") + "one\r\ntwo\r\nthree\r\n";
  // The thread polls the file for up to five seconds, then writes the wake byte; the deadline
  // keeps it from polling for ever if the lines never arrive.
  std::thread observer([&] {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ReadFile(file) != expected && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(write(wake[1], &byte, 1), 1);
  });
  loop_.RunOnce(10000);
  observer.join();
  EXPECT_TRUE(woken);
  EXPECT_EQ(ReadFile(file), expected);
  for (int fd : {data[0], data[1], wake[0], wake[1]}) close(fd);
}
#endif

// Twice kMaxOpen writers cannot all stay open. Rounds 0 and 1 are flushed by the RunOnce inside
// round 1 and round 2 by the later one, so writers are closed and reopened between batches, yet
// each file must keep the rounds in order.
TEST_F(LogFileTest, BatchedLinesStayInOrderWhenWritersArePutAside) {
  context_.batch.Attach(loop_);
  std::vector<std::unique_ptr<TLogFile>> logs;
  for (size_t i = 0; i < 2 * TOpenLogFiles::kMaxOpen; ++i) {
    logs.push_back(std::make_unique<TLogFile>(context_, TLogFileKind::Talk));
    logs.back()->SetUnitName("Srv");
    logs.back()->SetTargetName("t" + std::to_string(i));
  }
  for (int round = 0; round < 3; ++round) {
    for (auto& log : logs) log->WriteLine("round " + std::to_string(round));
    if (round == 1) loop_.RunOnce(0);
  }
  EXPECT_LE(context_.open_files.Count(), TOpenLogFiles::kMaxOpen);
  std::vector<fs::path> files;
  // The paths are taken before the writers are destroyed, because the files are read only
  // afterwards.
  for (auto& log : logs) files.push_back(log->Path());
  loop_.RunOnce(0);
  logs.clear();
  for (const fs::path& file : files) {
    EXPECT_EQ(ReadFile(file), Opening("2008/03/05 12:34:56") + "round 0\r\nround 1\r\nround 2\r\n" +
                                  Closing("2008/03/05 12:34:56"))
        << file;
  }
}

}  // namespace
}  // namespace zeph
