#include "platform/qt/qt_shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"

namespace zeph {
namespace {

// The window program's shell hands the arguments to the program as they
// are: no command interpreter reads ";" or "$(...)".
TEST(QtShellTest, ProgramsStartDetachedWithTheirArgumentsAsGiven) {
  test::TTempDir dir;
  TQtShell shell;
  ASSERT_TRUE(shell.StartProgram("touch", {"a b;touch c", "$(touch d)"}, dir.Path(), false));
  for (int i = 0; i < 200 && !std::filesystem::exists(dir.Path() / "$(touch d)"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "a b;touch c"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "$(touch d)"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "c"));
  EXPECT_FALSE(shell.StartProgram("/no/such/program", {}, dir.Path(), false));
}

// A search for what a user selected keeps characters a URL may not hold
// as they are: the desktop gets them escaped, never an invalid URL that
// silently opens nothing.
TEST(QtShellTest, UrlsWithCharactersOutsideTheStrictFormStillOpen) {
  for (const char* tail : {"\"", "|", "<", ">", "{", "}", "^", "\\", "%", "%zz", "%4z"}) {
    const std::string url = std::string("https://example.jp/search?q=a") + tail + "b";
    const QUrl desktop = DesktopUrl(url);
    EXPECT_TRUE(desktop.isValid()) << url;
    const QByteArray encoded = desktop.toEncoded();
    EXPECT_TRUE(encoded.startsWith("https://example.jp/search?q=a")) << encoded.constData();
    EXPECT_EQ(QUrl::fromPercentEncoding(encoded), QString::fromStdString(url)) << encoded.constData();
  }
  // Escapes already made stay as they are.
  EXPECT_EQ(DesktopUrl("https://example.jp/%E3%81%82?q=%25").toEncoded(), "https://example.jp/%E3%81%82?q=%25");
}

}  // namespace
}  // namespace zeph
