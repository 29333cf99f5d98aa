// Start-up and shutdown of the application object: profiles and folders,
// the command line, staggered connections, the wait for the servers.
#include "app/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/app_folders.h"
#include "settings/tree_file.h"
#include "app/startup_arguments.h"
#include "platform/poll_loop.h"
#include "platform/sjis.h"
#include "support/prerequisite.h"
#include "support/settings_test_files.h"
#include "support/small_disk.h"
#include "support/links.h"
#include "support/loopback_peer.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

TEST(StartupArgumentsTest, ParsesKeyValuePairs) {
  // Keys match without regard to case, and PROFILE adds a server name just as SERVER does. foo=bar
  // and the lone "=" are dropped, and the quotes round x are removed.
  TStartupArguments a = ParseStartupArguments("  server=one\tPROFILE=two foo=bar USER=me SERVER=\"x\" =");
  EXPECT_EQ(a.user, "me");
  EXPECT_EQ(a.server_names, (std::vector<std::string>{"one", "two", "x"}));
  // A value ends at a blank, quoted or not; the rest up to the next "="
  // is then taken as a key.
  a = ParseStartupArguments("USER=\"a b\" SERVER=lost SERVER=kept");
  // The unmatched quote stays in the value. The text b" SERVER before the next "=" becomes a key,
  // so lost is discarded and only kept is a server name.
  EXPECT_EQ(a.user, "\"a");
  EXPECT_EQ(a.server_names, std::vector<std::string>{"kept"});
  // A value wholly inside quotes loses them.
  EXPECT_EQ(ParseStartupArguments("USER=\"quoted\"").user, "quoted");
  // Text with no "=" yields no pairs at all.
  EXPECT_EQ(ParseStartupArguments("no pairs here").server_names.size(), 0u);
}

TEST(AppFoldersTest, ProfileFolders) {
  test::TTempDir home;
  TAppFolders plain = TAppFolders::Setup(home.Path(), "taro", "");
  // With no multiuser.ini the profile is default, whatever the login name.
  EXPECT_EQ(plain.profile, "default");
  EXPECT_EQ(plain.config, home.Path() / "users" / "default" / "config");
  // A colon in the USER value becomes an underscore in the profile name.
  EXPECT_EQ(TAppFolders::Setup(home.Path(), "taro", "a:b").profile, "a_b");
  // Version-1 files carry the USER value, else the login name, never "default".
  EXPECT_EQ(plain.version1_user, "taro");
  EXPECT_EQ(TAppFolders::Setup(home.Path(), "taro", "a:b").version1_user, "a_b");
  // A profile name must not lead out of the users folder.
  for (const char* hostile : {"../../x", "..", ".", "a/b", "a\\b"}) {
    TAppFolders f = TAppFolders::Setup(home.Path(), "taro", hostile);
    EXPECT_EQ(f.profile_folder.parent_path(), home.Path() / "users") << hostile;
  }
  // Even an empty multiuser.ini makes the login name the profile.
  std::ofstream(home.File("multiuser.ini")) << "";
  EXPECT_EQ(TAppFolders::Setup(home.Path(), "taro", "").profile, "taro");

  // plain was set up before multiuser.ini existed, so these are the default profile's folders.
  ASSERT_TRUE(plain.CreateAll());
  for (const auto& folder : {plain.shared_theme_image, plain.config, plain.macro_data, plain.macro_sound,
                             plain.profile_theme_image})
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
#ifndef _WIN32  // there the folder inherits the access list of the user's own folder
  // Others get no access at all to the config folder.
  EXPECT_EQ(std::filesystem::status(plain.config).permissions() & std::filesystem::perms::others_all,
            std::filesystem::perms::none);
#endif
}

class ApplicationTest : public testing::Test {
 protected:
  test::TTempDir home_;
  TPollLoop loop_;
  // Runs on the same loop as the application, so Advance and RunUntil drive both sides.
  test::TLoopbackPeer server_{loop_};
  // No multiuser.ini exists here, so this is the default profile.
  TAppFolders folders_ = TAppFolders::Setup(home_.Path(), "taro", "");

  void WriteTree(std::vector<std::pair<std::string, bool>> units) {
    TWorldConfig tree;
    for (const auto& [name, auto_connect] : units) {
      TServerConfig unit = server_.ServerEntry(name);
      unit.auto_connect = auto_connect;
      tree.units.push_back(unit);
    }
    // The config folder must exist before SaveTree can write into it.
    folders_.CreateAll();
    ASSERT_TRUE(SaveTree(folders_.config / "tree.ini", tree));
  }
  // Seconds after start at which each unit began to connect (-1: never).
  std::vector<int> ConnectTimes(TApplication& app, int seconds) {
    std::vector<int> times(app.World().Units().size(), -1);
    // Sampled once per simulated second before advancing, so a unit is recorded at the first whole
    // second at which it has left Idle.
    for (int t = 0; t <= seconds; ++t) {
      for (size_t i = 0; i < times.size(); ++i) {
        if (times[i] < 0 && app.World().Units()[i]->State() != TUnitState::Idle) times[i] = t;
      }
      loop_.Advance(1000);
    }
    return times;
  }
};

TEST_F(ApplicationTest, AutoConnectEntriesStartThreeSecondsApart) {
  WriteTree({{"a", true}, {"b", false}, {"c", true}, {"d", true}});
  TApplication app(loop_, folders_);
  app.LoadAllSettings();
  app.Start({});
  // Only the auto-connect units are staggered: a at 0, c at 3 and d at 6, while b, not marked,
  // never starts.
  EXPECT_EQ(ConnectTimes(app, 8), (std::vector<int>{0, -1, 3, 6}));
}

TEST_F(ApplicationTest, NamedServersReplaceAutoConnect) {
  WriteTree({{"a", true}, {"b", false}, {"c", false}});
  TApplication app(loop_, folders_);
  app.LoadAllSettings();
  app.Start({"c", "nowhere", "b"});
  // Units start in the order named, c at 0 and b at 3. nowhere matches no unit and takes no slot,
  // and a's AutoConnect is ignored.
  EXPECT_EQ(ConnectTimes(app, 5), (std::vector<int>{-1, 3, 0}));
}

TEST_F(ApplicationTest, ServerNamingNothingFallsBackToAutoConnect) {
  WriteTree({{"a", true}, {"b", false}});
  TApplication app(loop_, folders_);
  app.LoadAllSettings();
  app.Start({"nowhere"});
  // A list that matches no unit counts as none, so a connects at 0 as usual.
  EXPECT_EQ(ConnectTimes(app, 4), (std::vector<int>{0, -1}));
}

TEST_F(ApplicationTest, ShutdownWaitsForTheServersAtMostFiveSeconds) {
  WriteTree({{"a", true}});
  TApplication app(loop_, folders_);
  app.LoadAllSettings();
  app.Start({});
  TUnit& unit = *app.World().Units().front();
  ASSERT_TRUE(server_.WaitFor("USER "));
  server_.Send(":irc.test 001 a :Welcome\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return unit.IsLoggedIn(); }));

  bool done = false;
  // Shutdown sends QUIT, then calls back when the server closes or the wait ends, whichever comes
  // first.
  app.Shutdown(false, [&] { done = true; });
  ASSERT_TRUE(server_.WaitFor("QUIT :Leaving...\r\n"));
  // 4.9 s in, the wait is not over; 0.2 s more passes the five-second limit.
  loop_.Advance(4900);
  EXPECT_FALSE(done);  // the server has not closed yet
  loop_.Advance(200);
  EXPECT_TRUE(done);
}

TEST_F(ApplicationTest, ShutdownEndsAsSoonAsTheServerCloses) {
  WriteTree({{"a", true}});
  TApplication app(loop_, folders_);
  app.LoadAllSettings();
  app.Start({});
  ASSERT_TRUE(server_.WaitFor("USER "));
  server_.Send(":irc.test 001 a :Welcome\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return app.World().Units().front()->IsLoggedIn(); }));
  bool done = false;
  app.Shutdown(false, [&] { done = true; });
  ASSERT_TRUE(server_.WaitFor("QUIT "));
  server_.CloseClient();
  // The close is seen before time moves, so the 100 ms below is well inside the limit.
  ASSERT_TRUE(server_.Sync());  // the unit has seen the close
  loop_.Advance(100);
  EXPECT_TRUE(done);
}

TEST_F(ApplicationTest, SettingsSurviveASaveAndLoad) {
  WriteTree({{"a", true}});
  {
    // This application is destroyed before the second one loads, so the values checked below must
    // come from the saved files.
    TApplication app(loop_, folders_);
    app.LoadAllSettings();
    app.Preferences().ReconnectTime = 42;
    app.Formats().pre_nick = "[%n] ";
    EXPECT_TRUE(app.SaveAllSettings());
  }
  TApplication again(loop_, folders_);
  again.LoadAllSettings();
  EXPECT_EQ(again.Preferences().ReconnectTime, 42);
  EXPECT_EQ(again.Formats().pre_nick, "[%n] ");
}

// Until the view settings are read, a save must keep the fonts and colours
// of a copied profile as they are; only the message formats are rewritten.
TEST_F(ApplicationTest, SavingRewritesOnlyTheFormatSectionOfViewIni) {
  folders_.CreateAll();
  // Sections ahead of Format, including a font name in Japanese, must come back byte for byte.
  const std::string view_sections = test::WindowsText(
      "[LogText]\n\nLineFont.03.Color=0000ff\nLineFont.03.Name=ＭＳ ゴシック\nLineFont.03.Style=B\n\n"
      "[LogBackground]\n\nColor=000000\n\n");
  const std::string later_section = test::WindowsText("\n[Tree]\n\nFont.Size=90\n");
  test::WriteBytes(folders_.config / "view.ini",
                   view_sections + test::WindowsText("[Format]\n\nTime=%H:%M:%S \nPreNick=<%n> \n") + later_section);
  TApplication app(loop_, folders_);
  app.LoadAllSettings();
  EXPECT_EQ(app.Formats().pre_nick, "<%n> ");
  app.Formats().time = "%H ";
  ASSERT_TRUE(app.SaveAllSettings());

  std::string saved = test::ReadBytes(folders_.config / "view.ini");
  // The Format section is written anew from its first key, UnitTitle, while the sections before it
  // stay untouched.
  EXPECT_TRUE(saved.starts_with(view_sections + "[Format]\r\n\r\nUnitTitle=")) << saved;
  // The section after Format is also kept as it was.
  EXPECT_TRUE(saved.ends_with("\r\n" + later_section)) << saved;
  EXPECT_NE(saved.find("\r\nTime=%H \r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nPreNick=<%n> \r\n"), std::string::npos);
  // Format appears exactly once, so the rewrite replaces the old section rather than adding
  // another.
  EXPECT_EQ(saved.find("[Format]"), saved.rfind("[Format]"));
}

TEST_F(ApplicationTest, StartUpReadsTheViewSections) {
  folders_.CreateAll();
  test::WriteBytes(folders_.config / "view.ini",
                   test::WindowsText("[LogText]\n\nLineFont.03.Color=0000ff\n\n[ChannelLogBack]\n\nBackStyle=205\n"));
  TApplication app(loop_, folders_);
  app.LoadAllSettings();
  EXPECT_EQ(app.ViewSettings().line_fonts[3].color, 0x0000FFu);  // Join lines red
  EXPECT_EQ(app.ViewSettings().channel_log_back.style, 205);
  EXPECT_EQ(app.ViewSettings().line_fonts[4], TViewSettings().line_fonts[4]) << "the rest keeps its defaults";
}

bool ConsoleHas(TApplication& app, const std::string& part) {
  // True when any console line holds part as a substring.
  const TLineStore& console = app.World().Console();
  for (size_t i = 0; i < console.Count(); ++i) {
    if (console.At(i).text.find(part) != std::string::npos) return true;
  }
  return false;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads in binary mode so the bytes compare exactly, line endings included.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int ConsoleCount(TApplication& app, const std::string& part) {
  const TLineStore& console = app.World().Console();
  int count = 0;
  // Each match adds 1 through the bool-to-int conversion.
  for (size_t i = 0; i < console.Count(); ++i) count += console.At(i).text.find(part) != std::string::npos;
  return count;
}

// A profile on a disk that fills up: every settings file keeps its old
// contents, and the console says so once per file, not at every save.
TEST_F(ApplicationTest, ASettingsFileTheDiskRefusesIsToldOnce) {
  test::TSmallDisk disk(home_.Path() / "disk");
  if (!disk.Mounted()) ZEPH_SKIP_OR_FAIL("a small tmpfs cannot be mounted here (root needed)");
  TAppFolders folders = TAppFolders::Setup(disk.Path(), "taro", "");
  ASSERT_TRUE(folders.CreateAll());
  TApplication app(loop_, folders);
  app.LoadAllSettings();
  app.Start({});
  // A save before the disk fills leaves a known preference.ini to compare with.
  ASSERT_TRUE(app.SaveAllSettings());
  std::string preferences = ReadAll(folders.config / "preference.ini");
  disk.Fill();

  testing::internal::CaptureStderr();
  // Three preference saves and one full save all fail, yet preference.ini must be named only once
  // in the console.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(app.SavePreferences());
  EXPECT_FALSE(app.SaveAllSettings());
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadAll(folders.config / "preference.ini"), preferences);
  EXPECT_EQ(ConsoleCount(app, "preference.ini"), 1);
  // Every console line naming a .ini file is the cannot-save message, one per file.
  EXPECT_EQ(ConsoleCount(app, Sjis("を保存できません")), ConsoleCount(app, ".ini"));
  // Standard error gets exactly one line per console report.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), ConsoleCount(app, ".ini")) << errors;
}

// Long lists: a tree far beyond a thousand entries per list comes back
// whole with the next save, which a JOIN of a new channel makes.
TEST_F(ApplicationTest, ALongTreeIsSavedBackWhole) {
  TWorldConfig tree;
  TServerConfig unit = server_.ServerEntry("a");
  unit.auto_connect = true;
  // 1500 channels and 1200 ignore masks, both well beyond a thousand.
  for (int i = 0; i < 1500; ++i) unit.channels.push_back(NewChannelConfig("#c" + std::to_string(i), false));
  tree.units.push_back(unit);
  for (int i = 0; i < 1200; ++i) tree.ignore_masks.push_back("spam" + std::to_string(i) + "!*@*");
  folders_.CreateAll();
  ASSERT_TRUE(SaveTree(folders_.config / "tree.ini", tree));

  TApplication app(loop_, folders_);
  app.LoadAllSettings();
  app.Start({});
  ASSERT_TRUE(server_.WaitFor("USER "));
  server_.Send(":irc.test 001 a :Welcome\r\n:a!u@h JOIN :#new\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return app.World().Units().front()->FindChannel("#new") != nullptr; }));
  // One more simulated second for the save that the JOIN sets off.
  loop_.Advance(1000);

  // The expected tree is the original with #new appended after the other channels, saved
  // separately for a byte comparison.
  tree.units[0].channels.push_back(NewChannelConfig("#new", false));
  test::TTempDir expected;
  ASSERT_TRUE(SaveTree(expected.Path() / "tree.ini", tree));
  EXPECT_EQ(ReadAll(folders_.config / "tree.ini"), ReadAll(expected.Path() / "tree.ini"));
}

// A tree.ini that is there but cannot be used: said on standard error and
// in the console, and never saved over.
TEST_F(ApplicationTest, AnUnusableTreeFileIsReportedAndLeftAlone) {
  struct Case {
    const char* what;
    // False where the system cannot make such a file: the case is left out.
    std::function<bool(const std::filesystem::path&)> make;
    const char* english;
    const char* japanese;
  };
  const Case cases[] = {
      {"folder", [](const std::filesystem::path& p) { return std::filesystem::create_directory(p); },
       "it is a folder", "フォルダです"},
      {"link loop", [](const std::filesystem::path& p) { return test::MakeLink(p.filename(), p); },
       "it cannot be read", "読み込めません"},
      {"empty", [](const std::filesystem::path& p) { return !!std::ofstream(p, std::ios::binary); }, "it is empty",
       "空のファイルです"},
      {"binary", [](const std::filesystem::path& p) {
         return !!(std::ofstream(p, std::ios::binary)
                   << std::string("\xff\xfe[\0W\0o\0r\0l\0d\0]\0\r\0\n\0U\0=\0", 24));
       },
       "it holds no settings", "設定ファイルではありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folders_.CreateAll();
    std::filesystem::path file = folders_.config / "tree.ini";
    // Clears what the previous case left, whether a folder or a link.
    std::filesystem::remove_all(file);
    if (!c.make(file)) continue;
    std::error_code ec;
    // Only a regular file has contents to compare afterwards; the folder and the link give an
    // empty string.
    std::string before = std::filesystem::is_regular_file(file, ec) ? ReadAll(file) : std::string();

    TApplication app(loop_, folders_);
    testing::internal::CaptureStderr();
    app.LoadAllSettings();
    std::string errors = testing::internal::GetCapturedStderr();
    // Standard error must name both the path and the English reason.
    EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.english), std::string::npos) << errors;
    app.Start({});
    // An unusable tree gives a world with no units.
    EXPECT_TRUE(app.World().Units().empty());
    EXPECT_TRUE(ConsoleHas(app, Sjis(c.japanese)));

    testing::internal::CaptureStderr();
    // Both the direct tree save and the full save must report failure.
    EXPECT_FALSE(app.World().SaveTree());
    EXPECT_FALSE(app.SaveAllSettings());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ConsoleHas(app, Sjis("サーバツリーを保存できませんでした")));
    // The folder or the link is still in place after the failed saves.
    EXPECT_EQ(std::filesystem::is_directory(file, ec), std::string(c.what) == "folder");
    EXPECT_EQ(std::filesystem::is_symlink(file, ec), std::string(c.what) == "link loop");
    if (std::filesystem::is_regular_file(file, ec)) {
      EXPECT_EQ(ReadAll(file), before);
    }
  }
  // Leaves no unusable tree.ini behind once the last case has run.
  std::filesystem::remove_all(folders_.config / "tree.ini");
}

}  // namespace
}  // namespace zeph

namespace zeph {
namespace {

TEST_F(ApplicationTest, MacrosAndThePopupMenuComeWithTheSettings) {
  WriteTree({{"a", false}});
  TApplication app(loop_, folders_);
  app.LoadAllSettings();
  EXPECT_EQ(app.PopupMenu().items.size(), DefaultPopupItems().size());
  // The item at index 1 has the command id one past kPopupCommandBase.
  EXPECT_EQ(app.PopupMenu().items[1].command_id, kPopupCommandBase + 1);
  app.Start({});
  // The world uses the application's own macro store, the same object.
  EXPECT_EQ(&app.World().Macros(), &app.Macros());
  // The macro store was set up with the fixture's folders.
  EXPECT_EQ(app.Macros().Folders().macro, folders_.macro);
}

}  // namespace
}  // namespace zeph
