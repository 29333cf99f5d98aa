// The main window from the keyboard: the focus cycle, stray keys, the
// search highlight of every log, pastes, and the windows of the commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "display/widgets/color_effect_dialog.h"
#include "display/widgets/history_window.h"
#include "display/widgets/log_file_search_window.h"
#include "display/widgets/log_view.h"
#include "engine/widgets/member_detail_model.h"
#include "engine/widgets/member_info_window.h"
#include "engine/widgets/protocol_log_window.h"
#include "platform/sjis.h"
#include "protocol/widgets/channel_list_window.h"
#include "protocol/widgets/whois_dialog.h"
#include "settings/window_layout.h"
#include "widgets/main_frame_fixture.h"

namespace zeph {
namespace {

class MainFrameKeyboardTest : public MainFrameTest {
 protected:
  void Show() {
    frame_->resize(800, 600);
    frame_->show();
    QApplication::setActiveWindow(frame_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
  }
  QWidget* Focus() const { return QApplication::focusWidget(); }
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focus(), static_cast<Qt::Key>(key), modifiers);
  }
  QWidget* CurrentLog() { return frame_->CurrentLogView(); }
  QWidget* Console() { return frame_->findChild<QWidget*>("Console"); }
};

TEST_F(MainFrameKeyboardTest, TabVisitsEveryPaneAndTheSearchBoxWhenShown) {
  Open();
  LogIn();
  JoinRoom();
  Show();
  frame_->InputLine()->setFocus();
  QWidget* input = frame_->InputLine();
  QWidget* tree = frame_->ServerTree();
  std::vector<QWidget*> forward;
  for (int i = 0; i < 5; ++i) {
    Press(Qt::Key_Tab);
    forward.push_back(Focus());
  }
  ASSERT_EQ(forward.size(), 5u);
  EXPECT_EQ(forward[0], Console());
  EXPECT_TRUE(qobject_cast<QAbstractItemView*>(forward[1]) != nullptr);  // the member list
  EXPECT_EQ(forward[2], tree);
  EXPECT_EQ(forward[3], CurrentLog());
  EXPECT_EQ(forward[4], input);

  Press(Qt::Key_F, Qt::ControlModifier);  // the search panel
  QWidget* search = &frame_->SearchPanel()->SearchBox();
  EXPECT_EQ(Focus(), search);
  frame_->InputLine()->setFocus();
  std::vector<QWidget*> backward;
  for (int i = 0; i < 6; ++i) {
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    backward.push_back(Focus());
  }
  EXPECT_EQ(backward, (std::vector<QWidget*>{CurrentLog(), search, tree, forward[1], Console(), input}));
}

// The window stays off screen (as when it waits in the tray): the panel
// counts as shown all the same.
TEST_F(MainFrameKeyboardTest, HidingTheSearchPanelEndsTheHighlightOfEveryLog) {
  Open();
  Unit().PrintSystem("needle in the server log");
  Unit().PrintSystem("needle in the room", &Room());
  World().Select(&Unit(), &Room());
  auto* room = qobject_cast<TLogView*>(CurrentLog());
  Item("find")->trigger();
  frame_->SearchPanel()->SearchBox().setText("needle");
  World().Select(&Unit(), nullptr);  // the words follow to the server log
  auto* server = qobject_cast<TLogView*>(CurrentLog());
  ASSERT_TRUE(room && server && room != server);
  EXPECT_TRUE(room->FindHighlight(true, true));
  EXPECT_TRUE(server->FindHighlight(true, true));

  Item("find")->trigger();
  EXPECT_FALSE(frame_->SearchPanel()->IsShown());
  EXPECT_FALSE(room->FindHighlight(true, true)) << "not the current log, ended all the same";
  EXPECT_FALSE(server->FindHighlight(true, true));
  // Shown again, the words come back to the current log only.
  Item("find")->trigger();
  EXPECT_TRUE(server->FindHighlight(true, true));
  EXPECT_FALSE(room->FindHighlight(true, true));
}

// The panel's kana box is window.ini's, and its count follows the
// current log.
TEST_F(MainFrameKeyboardTest, TheSearchPanelFoldsKanaWhenAskedAndCountsTheMatches) {
  Open();
  Unit().PrintSystem(Sjis("テスト中 ﾃｽﾄ"));
  Unit().PrintSystem(Sjis("てすと"), &Room());
  Item("find")->trigger();
  TSearchPanel& panel = *frame_->SearchPanel();
  ASSERT_FALSE(panel.KanaBox().isChecked());
  panel.SearchBox().setText(QStringLiteral("てすと"));
  QTRY_COMPARE(panel.CountText(), QStringLiteral("0 件"));
  panel.KanaBox().setChecked(true);
  QTRY_COMPARE(panel.CountText(), QStringLiteral("2 件"));
  EXPECT_TRUE(app_->WindowLayout().find_kana);
  World().Select(&Unit(), &Room());
  QTRY_COMPARE(panel.CountText(), QStringLiteral("1 件"));
  panel.SearchBox().clear();
  EXPECT_EQ(panel.CountText(), QString());
}

// Ctrl+Shift+F opens the log file search once, with the find options.
TEST_F(MainFrameKeyboardTest, TheLogFileSearchOpensFromTheMainMenu) {
  Open();
  app_->WindowLayout().find_kana = true;
  EXPECT_EQ(Item("searchlogs")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
  Item("searchlogs")->trigger();
  Item("searchlogs")->trigger();
  const auto windows = frame_->findChildren<TLogFileSearchWindow*>();
  ASSERT_EQ(windows.size(), 1);
  EXPECT_EQ(windows.front()->windowTitle(), QStringLiteral("ログファイルを検索"));
  EXPECT_TRUE(windows.front()->KanaBox()->isChecked());
  windows.front()->CaseBox()->setChecked(true);
  EXPECT_TRUE(app_->WindowLayout().find_case);
}

TEST_F(MainFrameKeyboardTest, ALetterTypedInTheTreeLandsAtTheEndOfTheInputLine) {
  Open();
  Show();
  frame_->InputLine()->setText("ab");
  frame_->InputLine()->setCursorPosition(0);
  frame_->ServerTree()->setFocus();
  QTest::keyClicks(frame_->ServerTree(), "c");
  EXPECT_EQ(Focus(), frame_->InputLine());
  EXPECT_EQ(frame_->InputLine()->text(), "abc");
}

// The effect keys put their tags where the caret is, also the ones the line
// edit would take for itself (Ctrl+U); Alt+K asks for the colours first.
TEST_F(MainFrameKeyboardTest, EffectKeysInsertTheirTagsIntoTheInputLine) {
  Open();
  Show();
  QLineEdit* input = frame_->InputLine();
  input->setFocus();
  QTest::keyClicks(input, "ab");
  for (Qt::Key key : {Qt::Key_B, Qt::Key_U, Qt::Key_R, Qt::Key_O}) Press(key, Qt::ControlModifier);
  EXPECT_EQ(input->text(), "ab<bold><underline><reverse><stop>");

  input->clear();
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TColorEffectDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->ForeList().setCurrentIndex(13);  // 青
    dialog->accept();
  });
  Press(Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(input->text(), "<color blue>");
}

// Shift+F10 is the log's own menu key, not typing for the input line.
TEST_F(MainFrameKeyboardTest, ShiftF10OpensTheMenuOfTheFocusedLog) {
  Open();
  Show();
  CurrentLog()->setFocus();
  bool menu_shown = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* menu = QApplication::activePopupWidget()) {
      menu_shown = true;
      menu->close();
    }
  });
  Press(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_TRUE(menu_shown);
  EXPECT_NE(Focus(), frame_->InputLine());
}

TEST_F(MainFrameKeyboardTest, APasteOfOneLineGoesStraightToTheInputLine) {
  Open();
  LogIn();
  JoinRoom();
  Show();
  QGuiApplication::clipboard()->setText("abc\n");
  frame_->Action("paste")->trigger();
  EXPECT_EQ(frame_->InputLine()->text(), "abc");
  EXPECT_EQ(frame_->findChild<QDialog*>("Zephlora2PasteConfirm"), nullptr);

  // Several lines: the confirmation at the size window.ini keeps, which
  // takes the size the user leaves it at.
  app_->WindowLayout().paste = TWindowRect::At(0, 0, 520, 260);
  QGuiApplication::clipboard()->setText("one\ntwo\n");
  frame_->Action("paste")->trigger();
  auto* dialog = frame_->findChild<QDialog*>("Zephlora2PasteConfirm");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("貼り付け確認"));
  EXPECT_EQ(dialog->size(), QSize(520, 260));
  EXPECT_TRUE(frame_->geometry().contains(dialog->geometry().center())) << "over the main window";
  dialog->resize(600, 330);
  dialog->reject();
  EXPECT_EQ(app_->WindowLayout().paste.Width(), 600);
  EXPECT_EQ(app_->WindowLayout().paste.Height(), 330);
}

// The input line takes Ctrl+V, Shift+Insert and its own menu before the
// window could: each of them must still confirm several lines first.
TEST_F(MainFrameKeyboardTest, EveryWayOfPastingIntoTheInputLineConfirmsSeveralLines) {
  Open();
  LogIn();
  JoinRoom();
  Show();
  QLineEdit* input = frame_->InputLine();
  QGuiApplication::clipboard()->setText("one\ntwo\n");
  auto confirmation = [&] { return frame_->findChild<QDialog*>("Zephlora2PasteConfirm"); };
  auto close_confirmation = [&] {
    QDialog* dialog = confirmation();
    if (dialog) dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return dialog != nullptr;
  };
  input->setFocus();
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(close_confirmation()) << "Ctrl+V";
  Press(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_TRUE(close_confirmation()) << "Shift+Insert";
  QContextMenuEvent menu_event(QContextMenuEvent::Keyboard, QPoint(5, 5), input->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(input, &menu_event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  auto item = std::find_if(items.begin(), items.end(), [](QAction* action) { return IsPasteItem(*action); });
  ASSERT_NE(item, items.end());
  (*item)->trigger();
  menu->close();
  EXPECT_TRUE(close_confirmation()) << "the input line's menu";
  EXPECT_TRUE(input->text().isEmpty());

  // Where no confirmation can take them (the server log), the lines share
  // the one line: no line end is sent inside a message.
  World().Select(&Unit(), nullptr);
  input->setFocus();
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_FALSE(close_confirmation());
  EXPECT_EQ(input->text(), "one two");
}

TEST_F(MainFrameKeyboardTest, EnterSendsAndUpBringsTheLineBack) {
  Open();
  LogIn();
  JoinRoom();
  Show();
  server_.ClearReceived();
  frame_->InputLine()->setFocus();
  QTest::keyClicks(frame_->InputLine(), "hello");
  Press(Qt::Key_Return);
  ASSERT_TRUE(server_.WaitFor("PRIVMSG #room :hello"));
  EXPECT_TRUE(frame_->InputLine()->text().isEmpty());
  Press(Qt::Key_Up);
  EXPECT_EQ(frame_->InputLine()->text(), "hello");
}

TEST_F(MainFrameKeyboardTest, CommandsOpenTheirWindows) {
  Open();
  LogIn();
  JoinRoom();
  frame_->Action("member")->trigger();
  TMemberInfoWindow* members = frame_->MemberWindows().Find(Room().Id());
  ASSERT_NE(members, nullptr);
  EXPECT_TRUE(members->isVisible());
  frame_->Action("protocol")->trigger();
  TProtocolLogWindow* protocol = frame_->ProtocolLogs().Find(Unit());
  ASSERT_NE(protocol, nullptr);
  server_.Send(":irc.test NOTICE a :seen\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return protocol->toPlainText().contains("seen"); }));

  // The channel goes: its member window goes with it.
  World().CloseTarget(Unit(), Room());
  EXPECT_EQ(members->Model().rowCount(), 0);
}

TEST_F(MainFrameKeyboardTest, ClosingTheProgramClosesEveryWindowAndKeepsTheirPlaces) {
  Open();
  LogIn();
  JoinRoom();
  Show();
  Item("member")->trigger();
  Item("protocol")->trigger();
  Item("list")->trigger();
  Item("keywordhistory")->trigger();
  server_.Send(":irc.test 311 a bob u h.example * :Bob\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return frame_->findChild<TWhoisDialog*>() != nullptr; }));
  frame_->MemberWindows().Find(Room().Id())->resize(610, 310);
  frame_->ProtocolLogs().Find(Unit())->resize(520, 330);
  frame_->findChild<TChannelListWindow*>()->resize(530, 340);
  frame_->findChild<THistoryWindow*>()->resize(430, 250);

  bool closed = false;
  frame_->on_closed = [&] { closed = true; };
  frame_->close();
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
  const TWindowLayout written = LoadWindowLayout(folders_.config / "window.ini");
  EXPECT_EQ(written.who.rect.Width(), 610);
  EXPECT_EQ(written.protocol_log.rect.Height(), 330);
  EXPECT_EQ(written.list.rect.Width(), 530);
  EXPECT_EQ(written.keyword_history.Width(), 430);
  // The server lets go; the units end with no window left to reach them.
  ASSERT_TRUE(server_.WaitFor("QUIT "));
  server_.CloseClient();
  ASSERT_TRUE(server_.Sync());
  loop_.Advance(100);
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace zeph
