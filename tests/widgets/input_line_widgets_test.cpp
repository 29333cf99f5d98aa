// The input box, the search panel and the paste confirmation, driven by
// keys as the user types them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/widgets/input_box.h"
#include "app/widgets/key_table.h"
#include "app/widgets/paste_confirm_dialog.h"
#include "app/widgets/search_panel.h"
#include "app/command.h"
#include "engine/channel.h"
#include "support/session_fixture.h"

namespace zeph {
namespace {

// The box's own keys, and the registry's commands for the keys that move
// about the tree.
TEST(KeyTableTest, KeysMapToTheirCommands) {
  // One row per key: the key code, its modifiers, the expected action, and the expected command
  // name, which is empty when the action is not Command.
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    TKeyAction action;
    std::string_view command;
  } cases[] = {
      {Qt::Key_Return, Qt::NoModifier, TKeyAction::Submit, ""},
      {Qt::Key_Enter, Qt::KeypadModifier, TKeyAction::Submit, ""},
      {Qt::Key_M, Qt::ControlModifier, TKeyAction::Submit, ""},
      {Qt::Key_Tab, Qt::NoModifier, TKeyAction::FocusForward, ""},
      {Qt::Key_Backtab, Qt::ShiftModifier, TKeyAction::FocusBackward, ""},
      {Qt::Key_Up, Qt::ShiftModifier, TKeyAction::LogRowUp, ""},
      {Qt::Key_End, Qt::ControlModifier, TKeyAction::LogEnd, ""},
      {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, TKeyAction::ConsoleTop, ""},
      {Qt::Key_Tab, Qt::ControlModifier, TKeyAction::Command, "nextactive"},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, TKeyAction::Command, "previousactive"},
      {Qt::Key_BracketRight, Qt::ControlModifier, TKeyAction::Command, "nextloggedinunit"},
      {Qt::Key_Left, Qt::AltModifier, TKeyAction::Command, "previousunit"},
      {Qt::Key_BracketLeft, Qt::AltModifier, TKeyAction::Command, "previousactive"},
      {Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, TKeyAction::Command, "previousunread"},
      {Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier, TKeyAction::Command, "select3"},
      {Qt::Key_2, Qt::ControlModifier | Qt::AltModifier, TKeyAction::Command, "select12"},
      {Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier, TKeyAction::Command, "moveup"},
      {Qt::Key_Slash, Qt::ControlModifier, TKeyAction::ToggleExpand, ""},
      {Qt::Key_X, Qt::ControlModifier, TKeyAction::None, ""},
      {Qt::Key_A, Qt::NoModifier, TKeyAction::None, ""},
  };
  // Each row goes through InputKeyCommand; on a mismatch the key and modifiers are printed in hex.
  for (const Case& c : cases) {
    const TKeyCommand command = InputKeyCommand(c.key, c.modifiers);
    EXPECT_EQ(command.action, c.action) << std::hex << c.key << " " << c.modifiers.toInt();
    // A null command compares as an empty view, so every row with "" expects no command at all.
    EXPECT_EQ(command.command ? command.command->name : std::string_view(), c.command) << std::hex << c.key;
  }
}

TEST(InputBoxTest, HistoryFollowsUpAndDownAndARefusedLineStays) {
  TInputBox box;
  std::vector<std::tuple<QString, bool, bool>> sent;
  bool accept = true;
  // The callback returns accept; while it returns false, the box keeps the line.
  box.submit = [&](const QString& text, bool notice, bool action) {
    sent.emplace_back(text, notice, action);
    return accept;
  };
  QTest::keyClicks(&box, "one");
  QTest::keyClick(&box, Qt::Key_Return);
  QTest::keyClicks(&box, "two");
  // Ctrl+Return sends as a notice, so the second field of the record is true.
  QTest::keyClick(&box, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClicks(&box, "three");
  // Ctrl+M submits like Return, as the key table says.
  QTest::keyClick(&box, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(sent, (std::vector<std::tuple<QString, bool, bool>>{
                      {"one", false, false}, {"two", true, false}, {"three", false, false}}));
  // Each accepted line clears the box.
  EXPECT_TRUE(box.text().isEmpty());

  QTest::keyClicks(&box, "half");
  // Up replaces the unsent "half" with the newest entry and puts the cursor at its end: 5 is the
  // length of "three".
  QTest::keyClick(&box, Qt::Key_Up);
  EXPECT_EQ(box.text(), "three");
  EXPECT_EQ(box.cursorPosition(), 5);
  QTest::keyClick(&box, Qt::Key_Up);
  // Up to "two", then Down back to "three" and Down once more to the draft "half", which history
  // kept.
  QTest::keyClick(&box, Qt::Key_Down);
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(box.text(), "half");

  accept = false;
  // Ctrl+Shift+Return sends as an action, but the refusal leaves "half" in the box.
  QTest::keyClick(&box, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(std::get<2>(sent.back()), true);  // an action
  EXPECT_EQ(box.text(), "half");
}

TEST(InputBoxTest, TableKeysGoToTheOwnerAndAStrayKeyLandsAtTheEnd) {
  TInputBox box;
  std::vector<TKeyAction> commands;
  // The comma expression records the action and then returns true, so the box treats the key as
  // handled.
  box.command = [&](const TKeyCommand& command) { return commands.push_back(command.action), true; };
  QTest::keyClick(&box, Qt::Key_Tab);
  // Alt+Down reaches the owner as a Command rather than moving through history.
  QTest::keyClick(&box, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(commands, (std::vector<TKeyAction>{TKeyAction::FocusForward, TKeyAction::Command}));

  box.setText("ab");
  box.setCursorPosition(0);
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
  // The cursor is at 0, yet the stray letter lands at the end: "ab" becomes "abc".
  box.TakeStrayKey(&letter);
  EXPECT_EQ(box.text(), "abc");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  // A stray Return adds nothing to the text.
  box.TakeStrayKey(&enter);
  EXPECT_EQ(box.text(), "abc");
}

TEST(SearchPanelTest, WordsAndKeys) {
  TSearchPanel panel;
  std::vector<std::string> words;
  std::vector<bool> finds;
  int closes = 0;
  panel.words_changed = [&](const std::vector<std::string>& w) { words = w; };
  panel.find = [&](bool downward) { finds.push_back(downward); };
  panel.close_requested = [&] { ++closes; };
  // The two spaces split the text into two words, with no empty word between them.
  QTest::keyClicks(&panel.SearchBox(), "foo  bar");
  EXPECT_EQ(words, (std::vector<std::string>{"foo", "bar"}));
  QTest::keyClick(&panel.SearchBox(), Qt::Key_Return);
  QTest::keyClick(&panel.SearchBox(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClick(&panel.SearchBox(), Qt::Key_Down);
  QTest::keyClick(&panel.SearchBox(), Qt::Key_Up);
  // Return and Down search downward; Shift+Return and Up search upward.
  EXPECT_EQ(finds, (std::vector<bool>{true, false, true, false}));
  QTest::keyClick(&panel.SearchBox(), Qt::Key_Escape);
  EXPECT_EQ(closes, 1);
}

class PasteConfirmTest : public test::SessionTest {
 protected:
  // Logs in and joins #c. Sent() empties the record of outgoing lines, so each test sees only what
  // it sends itself.
  void SetUp() override {
    LogIn();
    Receive(":me!u@h JOIN :#c");
    Sent();
    channel_ = unit_->FindChannel("#c");
  }
  TChannel* channel_ = nullptr;
};

TEST_F(PasteConfirmTest, CleansQuotesSendsAndKeepsTheChoices) {
  prefs_.ReferenceMark = ">";
  prefs_.SendMultiLineByNotice = false;
  // The text has CRLF and LF line ends, a line holding only a space, and a line of two raw bytes;
  // the expectation below shows that only "one" and "two" remain, joined by LF.
  TPasteConfirmDialog dialog(*world_, prefs_, {unit_->Id(), channel_->Id()}, "one\r\n \r\n\x81\x40\r\ntwo\n");
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("貼り付け確認"));
  dialog.RemoveBlankLines();
  EXPECT_EQ(dialog.TextBox().toPlainText(), "one\ntwo\n");
  dialog.MarkBox().setText("| ");
  // Each remaining line gets the text of the mark box in front of it.
  dialog.AddQuoteMark();
  EXPECT_EQ(dialog.TextBox().toPlainText(), "| one\n| two\n");
  int saves = 0;
  dialog.preferences_changed = [&] { ++saves; };
  dialog.Send();
  Settle();
  // SendMultiLineByNotice is false, so each line goes as its own PRIVMSG.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"PRIVMSG #c :| one", "PRIVMSG #c :| two"}));
  // Sending stores the mark in the preferences and calls preferences_changed exactly once.
  EXPECT_EQ(prefs_.ReferenceMark, "| ");
  EXPECT_EQ(saves, 1);
}

TEST_F(PasteConfirmTest, NothingGoesToATargetThatClosedOrFromAnEmptyBox) {
  TPasteConfirmDialog dialog(*world_, prefs_, {unit_->Id(), channel_->Id()}, "a\nb");
  // The channel closes after the dialog was made; the next Sent() clears the lines that the close
  // produced.
  world_->CloseTarget(*unit_, *channel_);
  Sent();
  dialog.Send();
  Settle();
  EXPECT_TRUE(Sent().empty());

  // Target id 0 and empty text, with a new mark typed, check that nothing is stored from an empty
  // send.
  TPasteConfirmDialog empty(*world_, prefs_, {unit_->Id(), 0}, "");
  empty.MarkBox().setText("#");
  empty.Send();
  EXPECT_EQ(prefs_.ReferenceMark, ">");  // an empty send keeps nothing
}

}  // namespace
}  // namespace zeph
