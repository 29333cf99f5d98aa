/*
 * Checks the files behind DCC transfers. TReceiveFile creates a new partial file under a folder,
 * or reopens an existing one at a position, writes at given offsets, and Close cuts the file at
 * the final position. MoveToFinalName then gives the finished file a name that leaves existing
 * files alone. TSendFile opens a file for sending and reads from any offset.
 */
#include "dcc/transfer_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/links.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {
namespace fs = std::filesystem;

class TransferFileTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_.Path() / name) << text; }
  std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test::TTempDir dir_;
};

TEST_F(TransferFileTest, ANewFileTakesTheFirstFreeNumberAndNeverRuns) {
  Write("_incomplete_a.txt", "old");
  TReceiveFile file;
  // The "nick" folder does not exist yet, and Create makes it.
  ASSERT_TRUE(file.Create(dir_.Path() / "nick", "a.txt"));
  ASSERT_TRUE(file.Create(dir_.Path(), "a.txt") == false);  // one file per object
  EXPECT_EQ(file.Path(), dir_.Path() / "nick" / "_incomplete_a.txt");

  TReceiveFile second;
  // "_incomplete_a.txt" is taken by the old file, so the next number is used and the old text
  // stays as it was.
  ASSERT_TRUE(second.Create(dir_.Path(), "a.txt"));
  EXPECT_EQ(second.Path().filename(), "_incomplete_a_00.txt");
  // Write takes the bytes, their length and the offset to write them at.
  ASSERT_TRUE(second.Write("hello", 5, 0));
  second.Close(5);
  auto permissions = fs::status(dir_.Path() / "_incomplete_a_00.txt").permissions();
  EXPECT_EQ(permissions & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec),
            fs::perms::none);  // never run by a click
  EXPECT_EQ(Read(dir_.Path() / "_incomplete_a.txt"), "old");
}

TEST_F(TransferFileTest, ClosingCutsAtThePositionAndDropsAnEmptyFile) {
  TReceiveFile file;
  ASSERT_TRUE(file.Create(dir_.Path(), "a.txt"));
  fs::path path = file.Path();
  ASSERT_TRUE(file.Write("abcdef", 6, 0));
  // Six bytes were written; closing at 3 drops the rest.
  file.Close(3);
  EXPECT_EQ(Read(path), "abc");

  TReceiveFile empty;
  ASSERT_TRUE(empty.Create(dir_.Path(), "b.txt"));
  path = empty.Path();
  // Nothing was written, so the file is removed rather than kept empty.
  empty.Close(0);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(TransferFileTest, APartialFileOpensOnlyWhenItHoldsThePosition) {
  Write("_incomplete_a.txt", "12345");
  TReceiveFile file;
  // The file holds 5 bytes, so a resume at 6 has nothing to continue from.
  EXPECT_FALSE(file.OpenExisting(dir_.Path() / "_incomplete_a.txt", 6));
  // The link case runs only where a link could be made.
  if (test::MakeLink(dir_.Path() / "_incomplete_a.txt", dir_.Path() / "link")) {
    EXPECT_FALSE(file.OpenExisting(dir_.Path() / "link", 1));
  }
  EXPECT_FALSE(file.OpenExisting(dir_.Path() / "missing", 0));
  // A position equal to the size is accepted, and writing continues from there.
  ASSERT_TRUE(file.OpenExisting(dir_.Path() / "_incomplete_a.txt", 5));
  ASSERT_TRUE(file.Write("67", 2, 5));
  file.Close(7);
  EXPECT_EQ(Read(dir_.Path() / "_incomplete_a.txt"), "1234567");
}

TEST_F(TransferFileTest, TheFinalNameNeverReplacesAFile) {
  Write("a.txt", "mine");
  Write("a_00.txt", "mine too");
  Write("_incomplete_a.txt", "new");
  std::optional<fs::path> moved = MoveToFinalName(dir_.Path() / "_incomplete_a.txt", dir_.Path(), "a.txt");
  ASSERT_TRUE(moved);
  // Both "a.txt" and "a_00.txt" exist, so the next free number is taken.
  EXPECT_EQ(*moved, dir_.Path() / "a_01.txt");
  EXPECT_EQ(Read(*moved), "new");
  EXPECT_EQ(Read(dir_.Path() / "a.txt"), "mine");
  EXPECT_FALSE(fs::exists(dir_.Path() / "_incomplete_a.txt"));
  // A source that is gone gives no path.
  EXPECT_FALSE(MoveToFinalName(dir_.Path() / "gone", dir_.Path(), "b.txt"));
}

TEST_F(TransferFileTest, ASentFileIsReadAtAnyPosition) {
  Write("s.bin", "0123456789");
  TSendFile file;
  // A folder cannot be opened for sending.
  EXPECT_FALSE(file.Open(dir_.Path()));
  ASSERT_TRUE(file.Open(dir_.Path() / "s.bin"));
  EXPECT_EQ(file.Size(), 10);
  char piece[4];
  // Only three of the ten bytes lie past offset 7, so the read returns 3.
  ASSERT_EQ(file.Read(piece, 4, 7), 3);
  EXPECT_EQ(std::string(piece, 3), "789");
}

}  // namespace
}  // namespace zeph
