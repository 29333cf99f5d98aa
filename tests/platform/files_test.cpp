/*
 * Checks the platform file helpers in a folder with Japanese names. Atomic saves, append-only logs
 * and raw files each write the same awkward bytes, and the tests read them back with a binary
 * std::ifstream. Each test builds its folder under the fixture's own temporary directory, so no
 * two tests share files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/append_file.h"
#include "platform/file.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "support/temp_dir.h"

// Files under a Japanese user's folder, byte for byte: no text mode turns
// LF into CR LF or stops at a Ctrl-Z, and a second byte 0x5C is no
// separator.
namespace zeph {
namespace {

namespace fs = std::filesystem;

const std::string kBytes = "a\r\nb\nc\x1a\x95\x5C\r\n";  // CR LF, lone LF, Ctrl-Z, "表"

// Reads the whole file in binary mode, so the comparison sees exactly the bytes on disk. A file
// that can't be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FilesTest : public testing::Test {
 protected:
  // The path has two nested levels, so CreateFolders must also make the intermediate folder, as
  // the check after it confirms.
  fs::path Folder() const { return dir_.Path() / PathFromUtf8("ユーザー") / PathFromUtf8("表示ソ"); }
  test::TTempDir dir_;
};

TEST_F(FilesTest, AtomicSavesReplaceAFileInAJapaneseFolder) {
  ASSERT_TRUE(CreateFolders(Folder(), TFilePrivacy::Shared));
  EXPECT_TRUE(fs::is_directory(dir_.Path() / PathFromUtf8("ユーザー")));
  const fs::path file = Folder() / PathFromUtf8("設定.ini");
  // The second pass saves over an existing file, so Commit must replace a file and not only create
  // one.
  for (const std::string& contents : {kBytes, std::string("second")}) {
    TAtomicFile save;
    ASSERT_TRUE(save.Open(file, TFilePrivacy::OwnerOnly));
    ASSERT_TRUE(save.Write(contents));
    ASSERT_TRUE(save.Commit());
    EXPECT_EQ(ReadAll(file), contents);
  }
  // Exactly one entry in the folder means each save's temporary file is gone once it is committed.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);  // no leftovers
  EXPECT_EQ(Utf8FromPath(file.filename()), "設定.ini");
}

TEST_F(FilesTest, AppendFilesGrowAndKeepASecondWriterOut) {
  ASSERT_TRUE(CreateFolders(Folder(), TFilePrivacy::Shared));
  const fs::path log = Folder() / PathFromUtf8("ログ.txt");
  TAppendFile first, second;
  ASSERT_TRUE(first.Open(log));
  // While the first writer holds the log, a second Open of the same path must fail.
  EXPECT_FALSE(second.Open(log));
  ASSERT_TRUE(first.Write(kBytes));
  ASSERT_TRUE(first.Write("more"));
  EXPECT_TRUE(first.Sync());
  EXPECT_EQ(ReadAll(log), kBytes + "more");  // others may read while it is written
  first.Close();
  // After Close the second writer may open the log, and it appends after the existing bytes
  // instead of truncating them.
  ASSERT_TRUE(second.Open(log));
  ASSERT_TRUE(second.Write("!"));
  EXPECT_EQ(ReadAll(log), kBytes + "more!");
  EXPECT_FALSE(TAppendFile().Open(Folder()));  // a folder is no log file
}

TEST_F(FilesTest, RawFilesMoveBytesUnchanged) {
  ASSERT_TRUE(CreateFolders(Folder(), TFilePrivacy::Shared));
  const fs::path path = Folder() / PathFromUtf8("生.bin");
  TFile file;
  EXPECT_FALSE(file.Open(path, TFileAccess::Read, TFileDisposition::OpenExisting));
  ASSERT_TRUE(file.Open(path, TFileAccess::ReadWrite, TFileDisposition::CreateAlways));
  EXPECT_EQ(file.Write(kBytes.data(), kBytes.size()), static_cast<int64_t>(kBytes.size()));
  // The write leaves the position at 11. Stepping back 3 to offset 8 and truncating there keeps
  // the first 8 bytes and drops the last three.
  ASSERT_TRUE(file.Seek(-3, TSeekFrom::Current));
  EXPECT_TRUE(file.TruncateHere());
  // From offset 8, moving back by 11 - 3 = 8 returns to the start, so the read sees the whole
  // shortened file.
  ASSERT_TRUE(file.Seek(-static_cast<int64_t>(kBytes.size() - 3), TSeekFrom::Current));
  char buffer[64];
  EXPECT_EQ(file.Read(buffer, sizeof buffer), static_cast<int64_t>(kBytes.size() - 3));
  EXPECT_EQ(std::string(buffer, kBytes.size() - 3), kBytes.substr(0, kBytes.size() - 3));
  // A read at end of file returns 0, not an error.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
  EXPECT_TRUE(file.Sync());
  file.Close();
  EXPECT_EQ(ReadAll(path), kBytes.substr(0, kBytes.size() - 3));
}

}  // namespace
}  // namespace zeph
