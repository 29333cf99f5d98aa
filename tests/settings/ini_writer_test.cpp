/*
 * Tests for the INI writer and for saves that go through a temporary file. Some tests build text
 * in memory and read it back with Text(); others call Open, write, then Close or Commit on a
 * temporary folder and compare the bytes. The checks cover: every line ends in CR LF; a replaced
 * file keeps none of its old bytes and leaves no stray file beside it; an uncommitted save leaves
 * the old file as it was; SaveIniSection rewrites one section and keeps every other line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/ini_file.h"
#include "settings/ini_writer.h"
#include "platform/files.h"
#include "support/settings_test_files.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::OtherFiles;
using test::ReadBytes;
using test::WriteBytes;

TEST(SettingsIniWriterTest, WritesTheExactLayout) {
  test::TTempDir dir;
  std::string path = dir.File("small.ini");
  TIniWriter writer;
  ASSERT_TRUE(writer.Open(path));
  writer.WriteSection("World");
  // The first header has no blank line before it but gets one after it; each later header gets a
  // blank line on both sides.
  writer.WriteInteger("AutoOp.Count", 0);
  writer.WriteInteger("Negative", -5);
  writer.WriteSection("Unit.00");
  // The value is written as it is, so its own '=' stays in the line.
  writer.WriteString("Name", "a=b");
  writer.WriteBool("Yes", true);
  writer.WriteBool("No", false);
  // WriteHex pads to six lowercase digits and keeps every digit of wider values: 0x0000ff gives
  // "0000ff", 0x12345678 gives "12345678".
  writer.WriteHex("Red", 0x0000ff);
  writer.WriteHex("Blue", 0xff0000);
  writer.WriteHex("Wide", 0x12345678);
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(ReadBytes(path),
            "[World]\r\n\r\n"
            "AutoOp.Count=0\r\nNegative=-5\r\n"
            "\r\n[Unit.00]\r\n\r\n"
            "Name=a=b\r\nYes=true\r\nNo=false\r\nRed=0000ff\r\nBlue=ff0000\r\nWide=12345678\r\n");
}

TEST(SettingsIniWriterTest, OnlyANamedSectionIsFollowedByASeparator) {
  TIniWriter writer;
  writer.WriteString("k", "v");
  writer.WriteSection("");
  writer.WriteSection("A");
  writer.WriteSection("");
  writer.WriteSection("B");
  // A key written before any header comes out first. An empty name gives "[]" with no blank line
  // after it, and every header after the first gets a blank line before it.
  EXPECT_EQ(writer.Text(), "k=v\r\n[]\r\n\r\n[A]\r\n\r\n\r\n[]\r\n\r\n[B]\r\n\r\n");
}

TEST(SettingsIniWriterTest, LineBreaksInNamesAndValuesCannotAddLines) {
  TIniWriter writer;
  writer.WriteSection("Unit.00\r\n[World");
  writer.WriteString("Channel.00.Name", "#chan\r\n[World]\r\nUnit.Count=99");
  writer.WriteString(std::string("Ke\ny\0", 5), std::string("v\0al", 4));
  // CR, LF and NUL are removed from both names and values: "Ke\ny\0" becomes "Key" and "v\0al"
  // becomes "val". The injected "[World]" therefore stays inside an existing line, and the reader
  // finds no World section.
  EXPECT_EQ(writer.Text(), "[Unit.00[World]\r\n\r\nChannel.00.Name=#chan[World]Unit.Count=99\r\nKey=val\r\n");

  TIniFile ini;
  ini.LoadText(writer.Text());
  EXPECT_FALSE(ini.HasSection("World"));
}

TEST(SettingsIniWriterTest, ShorterFileLeavesNothingOfTheLongerOne) {
  test::TTempDir dir;
  std::string path = dir.File("a.ini");
  // The old file is 1000 bytes long; after the save it must hold only the new line, with no
  // temporary file left beside it.
  WriteBytes(path, std::string(1000, 'x'));
  TIniWriter writer;
  ASSERT_TRUE(writer.Open(path));
  writer.WriteString("k", "v");
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(ReadBytes(path), "k=v\r\n");
  EXPECT_EQ(OtherFiles(dir.Path(), {"a.ini"}), 0);
}

TEST(SettingsIniWriterTest, DestructionClosesLikeClose) {
  test::TTempDir dir;
  {
    TIniWriter writer;
    writer.Open(dir.File("a.ini"));
    // The writer goes out of scope without Close, and its destructor must still write the file.
    writer.WriteString("k", "v");
  }
  EXPECT_EQ(ReadBytes(dir.File("a.ini")), "k=v\r\n");
}

TEST(SettingsAtomicSaveTest, DiscardLeavesTheOldFile) {
  test::TTempDir dir;
  std::string path = dir.File("a.ini");
  WriteBytes(path, "old");
  {
    TAtomicFile file;
    ASSERT_TRUE(file.Open(path, TFilePrivacy::Shared));
    // Destroyed without Commit: the old bytes stay and the temporary file is removed.
    file.Write("half");
  }  // never committed
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(OtherFiles(dir.Path(), {"a.ini"}), 0);
}

TEST(SettingsIniSectionTest, OneSectionIsReplacedAndEveryOtherLineKept) {
  struct TCase {
    const char* old_file;  // nullptr: no file
    const char* saved;
  };
  const TCase cases[] = {
      {nullptr, "[S]\r\n\r\nk=new\r\n"},
      {"[A]\r\n\r\na=1\r\n", "[A]\r\n\r\na=1\r\n\r\n[S]\r\n\r\nk=new\r\n"},
      {"[S]\r\n\r\nk=old\r\ngone=1\r\n\r\n[A]\r\n\r\na=1\r\n",
       "[S]\r\n\r\nk=new\r\n\r\n[A]\r\n\r\na=1\r\n"},
      // Lines before the first header, odd spacing and a second copy of the
      // section: only the section's own lines change.
      {"top=1\n[A]\na=1\n;note\n[S]\nk=old\n[B]\n[S]\nk=older",
       "top=1\r\n[A]\r\na=1\r\n;note\r\n[S]\r\n\r\nk=new\r\n\r\n[B]\r\n"},
  };
  for (const TCase& c : cases) {
    test::TTempDir dir;
    fs::path path = dir.Path() / "config" / "view.ini";
    if (c.old_file) {
      fs::create_directory(dir.Path() / "config");
      WriteBytes(path, c.old_file);
    }
    // SaveIniSection passes the writer to this callback, which writes the section's new content.
    ASSERT_TRUE(SaveIniSection(path, "S", TFilePrivacy::Shared, [](TIniWriter& writer) {
      writer.WriteSection("S");
      writer.WriteString("k", "new");
    }));
    EXPECT_EQ(ReadBytes(path), c.saved) << (c.old_file ? c.old_file : "no file");
  }
}

}  // namespace
}  // namespace zeph
