/*
 * Exercises the macro engine through a host that records what it is asked to do. TRecordingHost
 * answers each query from its TFakeMacroFacts and turns every sent command line or printed output
 * into one string tagged "event: ", "menu: " or "print ", so a test compares a single list. The
 * fixture keeps two temporary folders: data_ for files that macro texts read, and macro_ for the
 * .lmf files a TMacroEngine is built over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/irc_message.h"
#include "macro/macro_actions.h"
#include "macro/macro_engine.h"
#include "macro_test_facts.h"
#include "support/settings_test_files.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

using Lines = std::vector<std::string>;

// A unit that writes down the command lines it is handed.
class TRecordingHost : public TMacroHost {
 public:
  // The query overrides forward here, so a test sets operators, away state or selected text on it
  // before running a macro.
  test::TFakeMacroFacts facts;
  // The macro file names the engine is told about; RemoveMacroFile erases from it, which shows
  // which bindings were dropped.
  Lines names;
  Lines lines;
  bool IsSelfUser(std::string_view n, std::string_view u, std::string_view h) const override {
    return facts.IsSelfUser(n, u, h);
  }
  bool IsGroupMember(int g, std::string_view n, std::string_view u, std::string_view h) const override {
    return facts.IsGroupMember(g, n, u, h);
  }
  bool IsOperator(std::string_view c, std::string_view n) const override { return facts.IsOperator(c, n); }
  bool IsAway() const override { return facts.IsAway(); }
  std::string ActiveChannelName() const override { return facts.ActiveChannelName(); }
  std::string SelectedText() const override { return facts.SelectedText(); }
  std::string LocalAddress() const override { return facts.LocalAddress(); }

  std::vector<std::string> MacroFileNames() const override { return names; }
  void RemoveMacroFile(const std::string& name) override { std::erase(names, name); }
  void PrintMacroOutput(const std::string& target, const std::string& text) override {
    // With an empty target this gives two spaces, as in "print  hit bob" below.
    lines.push_back("print " + target + " " + text);
  }
  void Execute(const std::string&, bool) override {}
  void OpenUrl(const std::string&, const std::string&) override {}
  void SendCommandLine(const std::string& text, bool from_menu) override {
    // The tag records from_menu: RunMacroItem passes its second argument here, and RunMenuItem
    // arrives as "menu: ".
    lines.push_back((from_menu ? "menu: " : "event: ") + text);
  }
  void QueueOp(const std::string&, const std::string&) override {}
  void PlaySoundFile(const std::string&) override {}
  void SelectChannel(const std::string&) override {}
  void SetChannelCondition(const std::string&, const std::string&) override {}
  void WindowCommand(const std::string&) override {}
  void MenuCommand(const std::string&) override {}
  void ShowBalloon(const std::string&, const std::string&) override {}
};

class MacroEngineTest : public testing::Test {
 protected:
  TMacroContext Context() { return TMacroContext{event_, host_, data_.Path()}; }

  test::TTempDir data_;
  test::TTempDir macro_;
  TRecordingHost host_;
  TMacroEvent event_;
};

// Raw text is split at CRLF and at a lone CR, one command each, while an action's info loses its
// line breaks and stays one command: "one\r\ntwo" becomes "onetwo".
TEST_F(MacroEngineTest, LineBreaksOfTheItemsOwnTextSplitOrJoinTheCommand) {
  TMacroItem raw{.action = "raw", .info = "PRIVMSG a :one\r\nPRIVMSG b :two\rPRIVMSG c :three"};
  TMacroItem action{.action = "action", .target = "#c", .info = "one\r\ntwo"};
  RunMacroItem(raw, false, Context(), host_);
  RunMacroItem(action, true, Context(), host_);
  EXPECT_EQ(host_.lines, (Lines{"event: PRIVMSG a :one", "event: PRIVMSG b :two", "event: PRIVMSG c :three",
                                "menu: ACTION #c :onetwo"}));
  // CRLF counts as one break and a final CR still ends a line, so four pieces come back, the last
  // one empty.
  EXPECT_EQ(SplitLines("a\r\n\nb\r"), (Lines{"a", "", "b", ""}));
}

TEST_F(MacroEngineTest, MenuItemsAndConfiguredTextsSeeOnlyOurNick) {
  TMacroEngine engine(host_, macro_.Path(), data_.Path());
  host_.facts.selected_text = "chosen words";
  // A menu run has no sender: %n becomes empty, %u our nick, %s the selected text and %a the
  // active channel, and the action word is sent as TOPIC.
  engine.RunMenuItem(TMacroItem{.action = "Topic", .target = "%a", .info = "%s by %u (%n)"}, {.my_nick = "me"});
  EXPECT_EQ(host_.lines, (Lines{"menu: TOPIC #active :chosen words by me ()"}));

  // Away and quit messages: substitutions only, their lines expanded.
  test::WriteBytes(data_.Path() / "away.txt", "back soon, %u\r\n");
  // Only the file's own text is substituted: the %u read from away.txt becomes "me" and its CRLF
  // is dropped, while the %u written before it stays as it is.
  EXPECT_EQ(engine.ExpandText("%u is $FILE(away.txt)", "me"), "%u is back soon, me");
}

TEST_F(MacroEngineTest, MissingAndUnreadableFilesLoseTheirBinding) {
  // Three bindings: a name with no file, a folder named like a file, and one readable file
  // matching any PRIVMSG from someone else.
  host_.names = {"missing", "locked", "ok"};
  test::WriteBytes(macro_.Path() / "ok.lmf", "0\t\t\t\tPRIVMSG\t\t\t0\t0\tprint\t\thit %n\t0\r\n");
  std::filesystem::create_directories(macro_.Path() / "locked.lmf");  // there, but no file that reads
  TMacroEngine engine(host_, macro_.Path(), data_.Path());
  TIrcMessage message;
  message.Parse(":bob!b@h PRIVMSG #c :x");
  // True because the ok item matched; by then the two unloadable names are gone from the host.
  EXPECT_TRUE(engine.OfferEvent(message, "me"));
  EXPECT_EQ(host_.names, (Lines{"ok"}));
  EXPECT_EQ(host_.lines, (Lines{"print  hit bob"}));

  message.Parse(":me!m@h PRIVMSG #c :x");  // our own: an empty user pattern leaves it alone
  EXPECT_FALSE(engine.OfferEvent(message, "me"));
}

}  // namespace
}  // namespace zeph

namespace zeph {
namespace {

// Each editor word must take a target exactly when it is one of these words or prefixes;
// lower-case "pushtoopqueue", outside the list, takes one too.
TEST(MacroActionWordsTest, EditorWordsAreKnownAndSayWhetherTheyUseATarget) {
  for (std::string_view word : EditorActionWords()) {
    bool expected = word == "Print" || word == "Send" || word == "Part" || word == "Mode" || word == "Topic" ||
                    word == "Kick" || word == "Invite" || word == "Action" || word.starts_with("CTCP") ||
                    word == "GiveOp" || word == "ShowBalloon" || word == "OpenURL" || word.starts_with("Dll") ||
                    word.starts_with("Add") || word == "ChannelCondition";
    EXPECT_EQ(ActionUsesTarget(word), expected) << word;
  }
  EXPECT_TRUE(ActionUsesTarget("pushtoopqueue"));
  EXPECT_FALSE(ActionUsesTarget("nosuchword"));
}

}  // namespace
}  // namespace zeph
