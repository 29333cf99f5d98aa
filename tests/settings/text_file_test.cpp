/*
 * Tests TTextFile and TLineList. TTextFile reads lines ending in CR, LF or CR LF alike, through a
 * 65536-byte read-ahead that must neither hide a line end split between chunks nor shift where
 * writes land. Operations on a closed file fail without effect. TLineList appends or ignores edits
 * at indices outside the list, and it loads any line end but saves CR LF.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/line_list.h"
#include "settings/text_file.h"
#include "support/settings_test_files.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

using test::ReadBytes;
using test::WriteBytes;

std::vector<std::string> LinesOf(const std::string& bytes) {
  test::TTempDir dir;
  WriteBytes(dir.File("f.txt"), bytes);
  TTextFile file;
  // EXPECT is used rather than ASSERT because the helper returns a value. ReadLine on an unopened
  // file gives no lines, so a failed open shows up as a mismatch.
  EXPECT_TRUE(file.Open(dir.File("f.txt"), TFileAccess::Read, TFileDisposition::OpenExisting));
  std::vector<std::string> lines;
  std::string line;
  while (file.ReadLine(&line)) lines.push_back(line);
  return lines;
}

TEST(SettingsTextFileTest, EveryLineEndReadsAlike) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<std::string> abc = {"a", "b", "c"};
  // A line end at the very end adds no empty line. LF followed by CR counts as two ends, since
  // only CR LF pairs up. A NUL byte is ordinary data.
  const Case cases[] = {
      {"a\r\nb\r\nc\r\n", abc},
      {"a\rb\rc\r", abc},
      {"a\nb\nc\n", abc},
      {"a\r\nb\rc\n", abc},
      {"a\r\nb\r\nc", abc},                   // last line without terminator
      {"\r\n\n\r", {"", "", ""}},              // empty lines, no extra one at the end
      {"a\n\rb", {"a", "", "b"}},             // LF CR is two line ends
      {"", {}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
      // Line ends searched for far from the start, on either side of the
      // search's steps, one kind found before the other.
      {std::string(255, 'a') + "\r" + std::string(300, 'b') + "\n", {std::string(255, 'a'), std::string(300, 'b')}},
      {std::string(256, 'a') + "\n" + std::string(600, 'b') + "\r", {std::string(256, 'a'), std::string(600, 'b')}},
      {std::string(511, 'a') + "\r\n" + std::string(257, 'b'), {std::string(511, 'a'), std::string(257, 'b')}},
      {"a\r" + std::string(1000, 'b') + "\n\r\n", {"a", std::string(1000, 'b'), ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesOf(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

// 65535 bytes put the CR in the last position of the first chunk and the LF in the first position
// of the next. They must join into one line end rather than leave an empty line.
TEST(SettingsTextFileTest, CrLfSplitAcrossReadChunksIsOneLineEnd) {
  // The read-ahead holds 65536 bytes: put the CR last in the first chunk.
  std::string first(65535, 'x');
  std::vector<std::string> lines = LinesOf(first + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], first);
  EXPECT_EQ(lines[1], "next");
}

TEST(SettingsTextFileTest, WritesAndPositionsAfterReadingAhead) {
  test::TTempDir dir;
  std::string path = dir.File("f.txt");
  WriteBytes(path, "one\r\ntwo\r\nthree\r\n");
  TTextFile file;
  ASSERT_TRUE(file.Open(path, TFileAccess::ReadWrite, TFileDisposition::OpenExisting));
  // The second Open fails and leaves the first handle open, so the reads below still work.
  EXPECT_FALSE(file.Open(path, TFileAccess::Read, TFileDisposition::OpenExisting));  // already open
  std::string line;
  ASSERT_TRUE(file.ReadLine(&line));
  // The write lands right after the line taken, not after the read-ahead.
  EXPECT_TRUE(file.WriteLine("TWO"));
  // This cuts off the rest of the old file, three included.
  EXPECT_TRUE(file.SetEndOfFile());
  file.Close();
  EXPECT_EQ(ReadBytes(path), "one\r\nTWO\r\n");

  ASSERT_TRUE(file.Open(path, TFileAccess::ReadWrite, TFileDisposition::OpenAlways));
  EXPECT_TRUE(file.SeekToEnd());
  EXPECT_EQ(file.Write("end"), 3u);
  // Seek moves back over the three bytes just written, so the read gets exactly them; the zeroed
  // buffer terminates the string.
  EXPECT_TRUE(file.Seek(-3));
  char got[8] = {};
  EXPECT_EQ(file.Read(got, sizeof got), 3u);
  EXPECT_STREQ(got, "end");
  EXPECT_TRUE(file.Flush());
  EXPECT_FALSE(file.Failed());
}

TEST(SettingsTextFileTest, ClosedOrMissingFileFailsQuietly) {
  test::TTempDir dir;
  TTextFile file;
  EXPECT_FALSE(file.Open(dir.File("missing"), TFileAccess::Read, TFileDisposition::OpenExisting));
  std::string line;
  char byte;
  EXPECT_FALSE(file.ReadLine(&line));
  EXPECT_EQ(file.Read(&byte, 1), 0u);
  EXPECT_EQ(file.Write("x"), 0u);
  EXPECT_FALSE(file.WriteLine("x"));
  EXPECT_FALSE(file.Seek(0));
  EXPECT_FALSE(file.SetEndOfFile());
  EXPECT_FALSE(file.Flush());

  ASSERT_TRUE(file.Open(dir.File("new"), TFileAccess::Write, TFileDisposition::CreateAlways));
  EXPECT_TRUE(file.WriteLine("made"));
  file.Close();
  EXPECT_EQ(ReadBytes(dir.File("new")), "made\r\n");
}

TEST(SettingsLineListTest, EditsTolerateIndicesOutsideTheList) {
  TLineList list;
  list.Add("b");
  list.Insert(0, "a");
  // Traced: b becomes a b, then a b d, then a b d e, and finally c goes in at index 2 to give a b
  // c d e.
  list.Insert(7, "d");   // outside: appended
  list.Insert(-1, "e");  // outside: appended
  list.Insert(2, "c");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // Delete ignores 5 and -1, which lie outside the five lines, and 4 removes e, leaving four.
  list.Delete(5);
  list.Delete(-1);
  list.Delete(4);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Get(3), "d");
  EXPECT_EQ(list.Get(4), "");
  EXPECT_EQ(list.Get(-1), "");
}

TEST(SettingsLineListTest, LoadsAnyLineEndAndSavesCrLf) {
  test::TTempDir dir;
  std::string path = dir.File("servers.txt");
  WriteBytes(path, "irc.example.jp\nirc.example.net\rlast");
  TLineList list;
  ASSERT_TRUE(list.LoadFromFile(path));
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"irc.example.jp", "irc.example.net", "last"}));

  list.Delete(1);
  ASSERT_TRUE(list.SaveToFile(path));
  // The saved file ends every line, the last one included, with CR LF.
  EXPECT_EQ(ReadBytes(path), "irc.example.jp\r\nlast\r\n");

  // A file that cannot be read leaves the list as it was.
  EXPECT_FALSE(list.LoadFromFile(dir.File("missing")));
  EXPECT_FALSE(list.LoadFromFile(dir.Path()));  // a folder opens but cannot be read
  EXPECT_EQ(list.Count(), 2);

  TLineList text;
  text.SetText("x\r\ny\rz\n");
  // SetText splits on any line end, and Text puts CR LF after each line.
  EXPECT_EQ(text.Text(), "x\r\ny\r\nz\r\n");
}

}  // namespace
}  // namespace zeph
