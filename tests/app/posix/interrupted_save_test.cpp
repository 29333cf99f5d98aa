/*
 * Checks that each settings file writer leaves a whole file when the process dies mid-save. For
 * each writer, a forked child keeps saving two alternating versions until SIGKILL lands at a
 * random moment, and the parent then requires the file to equal one recorded version byte for
 * byte. Each writer returns the path it wrote so the parent knows what to reread. The same folder
 * is reused across all kills, so cut-short temporaries pile up there, and RemoveLeftoverTempFiles
 * must then remove every one.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "display/theme_files.h"
#include "display/view_settings.h"
#include "macro/macro_file.h"
#include "macro/popup_menu.h"
#include "platform/files.h"
#include "settings/ini_writer.h"
#include "settings/preference_file.h"
#include "settings/sts_policies.h"
#include "settings/tree_file.h"
#include "settings/window_layout.h"
#include "support/settings_test_files.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

// 150 kills, each after a random delay of up to 4 ms.
constexpr int kKills = 150;
constexpr int kLongestDelayUs = 4000;

// One settings file writer: saves one of two versions of its file into the
// folder and names the file it replaced.
struct TWriter {
  const char* name;
  std::function<fs::path(const fs::path& folder, int version)> save;
};

// Version 1 gives 45 units and version 0 gives five, so the two saves differ in size and a partly
// written file shows as a mismatch.
TWorldConfig Tree(int version) {
  TWorldConfig tree;
  for (int i = 0; i < 5 + version * 40; ++i) {
    TServerConfig unit;
    unit.name = "unit" + std::to_string(i);
    unit.hostname = "irc" + std::to_string(i) + ".example";
    unit.enable_password = true;
    unit.password = "secret" + std::to_string(i);
    tree.units.push_back(unit);
  }
  return tree;
}

const TWriter kWriters[] = {
    {"tree.ini",
     [](const fs::path& folder, int version) {
       SaveTree(folder / "tree.ini", Tree(version));
       return folder / "tree.ini";
     }},
    {"preference.ini",
     [](const fs::path& folder, int version) {
       TPreferences prefs = DefaultPreferences();
       prefs.KickMessage = version ? "second" : "first";
       SavePreferences(folder / "preference.ini", prefs);
       return folder / "preference.ini";
     }},
    {"window.ini",
     [](const fs::path& folder, int version) {
       TWindowLayout layout;
       layout.main.splitter_root = 120 + version;
       SaveWindowLayout(folder / "window.ini", layout);
       return folder / "window.ini";
     }},
    {"view.ini",
     [](const fs::path& folder, int version) {
       TViewSettings view;
       view.shadow_kind = version;
       view.SaveViewSettings(folder / "view.ini");
       return folder / "view.ini";
     }},
    {"view.ini formats",
     [](const fs::path& folder, int version) {
       // Rewrites only the Format section of view.ini, a second writer for the same file.
       SaveIniSection(folder / "view.ini", "Format", TFilePrivacy::Shared,
                      [&](TIniWriter& writer) {
                        writer.WriteSection("Format");
                        writer.WriteString("Privmsg", version ? "<%n> %m" : "%n: %m");
                      });
       return folder / "view.ini";
     }},
    {"theme",
     [](const fs::path& folder, int version) {
       TViewSettings view;
       view.shadow_kind = version;
       SaveTheme(TThemeFolders{folder, folder, folder, folder}, "mine", view);
       // The theme file's name is not known here, so the first entry whose name does not begin
       // with a dot is returned.
       for (const auto& entry : fs::directory_iterator(folder))
         if (entry.path().filename().string()[0] != '.') return entry.path();
       return fs::path();
     }},
    {"macro file",
     [](const fs::path& folder, int version) {
       TMacroFile macro{"auto", {}};
       for (int i = 0; i < 3 + version * 50; ++i) {
         TMacroItem item;
         item.command_pattern = "PRIVMSG";
         item.message_pattern = "hello" + std::to_string(i);
         item.action = "Notice";
         macro.items.push_back(item);
       }
       SaveMacroFile(folder, macro);
       // MacroFilePath's optional result is dereferenced without a check.
       return *MacroFilePath(folder, "auto");
     }},
    {"popupmenu.lcf",
     [](const fs::path& folder, int version) {
       TPopupMenu menu{DefaultPopupItems()};
       if (version) menu.items.resize(menu.items.size() / 2);
       SavePopupMenu(folder / "popupmenu.lcf", menu);
       return folder / "popupmenu.lcf";
     }},
    {"sts.ini",
     [](const fs::path& folder, int version) {
       // Loads first so each save starts from what is on disk; no save call follows Set, so the
       // recorded bytes depend on Set writing sts.ini itself.
       TStsPolicies policies;
       policies.Load(folder / "sts.ini");
       policies.Set("irc.example", 6697, 1000 + version, 1'000'000);
       return folder / "sts.ini";
     }},
};

// Counts the entries whose name contains .tmp-.
int TempFilesIn(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    count += entry.path().filename().string().find(".tmp-") != std::string::npos;
  return count;
}

// A child saves the two versions in turn without end until it is killed at
// a random moment; the file must then be one version or the other, whole.
class InterruptedSaveTest : public testing::TestWithParam<TWriter> {};

TEST_P(InterruptedSaveTest, AKillLeavesTheOldFileOrTheNewOneAndTheNextStartRemovesTheRest) {
  test::TTempDir dir;
  const TWriter& writer = GetParam();
  // Saves both versions once to record their exact bytes; note that index 0 holds version 1's
  // bytes and index 1 version 0's.
  const std::string versions[] = {test::ReadBytes(writer.save(dir.Path(), 1)),
                                  test::ReadBytes(writer.save(dir.Path(), 0))};
  ASSERT_NE(versions[0], versions[1]);
  // Leaves version 0 on disk before the first kill and gives the path to reread after each one.
  const fs::path file = writer.save(dir.Path(), 0);

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay(0, kLongestDelayUs);
  int torn = 0;
  for (int i = 0; i < kKills; ++i) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this loop or returns into the test framework; only SIGKILL ends it,
    // so no destructor or teardown runs in it.
    if (child == 0) {
      for (int version = 1;; version ^= 1) writer.save(dir.Path(), version);
    }
    // A random delay up to 4000 µs lets the kill land at any point of a save.
    usleep(static_cast<useconds_t>(delay(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::string now = test::ReadBytes(file);
    // A file equal to neither recorded version counts as torn.
    torn += now != versions[0] && now != versions[1];
  }
  EXPECT_EQ(torn, 0) << writer.name;
  // Saves were cut short, not only run between kills.
  EXPECT_GT(TempFilesIn(dir.Path()), 0) << writer.name;

  // The cleanup run at the next start must remove every leftover temporary.
  RemoveLeftoverTempFiles(dir.Path());
  EXPECT_EQ(TempFilesIn(dir.Path()), 0) << writer.name;
}

// Names each instance after its writer with every non-alphanumeric character turned into an
// underscore, as test names allow only such characters; for example "view.ini formats" becomes
// view_ini_formats.
INSTANTIATE_TEST_SUITE_P(EverySettingsFile, InterruptedSaveTest, testing::ValuesIn(kWriters),
                         [](const testing::TestParamInfo<TWriter>& info) {
                           std::string name;
                           for (char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace zeph
