/*
 * Checks on POSIX how the home, Documents and Desktop folders and the login name are found. They
 * come from HOME and a user-dirs.dirs file under XDG_CONFIG_HOME or ~/.config, and from the
 * account lookup, USER and LOGNAME when those are missing. The fixture gives each test its own
 * home folder and clears XDG_CONFIG_HOME. The scoped environment and account helpers restore what
 * they replaced when they leave scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/user_folders.h"
#include "support/settings_test_files.h"
#include "support/environment.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

// A home folder of its own with the given user-dirs.dirs (none if empty).
class SettingsUserFoldersTest : public testing::Test {
 protected:
  // Only the folder is made, so a test that never calls UserDirs has no user-dirs.dirs at all.
  void SetUp() override { fs::create_directory(home_.Path() / ".config"); }

  void UserDirs(const std::string& text) { test::WriteBytes(home_.Path() / ".config" / "user-dirs.dirs", text); }

  test::TTempDir home_;
  // Declared after home_, so the folder exists before HOME points at it, and HOME is restored
  // before the folder is removed.
  test::TScopedEnv home_env_{"HOME", home_.Path().string()};
  // Without a value the file comes from $HOME/.config, which is where UserDirs writes it.
  test::TScopedEnv config_env_{"XDG_CONFIG_HOME", std::nullopt};
};

TEST_F(SettingsUserFoldersTest, WithoutUserDirsTheUsualNames) {
  EXPECT_EQ(HomeFolder(), home_.Path());
  EXPECT_EQ(DocumentsFolder(), home_.Path() / "Documents");
  EXPECT_EQ(DesktopFolder(), home_.Path() / "Desktop");
}

TEST_F(SettingsUserFoldersTest, ReadsEntriesAsXdgUserDirDoes) {
  UserDirs(
      "# comment XDG_DOCUMENTS_DIR=\"/not/this\"\n"
      "XDG_DOCUMENTS_DIR=\"$HOME/first\"\n"
      "  XDG_DOCUMENTS_DIR = \"$HOME/My \\\"Docs\\\"\"\n"  // blanks, escapes; the last one wins
      "XDG_DOCUMENTS_DIR=relative/ignored\n"
      "XDG_DESKTOP_DIR=\"/srv/desk\"\n");
  // The commented line is skipped and the relative path is ignored. Of the two valid entries the
  // later one wins, and its \" escapes become quotes.
  EXPECT_EQ(DocumentsFolder(), fs::path(home_.Path().string() + "/My \"Docs\""));
  EXPECT_EQ(DesktopFolder(), fs::path("/srv/desk"));

  UserDirs("XDG_DESKTOP_DIR=\"$HOME/\"\nXDG_DOCUMENTS_DIR=\"$HOMEWARD/x\"\n");
  EXPECT_EQ(DesktopFolder(), home_.Path());  // the home itself: desktop disabled
  // $HOMEWARD is not taken as $HOME, so that entry is not used and the default Documents name
  // stays.
  EXPECT_EQ(DocumentsFolder(), home_.Path() / "Documents");
}

TEST_F(SettingsUserFoldersTest, ConfigHomeMovesTheFile) {
  test::TTempDir config;
  // Overrides the fixture's cleared value for this test only.
  test::TScopedEnv moved("XDG_CONFIG_HOME", config.Path().string());
  test::WriteBytes(config.Path() / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/moved\"\n");
  EXPECT_EQ(DocumentsFolder(), fs::path(home_.Path().string() + "/moved"));
}

// The account of the password database, while a test looks at it.
class TScopedAccount {
 public:
  // Installs the lookup and keeps the one it replaced, which the destructor puts back, so each
  // case starts from the same lookup.
  explicit TScopedAccount(TAccountLookup lookup) : replaced_(SetAccountLookup(lookup)) {}
  ~TScopedAccount() { SetAccountLookup(replaced_); }

 private:
  TAccountLookup replaced_;
};

std::optional<TAccount> Taro() { return TAccount{"taro", "/home/taro"}; }
std::optional<TAccount> NoEntry() { return std::nullopt; }

TEST_F(SettingsUserFoldersTest, LoginNameFromTheAccountElseTheEnvironment) {
  const struct {
    TAccountLookup account;
    std::optional<std::string> user, logname;
    const char* expected;
  } cases[] = {
      {&Taro, "hanako", "jiro", "taro"},
      {&NoEntry, "hanako", "jiro", "hanako"},
      {&NoEntry, std::nullopt, "jiro", "jiro"},
      {&NoEntry, std::nullopt, std::nullopt, ""},
  };
  // Each case's scoped account and variables are destroyed at the end of the iteration. The order
  // tested is the account name, then USER, then LOGNAME, then an empty name.
  for (const auto& c : cases) {
    TScopedAccount account(c.account);
    test::TScopedEnv user("USER", c.user);
    test::TScopedEnv logname("LOGNAME", c.logname);
    EXPECT_EQ(UserLoginName(), c.expected);
  }
}

TEST_F(SettingsUserFoldersTest, WithoutHomeTheAccountsHomeFolder) {
  test::TScopedEnv no_home("HOME", std::nullopt);
  {
    TScopedAccount account(&Taro);
    EXPECT_EQ(HomeFolder(), "/home/taro");
    // With HOME unset, Documents follows the account's home.
    EXPECT_EQ(DocumentsFolder(), "/home/taro/Documents");
  }
  // No home at all: no folder, and no user-dirs.dirs looked for in the
  // working folder either.
  TScopedAccount account(&NoEntry);
  test::TTempDir working;
  fs::create_directory(working.Path() / ".config");
  test::WriteBytes(working.Path() / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/not/mine\"\n");
  fs::path was = fs::current_path();
  // The working folder holds a user-dirs.dirs naming /not/mine. The empty results below show that
  // no relative ".config" path was read.
  fs::current_path(working.Path());
  EXPECT_EQ(HomeFolder(), "");
  EXPECT_EQ(DocumentsFolder(), "");
  // The EXPECTs above don't return early, so the previous working folder is always restored.
  fs::current_path(was);
}

}  // namespace
}  // namespace zeph
