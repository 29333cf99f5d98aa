// The shipped help pages and how a topic finds its page.
#include "app/help_pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

// Resolved once, at static initialisation, from the build tree's share folder through HelpFolder,
// so every test below reads the same copied pages.
const fs::path kBuiltHelp = HelpFolder(fs::path(ZEPH_BINARY_DIR) / "share");

// Reads the whole file as bytes; a file that cannot be opened yields an empty string, which then
// fails the lang and charset checks instead of throwing.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds help/index.html, help/macro/index.html and a secret.html one level above the help folder,
// so each rejected topic below would otherwise reach a real file.
TEST(HelpPagesTest, ATopicFindsOnlyAPageInsideTheHelpFolder) {
  test::TTempDir dir;
  fs::path help = dir.Path() / "help";
  fs::create_directories(help / "macro");
  std::ofstream(help / "index.html") << "x";
  std::ofstream(help / "macro" / "index.html") << "x";
  std::ofstream(dir.Path() / "secret.html") << "x";

  EXPECT_EQ(FindHelpPage(help, "index.html"), help / "index.html");
  EXPECT_EQ(FindHelpPage(help, "macro/index.html"), help / "macro" / "index.html");
  const std::string absolute = (dir.Path() / "secret.html").string();
  // Each topic must give an empty path: empty, missing, a folder rather than a file, dot-dot
  // escapes (also after first going down into macro) and an absolute path to an existing file
  // outside.
  for (const std::string& topic :
       {std::string(), std::string("missing.html"), std::string("macro"), std::string("../secret.html"),
        std::string("macro/../../secret.html"), absolute}) {
    EXPECT_TRUE(FindHelpPage(help, topic).empty()) << topic;
  }
}

// Every topic the menus and F1 open is shipped, in the build tree where the
// program run from build/bin looks.
TEST(HelpPagesTest, EveryTopicIsShipped) {
  using namespace help_topic;
  for (const char* topic : {kIndex, kMainWindow, kShortcutKeys, kMacro, kDcc, kSettings, kSecure})
    EXPECT_FALSE(FindHelpPage(kBuiltHelp, topic).empty()) << topic;
}

// A page that links to a missing page or style sheet is a broken page.
TEST(HelpPagesTest, EveryLocalLinkOfEveryPageResolves) {
  // Captures href or src values with no quote, fragment or colon, so links with a scheme such as
  // http: or mailto: and bare in-page anchors are skipped; the optional fragment group makes
  // page.html#part check only page.html.
  const std::regex link(R"re((?:href|src)="([^"#:]+)(#[^"]*)?")re");
  int pages = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kBuiltHelp)) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    std::string html = ReadAll(entry.path());
    EXPECT_NE(html.find("<html lang=\"ja\">"), std::string::npos) << entry.path();
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos) << entry.path();
    for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it) {
      // Links resolve against the linking page's own folder, so ../style.css from macro/index.html
      // is looked for in the top help folder.
      fs::path target = (entry.path().parent_path() / (*it)[1].str()).lexically_normal();
      EXPECT_TRUE(fs::is_regular_file(target)) << entry.path() << " -> " << (*it)[1];
    }
  }
  // Keeps the loop from passing with no pages read; seven is the number of topics checked in
  // EveryTopicIsShipped.
  EXPECT_GE(pages, 7);
}

// Window class names map to topics with or without the zeph:: qualifier; an unknown class gets the
// empty topic.
TEST(HelpPagesTest, WindowsOpenTheirOwnSubject) {
  EXPECT_EQ(HelpTopicOfWindow("zeph::CMainFrame"), help_topic::kMainWindow);
  EXPECT_EQ(HelpTopicOfWindow("zeph::TDccWindow"), help_topic::kDcc);
  EXPECT_EQ(HelpTopicOfWindow("TServerTlsPage"), help_topic::kSecure);
  EXPECT_EQ(HelpTopicOfWindow("TMacroFileEditor"), help_topic::kMacro);
  EXPECT_EQ(HelpTopicOfWindow("QDialog"), "");
}

}  // namespace
}  // namespace zeph
