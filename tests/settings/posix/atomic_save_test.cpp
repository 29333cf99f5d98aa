#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/ini_file.h"
#include "settings/ini_writer.h"
#include "platform/files.h"
#include "platform/save_failures.h"
#include "platform/sjis.h"
#include "support/prerequisite.h"
#include "support/settings_test_files.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

// Atomic saves against failures only POSIX systems can stage: a full disk,
// file modes and symbolic links.
namespace zeph {
namespace {

namespace fs = std::filesystem;
using test::OtherFiles;
using test::ReadBytes;
using test::WriteBytes;

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

mode_t ModeOf(const fs::path& path) {
  struct stat st;
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// While it lives, file modes stop this thread even when it runs as root:
// the two capabilities that let root past them are switched off (they stay
// permitted, so they come back). For any other user nothing changes.
class TFileModesBindRoot {
 public:
  TFileModesBindRoot() {
    syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct bound[2] = {saved_[0], saved_[1]};
    bound[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, &header_, bound);
  }
  ~TFileModesBindRoot() { syscall(SYS_capset, &header_, saved_); }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
};

// Makes every write beyond `bytes` fail with EFBIG, as a full disk would,
// for as long as it lives. Works for root too, unlike file modes.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_;
  void (*old_handler_)(int);
};

TEST(SettingsAtomicSaveTest, FailedWriteKeepsTheOldFile) {
  test::TTempDir dir;
  std::string path = dir.File("tree.ini");
  std::string old_contents = "[World]\r\n\r\nUnit.Count=0\r\n";
  WriteBytes(path, old_contents);

  testing::internal::CaptureStderr();
  bool saved;
  {
    TFileSizeLimit limit(64);
    TIniWriter writer;
    ASSERT_TRUE(writer.Open(path));
    writer.WriteSection("World");
    for (int i = 0; i < 100; ++i) writer.WriteString("AutoOp." + std::to_string(i) + ".Mask", "*!*@*");
    saved = writer.Close();
  }
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(saved);
  EXPECT_NE(errors.find("tree.ini"), std::string::npos) << errors;
  EXPECT_EQ(ReadBytes(path), old_contents);
  EXPECT_EQ(OtherFiles(dir.Path(), {"tree.ini"}), 0);  // no temporary file left

  // A folder that does not exist fails at the start, quietly for the files.
  testing::internal::CaptureStderr();
  TIniWriter nowhere;
  EXPECT_FALSE(nowhere.Open(dir.File("no/such/folder.ini")));
  nowhere.WriteString("k", "v");
  EXPECT_FALSE(nowhere.Close());
  EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
}

TEST(SettingsAtomicSaveTest, UnreadableOldFileIsKeptAsBackup) {
  test::TTempDir dir;
  fs::path path = dir.File("tree.ini");
  // Something that cannot be read as a file even by root: a folder.
  fs::create_directory(path);
  WriteBytes(path / "inside", "kept");

  testing::internal::CaptureStderr();
  TAtomicFile file;
  ASSERT_TRUE(file.Open(path, TFilePrivacy::Shared));
  EXPECT_TRUE(file.Write("new"));
  EXPECT_TRUE(file.Commit());
  EXPECT_NE(testing::internal::GetCapturedStderr().find(".bak"), std::string::npos);
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(ReadBytes(dir.File("tree.ini.bak/inside")), "kept");

  // A file its mode keeps us from reading.
  fs::remove_all(dir.File("tree.ini.bak"));
  chmod(path.c_str(), 0);
  {
    TFileModesBindRoot modes;
    testing::internal::CaptureStderr();
    TAtomicFile again;
    ASSERT_TRUE(again.Open(path, TFilePrivacy::Shared));
    EXPECT_TRUE(again.Write("newer") && again.Commit());
    testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(ReadBytes(path), "newer");
  EXPECT_TRUE(fs::is_regular_file(dir.File("tree.ini.bak")));
}

TEST(SettingsAtomicSaveTest, PrivacyAndModes) {
  test::TTempDir dir;
  fs::path folder = dir.Path() / "users" / "default" / "config";
  ASSERT_TRUE(CreateFolders(folder, TFilePrivacy::OwnerOnly));
  EXPECT_EQ(ModeOf(dir.Path() / "users"), 0700u);
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_TRUE(CreateFolders(folder, TFilePrivacy::Shared));  // exists: left alone
  EXPECT_EQ(ModeOf(folder), 0700u);

  // A private file is private even when the old one was not.
  fs::path secret = folder / "tree.ini";
  WriteBytes(secret, "old");
  chmod(secret.c_str(), 0644);
  TAtomicFile file;
  ASSERT_TRUE(file.Open(secret, TFilePrivacy::OwnerOnly));
  ASSERT_TRUE(file.Write("new") && file.Commit());
  EXPECT_EQ(ModeOf(secret), 0600u);

  // A shared file keeps the mode the user gave it.
  fs::path shared = folder / "preference.ini";
  WriteBytes(shared, "old");
  chmod(shared.c_str(), 0640);
  ASSERT_TRUE(file.Open(shared, TFilePrivacy::Shared));
  ASSERT_TRUE(file.Write("new") && file.Commit());
  EXPECT_EQ(ModeOf(shared), 0640u);
}

TEST(SettingsAtomicSaveTest, SymbolicLinkKeepsPointingAtTheReplacedFile) {
  test::TTempDir dir;
  fs::create_directory(dir.Path() / "dotfiles");
  fs::path real = dir.Path() / "dotfiles" / "tree.ini";
  fs::path link = dir.Path() / "tree.ini";
  WriteBytes(real, "old");
  fs::create_symlink(real, link);
  TAtomicFile file;
  ASSERT_TRUE(file.Open(link, TFilePrivacy::Shared));
  ASSERT_TRUE(file.Write("new") && file.Commit());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), "new");
}

TEST(SettingsAtomicSaveTest, AFullDiskKeepsTheOldFileWhole) {
  test::TTempDir dir;
  test::TSmallDisk disk(dir.Path() / "disk");
  if (!disk.Mounted()) ZEPH_SKIP_OR_FAIL("a small tmpfs cannot be mounted here (root needed)");
  fs::path path = disk.Path() / "tree.ini";
  std::string old_contents = "[World]\r\n\r\nUnit.Count=0\r\n";
  WriteBytes(path, old_contents);
  disk.Fill();

  std::vector<std::string> told;
  SetSaveFailureListener([&told](const std::string& text) { told.push_back(text); });
  auto save = [&path] {
    return SaveIniFile(path, TFilePrivacy::OwnerOnly, [](TIniWriter& writer) {
      writer.WriteSection("World");
      for (int i = 0; i < 1000; ++i) writer.WriteString("AutoOp." + std::to_string(i) + ".Mask", "*!*@*");
    });
  };
  testing::internal::CaptureStderr();
  EXPECT_FALSE(save());
  EXPECT_FALSE(save());
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadBytes(path), old_contents);
  EXPECT_EQ(OtherFiles(disk.Path(), {"tree.ini", ".page", ".filler"}), 0);
  // Told once however often it fails, on standard error and to the user.
  EXPECT_EQ(Count(errors, "cannot save"), 1) << errors;
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(Sjis("を保存できません")), std::string::npos);

  // Space freed, the save works; the next failure is told again.
  disk.FreeAll();
  EXPECT_TRUE(save());
  disk.Fill();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(save());
  EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), "cannot save"), 1);
  EXPECT_EQ(told.size(), 2u);
  SetSaveFailureListener(nullptr);
}

// A save cut short in a process that then ends: its temporary file stays.
// Returns the process id, which no process has any more.
pid_t SaveCutShortInAnotherProcess(const fs::path& path) {
  pid_t child = fork();
  if (child == 0) {
    TAtomicFile file;
    file.Open(path, TFilePrivacy::OwnerOnly);
    file.Write("password=secret");
    _exit(0);  // no destructor runs, as after a kill
  }
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

TEST(SettingsAtomicSaveTest, LeftoversOfEndedProcessesAreRemoved) {
  test::TTempDir dir;
  WriteBytes(dir.File("tree.ini"), "old");
  std::string ended;
  for (int i = 0; i < 3; ++i) ended = std::to_string(SaveCutShortInAnotherProcess(dir.File("tree.ini")));
  ASSERT_EQ(OtherFiles(dir.Path(), {"tree.ini"}), 3);

  // What is not a leftover of ours stays: a save of this process going on,
  // names that only look alike, a folder.
  TAtomicFile running;
  ASSERT_TRUE(running.Open(dir.File("tree.ini"), TFilePrivacy::OwnerOnly));
  const std::string kept[] = {"notes.tmp-" + ended + "-2-3", ".a.tmp-" + ended + "-2", ".a.tmp-" + ended + "-x-3",
                              ".a.tmp-" + ended + "-2-3z", ".a.tmp-" + ended + "-2-3.txt"};
  for (const std::string& name : kept) WriteBytes(dir.File(name), "mine");
  fs::create_directory(dir.File(".b.tmp-" + ended + "-2-3"));

  EXPECT_EQ(RemoveLeftoverTempFiles(dir.Path()), 3);
  EXPECT_EQ(OtherFiles(dir.Path(), {"tree.ini"}), 1 + std::size(kept) + 1);
  EXPECT_EQ(ReadBytes(dir.File("tree.ini")), "old");
  EXPECT_TRUE(running.Write("new") && running.Commit());
  EXPECT_EQ(RemoveLeftoverTempFiles(dir.Path() / "missing"), 0);
}

}  // namespace
}  // namespace zeph
