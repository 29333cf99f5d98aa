/*
 * Checks on Windows that Documents and Desktop are absolute paths on a drive and differ from each
 * other. It also checks that the home follows USERPROFILE and is empty without it, and that the
 * login name comes from the account lookup before USERNAME.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/user_folders.h"
#include "support/environment.h"
#include "support/temp_dir.h"

// The user's folders as Windows keeps them.
namespace zeph {
namespace {

namespace fs = std::filesystem;

std::optional<TAccount> Taro() { return TAccount{"taro", "C:\\Users\\taro"}; }
std::optional<TAccount> NoEntry() { return std::nullopt; }

TEST(WindowsUserFoldersTest, KnownFoldersOfTheProfile) {
  for (const fs::path& folder : {DocumentsFolder(), DesktopFolder()}) {
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_TRUE(folder.has_root_name()) << folder;  // a drive
  }
  EXPECT_NE(DocumentsFolder(), DesktopFolder());
}

TEST(WindowsUserFoldersTest, HomeAndLoginName) {
  test::TTempDir home;
  test::TScopedEnv profile("USERPROFILE", home.Path().string());
  EXPECT_EQ(HomeFolder(), home.Path());

  // Keeps the replaced lookup so the end of the test can put it back. Only EXPECTs come between,
  // so that restore always runs.
  TAccountLookup replaced = SetAccountLookup(&Taro);
  EXPECT_EQ(UserLoginName(), "taro");
  SetAccountLookup(&NoEntry);
  test::TScopedEnv user("USERNAME", "hanako");
  EXPECT_EQ(UserLoginName(), "hanako");
  test::TScopedEnv no_profile("USERPROFILE", std::nullopt);
  // With USERPROFILE unset, the home is an empty path and is not looked for elsewhere.
  EXPECT_EQ(HomeFolder(), fs::path());
  SetAccountLookup(replaced);
}

}  // namespace
}  // namespace zeph
