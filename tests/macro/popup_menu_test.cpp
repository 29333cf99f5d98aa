/*
 * Tests the popup menu file and the menu built from it. ParsePopupMenu reads tab-separated lines
 * into items of level, caption, action, target and info, and PopupMenuText writes them back.
 * LoadPopupMenu adds command ids and gives the defaults when the file is missing, and
 * SavePopupMenu writes the file. BuildPopupMenu turns the flat list and its levels into nested
 * entries, checking Menu items against a TMacroCommands. IsPopupItemEnabled decides from a
 * TPopupState whether an item can be chosen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/settings_test_files.h"
#include "macro/popup_layout.h"
#include "macro/popup_menu.h"
#include "platform/sjis.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

// The commands known by name: only "nick".
class TNickOnly : public TMacroCommands {
 public:
  // The name is lowered before the compare, so "Nick" and "NICK" both count and every other name
  // is unknown, which lets the layout test see an unknown Menu command dropped.
  bool IsCommand(std::string_view name) const override { return AsciiLowerText(name) == "nick"; }
};

using test::ReadBytes;
using test::WindowsText;
using test::WriteBytes;

// A popupmenu.lcf as the Windows client writes it, with a submenu, a
// separator, shortcut hints and a negative level.
const char* const kWindowsPopupFile =
    "0\tニックネーム変更(&N)...\\tAlt+N\tMenu\t\tNick\n"
    "0\t-\t\t\t\n"
    "0\t定型文(&F)\t\t\t\n"
    "1\tこんにちは\tSend\t%a\tこんにちは、皆さん\n"
    "1\t選択範囲を発言\tSend\t%a\t「%s」\n"
    "-1\tURLを開く\tOpenURL\tUTF-8\thttp://example.jp/?q=%s\n";

TEST(PopupMenuTest, WindowsFileRoundTripsByteForByte) {
  std::string bytes = WindowsText(kWindowsPopupFile);
  std::vector<TPopupItem> items = ParsePopupMenu(bytes);
  ASSERT_EQ(items.size(), 6u);
  // The file keeps the shortcut hint as a backslash and a "t", two characters; only the built menu
  // turns it into a real tab.
  EXPECT_EQ(items[0].caption, Sjis("ニックネーム変更(&N)...\\tAlt+N"));
  EXPECT_EQ(items[0].action, "Menu");
  EXPECT_EQ(items[0].info, "Nick");
  EXPECT_EQ(items[3].level, 1);
  EXPECT_EQ(items[3].target, "%a");
  EXPECT_EQ(items[5].level, -1);
  // Writing the parsed items gives back the exact bytes, so line endings, empty fields and the
  // negative level all survive the round trip.
  EXPECT_EQ(PopupMenuText(items), bytes);

  test::TTempDir dir;
  std::filesystem::path file = dir.Path() / "config" / "popupmenu.lcf";
  std::filesystem::create_directory(dir.Path() / "config");
  WriteBytes(file, bytes);
  TPopupMenu menu = LoadPopupMenu(file);
  ASSERT_EQ(menu.items.size(), 6u);
  // Ids count up from 45056 by position, one per item of any kind, so the separator and the
  // submenu heading take ids too and the sixth item gets 45056 + 5.
  EXPECT_EQ(menu.items[0].command_id, 45056);
  EXPECT_EQ(menu.items[5].command_id, 45061);
  // Overwriting the file first means the final compare can only pass if SavePopupMenu replaced it.
  WriteBytes(file, "stale");
  ASSERT_TRUE(SavePopupMenu(file, menu));
  EXPECT_EQ(ReadBytes(file), bytes);
}

TEST(PopupMenuTest, ReadingSkipsCommentsAndFillsMissingFields) {
  // The comment and blank lines are skipped, "x" is not a number and gives level 0, missing fields
  // come out empty, the extra sixth field is dropped, and CRLF endings are accepted.
  std::vector<TPopupItem> items = ParsePopupMenu("# mine\r\n\r\nx\tA\n2\tB\tSend\n1\tC\tRaw\t\tPING x\tmore\n");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], (TPopupItem{0, "A", "", "", ""}));
  EXPECT_EQ(items[1], (TPopupItem{2, "B", "Send", "", ""}));
  EXPECT_EQ(items[2], (TPopupItem{1, "C", "Raw", "", "PING x"}));
  // A tab in a field becomes a space and CR and LF each become a space, so "a\r\nb" turns into "a
  // b" and no field can break the line format.
  EXPECT_EQ(PopupMenuText({TPopupItem{0, "tab\there", "Send", "a\r\nb", "c"}}), "0\ttab here\tSend\ta  b\tc\r\n");
}

TEST(PopupMenuTest, MissingFileGivesTheDefaultsAndSavingCreatesTheFolder) {
  test::TTempDir dir;
  std::filesystem::path file = dir.Path() / "config" / "popupmenu.lcf";
  TPopupMenu menu = LoadPopupMenu(file);
  // The folder does not exist yet, so the nine defaults come back.
  EXPECT_EQ(menu.items.size(), 9u);
  std::vector<TPopupItem> defaults = DefaultPopupItems();
  ASSERT_EQ(defaults.size(), 9u);
  EXPECT_EQ(defaults[0], (TPopupItem{0, Sjis("ニックネーム変更(&N)...\\tAlt+N"), "Menu", "", "Nick"}));
  EXPECT_EQ(defaults[2], (TPopupItem{0, "-", "", "", ""}));
  EXPECT_EQ(defaults[3], (TPopupItem{0, Sjis("選択範囲をトピックにする(&S)"), "Topic", "%a", "%s"}));
  EXPECT_EQ(defaults[4].caption, Sjis("選択範囲をGoogleで検索(&G)"));
  EXPECT_EQ(defaults[4].action, "OpenURL");
  EXPECT_EQ(defaults[4].target, "UTF-8");
  EXPECT_EQ(defaults[4].info, std::string(kWebSearchEndpoint) + "/search?hl=ja&lr=lang_ja&ie=utf-8&q=%s");
  EXPECT_EQ(defaults[8], (TPopupItem{0, Sjis("すべて選択(&A)"), "Menu", "", "SelectAll"}));
  for (size_t i = 0; i < menu.items.size(); ++i) {
    EXPECT_EQ(menu.items[i].command_id, kPopupCommandBase + static_cast<int>(i));
    // The defaults carry id 0, so the ids are zeroed before the whole lists are compared.
    menu.items[i].command_id = 0;
  }
  EXPECT_EQ(menu.items, defaults);

  ASSERT_TRUE(SavePopupMenu(file, menu));
#ifndef _WIN32  // there the folder inherits the access list of the user's own folder
  // Only the owner may read, write or enter the folder that SavePopupMenu creates.
  EXPECT_EQ(std::filesystem::status(file.parent_path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);  // the configuration folder holds passwords
#endif
  EXPECT_EQ(ParsePopupMenu(ReadBytes(file)), defaults);
  // Exactly one entry in the folder: saving leaves no second file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);

  WriteBytes(file, "");
  EXPECT_TRUE(LoadPopupMenu(file).items.empty());  // a file without items is the user's empty menu
}

// Loading moves an OpenURL item (action in any case) for the web-search host from ie=Shift_JIS to
// ie=utf-8 and sets an empty target to UTF-8. A target already chosen stays, and a URL without the
// parameter, another host or another action is left as written.
TEST(PopupMenuTest, OldWebSearchItemsMoveToUtf8) {
  // Only the host part is kept, so the cases can rebuild it under both http and https.
  std::string host(kWebSearchEndpoint.substr(kWebSearchEndpoint.find("://") + 3));
  std::string old_info = "http://" + host + "/search?hl=ja&ie=Shift_JIS&q=%s";
  std::string new_info = "http://" + host + "/search?hl=ja&ie=utf-8&q=%s";
  struct Case {
    TPopupItem item;
    std::string target;
    std::string info;
  };
  const Case cases[] = {
      {{0, "G", "OpenURL", "", old_info}, "UTF-8", new_info},
      {{0, "G", "openurl", "", "https://" + host + "/search?q=%s&ie=Shift_JIS"}, "UTF-8",
       "https://" + host + "/search?q=%s&ie=utf-8"},
      {{0, "G", "OpenURL", "SJIS", old_info}, "SJIS", new_info},  // a chosen target stays
      {{0, "G", "OpenURL", "", "http://" + host + "/search?q=%s"}, "", "http://" + host + "/search?q=%s"},
      {{0, "G", "OpenURL", "", "http://other.example/search?ie=Shift_JIS"}, "", "http://other.example/search?ie=Shift_JIS"},
      {{0, "G", "Send", "", old_info}, "", old_info},
  };
  test::TTempDir dir;
  for (const Case& c : cases) {
    // Each case goes through a file and LoadPopupMenu, which is where the move is checked.
    WriteBytes(dir.Path() / "popupmenu.lcf", PopupMenuText({c.item}));
    TPopupMenu menu = LoadPopupMenu(dir.Path() / "popupmenu.lcf");
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(menu.items[0].target, c.target) << c.item.info;
    EXPECT_EQ(menu.items[0].info, c.info) << c.item.info;
  }
}

std::vector<TPopupItem> Levels(std::initializer_list<int> levels) {
  std::vector<TPopupItem> items;
  // Captions are "item" plus the position in the list, so a shape names the items in order.
  for (int level : levels) items.push_back({level, "item" + std::to_string(items.size()), "Send", "%a", "x"});
  return items;
}

// The menu's shape as text: captions, submenus in brackets.
std::string Shape(const std::vector<TPopupEntry>& entries) {
  std::string shape;
  for (const TPopupEntry& entry : entries) {
    if (!shape.empty()) shape += ' ';
    // Example: an item with one child gives "item0[item1]", the children coming from the recursive
    // call.
    shape += entry.kind == TPopupEntry::TKind::Separator ? "-" : entry.caption;
    if (entry.kind == TPopupEntry::TKind::Submenu) shape += "[" + Shape(entry.children) + "]";
  }
  return shape;
}

TEST(PopupLayoutTest, LevelsMakeSubmenus) {
  struct Case {
    std::vector<TPopupItem> items;
    std::string shape;
  };
  // A level can only go one step below the item before it: in {0, 2, 1, 2} the first 2 nests one
  // deep, and an item is a submenu heading when the next one is deeper. A leading level 1 has no
  // parent and is treated as top level.
  const Case cases[] = {
      {Levels({0, 1, 1, 0}), "item0[item1 item2] item3"},
      {Levels({0, 5, -3}), "item0[item1] item2"},  // 5 counts as 2, -3 as 0
      {Levels({0, 2, 1, 2}), "item0[item1 item2[item3]]"},
      {Levels({0, 1, 0, 1}), "item0[item1] item2[item3]"},
      {Levels({1, 2, 0, 2}), "item0[item1] item2[item3]"},
      {Levels({1, 1}), "item0 item1"},
      {Levels({}), ""},
  };
  // The braces make a TPopupMenu from the items, which have no ids here.
  for (const Case& c : cases) EXPECT_EQ(Shape(BuildPopupMenu({c.items}, TNickOnly())), c.shape);
}

TEST(PopupLayoutTest, EntriesOfEachKind) {
  TPopupMenu menu{ParsePopupMenu(WindowsText(
      "0\tNick\\tAlt+N\tMenu\t\tNICK\n"
      "0\t-\t\t\t\n"
      "0\tGone\tmenu\t\tno-such-command\n"
      "0\tTopic\tTopic\t%a\t%s\n"))};
  // Parsing leaves the ids unset, so they are given here before the entries are built.
  AssignCommandIds(&menu);
  std::vector<TPopupEntry> entries = BuildPopupMenu(menu, TNickOnly());
  ASSERT_EQ(entries.size(), 3u);  // the unknown command is left out
  EXPECT_EQ(entries[0].kind, TPopupEntry::TKind::Command);
  EXPECT_EQ(entries[0].command, "NICK");
  // The command keeps the info's spelling, while the caption's backslash-t becomes a real tab.
  EXPECT_EQ(entries[0].caption, "Nick\tAlt+N");
  EXPECT_EQ(entries[1].kind, TPopupEntry::TKind::Separator);
  EXPECT_EQ(entries[2].kind, TPopupEntry::TKind::Item);
  // The entry points back to the item by its position in the menu, 3, whose id is 45056 + 3, after
  // the dropped item.
  EXPECT_EQ(entries[2].item, 3u);
  EXPECT_EQ(entries[2].command_id, 45059);
}

TEST(PopupLayoutTest, Enabling) {
  const TPopupItem web_search = DefaultPopupItems()[4];
  const TPopupItem nick_dialog = DefaultPopupItems()[0];
  const TPopupItem send{0, "hi", "SEND", "%a", "hello"};
  const TPopupItem literal{0, "pct", "Print", "", "100%%s"};
  const TPopupItem selected_target{0, "t", "Print", "%s", "x"};
  struct Case {
    TPopupItem item;
    TPopupState state;
    bool enabled;
  };
  // The three flags read, by the case notes, as a unit selected, text selected and logged in. A %s
  // in the target needs selected text, while "%%" is a literal percent and needs nothing.
  const Case cases[] = {
      {nick_dialog, {false, true, true}, false},  // no unit selected
      {nick_dialog, {true, false, false}, true},
      {web_search, {true, false, true}, false},  // no text selected
      {web_search, {true, true, false}, true},   // opening a page needs no server
      {selected_target, {true, false, true}, false},
      {literal, {true, false, false}, true},
      {send, {true, false, false}, false},  // not logged in
      {send, {true, false, true}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPopupItemEnabled(c.item, c.state), c.enabled) << c.item.caption;
}

}  // namespace
}  // namespace zeph
