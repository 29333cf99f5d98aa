#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_names.h"
#include "platform/plugin_library.h"
#include "platform/shell.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

bool AppearsSoon(const std::filesystem::path& path) {
  for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return std::filesystem::exists(path);
}

// No command interpreter sees the arguments: "&", "%...%" and quotes are
// characters of a file name, and a Japanese name arrives whole.
TEST(ShellTest, ProgramsStartWithTheirArgumentsAsGiven) {
  test::TTempDir dir;
  const std::vector<std::string> names = {"a b", "x & del y", "%PATH%", "it's", "日本語 ソ表"};
  ASSERT_TRUE(DefaultShell().StartProgram(ZEPH_MAKE_FILES_HELPER, names, dir.Path(), false));
  for (const std::string& name : names) EXPECT_TRUE(AppearsSoon(dir.Path() / PathFromUtf8(name))) << name;
  EXPECT_FALSE(DefaultShell().StartProgram(dir.Path() / "no-such-program.exe", {}, dir.Path(), false));
}

TEST(PluginLibraryTest, OnlyAbsolutePathsAreLoadedAndTheFolderComesBack) {
  EXPECT_FALSE(TPluginLibrary("kernel32.dll").IsOpen());  // the loader's search path is never used
  test::TTempDir dir;
  std::filesystem::path before = std::filesystem::current_path();
  {
    TWorkingFolder folder(dir.Path() / PathFromUtf8("作業"));  // missing: the folder stays
    EXPECT_EQ(std::filesystem::current_path(), before);
  }
  std::filesystem::create_directory(dir.Path() / PathFromUtf8("作業"));
  {
    TWorkingFolder folder(dir.Path() / PathFromUtf8("作業"));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.Path() / PathFromUtf8("作業")));
  }
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
}  // namespace zeph
