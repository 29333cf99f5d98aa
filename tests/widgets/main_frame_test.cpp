// The main window over a real application object: menu rules across the
// unit's states, prompts, deleting servers, the tray click rule, the window
// layout, the close request, and a whole first start against a real server.
#include "app/widgets/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QSpinBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QTreeView>
#include <fstream>
#include <memory>

#include "app/application.h"
#include "app/widgets/first_start_wizard.h"
#include "display/widgets/log_view.h"
#include "engine/channel.h"
#include "macro/macros.h"
#include "platform/poll_loop.h"
#include "platform/shell.h"
#include "platform/qt/qt_text.h"
#include "platform/sjis.h"
#include "protocol/protocol.h"
#include "settings/preference_file.h"
#include "settings/tree_file.h"
#include "support/irc_server.h"
#include "support/loopback_peer.h"
#include "support/prerequisite.h"
#include "support/temp_dir.h"
#include "widgets/main_frame_fixture.h"

namespace zeph {
namespace {

// Each search restarts one byte after the last match, so matches may overlap: "aa" occurs twice in
// "aaa".
size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A point over the first byte of `word` in the last line of the view that
// holds it; null when there is none in sight.
QPoint PointOnLastLine(TLogView& view, const std::string& word) {
  // Scans the log's lines from the end for the word. line then indexes the hit, because the
  // decrement comes before each lookup.
  size_t line = view.Store().Count();
  size_t at = std::string::npos;
  while (line > 0 && at == std::string::npos) at = view.Store().At(--line).text.find(word);
  // Probes the viewport every 2 pixels from the content top and returns the first point that
  // HitTest maps to that line and byte offset. It returns a null point when the word is not in the
  // store or its line is not in view.
  for (int y = TLogView::kContentTop; at != std::string::npos && y < view.viewport()->height(); y += 2)
    for (int x = 0; x < view.viewport()->width(); x += 2)
      if (TLogPos pos = view.HitTest({x, y}); pos.line == line && pos.offset == at) return {x, y};
  return {};
}

// Records each call as text and reports success, so no program or browser starts. For StartProgram
// only the first argument is kept.
class TRecordingShell : public TShell {
 public:
  std::vector<std::string> calls;
  bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path&, bool) override {
    calls.push_back("run " + program.string() + " " + (arguments.empty() ? "" : arguments.front()));
    return true;
  }
  bool OpenUrl(const std::string& url) override {
    calls.push_back("url " + url);
    return true;
  }
};

// A double click on a log's URL opens it the way the user chose, as
// openurl does; a "ttp://" of the log gains its "h".
TEST_F(MainFrameTest, LogUrlsOpenTheWayTheUserChose) {
  Open();
  TRecordingShell shell;
  app_->Macros().SetShell(&shell);
  frame_->resize(800, 600);
  frame_->show();
  World().Select(&Unit(), &Room());
  const std::string text = "see ttp://example.jp/a%zz now";
  Unit().PrintSystem(text, &Room());
  auto* view = qobject_cast<TLogView*>(frame_->CurrentLogView());
  ASSERT_NE(view, nullptr);
  const QPoint on_url = PointOnLastLine(*view, "example");
  ASSERT_FALSE(on_url.isNull());
  auto double_click = [&] {
    // Waiting longer than the double-click interval keeps the second double click from counting as
    // more clicks of the first.
    QTest::qWait(QApplication::doubleClickInterval() + 10);  // not a third click
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, on_url);
  };
  double_click();
  app_->Preferences().URLOpenMethod = 2;
  // With method 2 the chosen application runs. The expected call shows the quoted program name
  // keeping its space and the URL as the first argument.
  app_->Preferences().URLOpenApplication = "\"/opt/web browser\" --new";
  double_click();
  // The shell is detached before the local one goes out of scope.
  app_->Macros().SetShell(nullptr);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"url http://example.jp/a%zz",
                                                   "run /opt/web browser http://example.jp/a%zz"}));
}

// ViewBottomOnSelect: a log scrolled back shows its end again when its
// channel is selected; without it the log stays where the user left it.
TEST_F(MainFrameTest, SelectingAChannelShowsTheEndOfItsLogWhenAsked) {
  for (bool bottom : {false, true}) {
    // Each pass builds a new app and window with the setting, and resets both at the end, so the
    // passes share no state.
    Open([bottom](TPreferences& prefs) { prefs.ViewBottomOnSelect = bottom; });
    frame_->resize(800, 600);
    frame_->show();
    World().Select(&Unit(), &Room());
    for (int i = 0; i < 100; ++i) Unit().PrintSystem("line " + std::to_string(i), &Room());
    auto* view = qobject_cast<TLogView*>(frame_->CurrentLogView());
    ASSERT_NE(view, nullptr);
    view->ScrollToTop();
    ASSERT_FALSE(view->IsAtEnd());
    // Selecting the unit and then the channel again is what applies ViewBottomOnSelect.
    World().Select(&Unit(), nullptr);
    World().Select(&Unit(), &Room());
    view->Top();  // settles the layout
    EXPECT_EQ(view->IsAtEnd(), bottom);
    frame_.reset();
    app_.reset();
  }
}

// The nick menu belongs to the log it opens on: a talk's, and a channel's
// for a nick that has left it, offer what needs only the nick; the console
// mixes every unit's lines and has none.
TEST_F(MainFrameTest, TheNickMenuActsForTheLogItOpensOn) {
  Open();
  LogIn();
  JoinRoom();
  frame_->resize(800, 600);
  frame_->show();
  // Returns false when bob is not on screen in this view, or when the menu has no "ユーザ情報" item to
  // choose. The console case relies on the second.
  auto whois_from = [&](TLogView& view) {
    const QPoint on_nick = PointOnLastLine(view, "bob");
    if (on_nick.isNull()) return false;
    return ChooseInPopup(QString::fromUtf8("ユーザ情報(&W)..."), [&] {
      QContextMenuEvent click(QContextMenuEvent::Mouse, on_nick, view.viewport()->mapToGlobal(on_nick));
      QApplication::sendEvent(view.viewport(), &click);
    });
  };

  // Bob joins, speaks and parts, so bob is no longer a member of the channel.
  server_.Send(":bob!u@h JOIN :#room\r\n:bob!u@h PRIVMSG #room :hello all\r\n:bob!u@h PART #room\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return Room().Members().FindMember("bob") == nullptr && Room().Log().Count() > 2; }));
  auto* room = qobject_cast<TLogView*>(frame_->CurrentLogView());
  ASSERT_NE(room, nullptr);
  // A new line from bob after he left puts his nick on the last line, where PointOnLastLine looks.
  server_.Send(":bob!u@h PRIVMSG #room :back again\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return room->Store().At(room->Store().Count() - 1).text.find("back") != std::string::npos; }));
  server_.ClearReceived();
  EXPECT_TRUE(whois_from(*room)) << "bob has left the channel";
  EXPECT_TRUE(server_.WaitFor("WHOIS bob"));

  // A talk with bob. His private message lands in it, and the nick menu there must also offer
  // WHOIS.
  TChannel* talk = World().CreateTarget(Unit(), NewChannelConfig("bob", false), TTargetKind::Talk, true);
  World().Select(&Unit(), talk);
  server_.Send(":bob!u@h PRIVMSG a :private words\r\n");
  auto* talk_view = qobject_cast<TLogView*>(frame_->CurrentLogView());
  ASSERT_TRUE(loop_.RunUntil([&] { return !PointOnLastLine(*talk_view, "private").isNull(); }));
  server_.ClearReceived();
  EXPECT_TRUE(whois_from(*talk_view)) << "in a talk";
  EXPECT_TRUE(server_.WaitFor("WHOIS bob"));

  auto* console = frame_->findChild<TLogView*>("Console");
  ASSERT_NE(console, nullptr);
  server_.Send(":bob!u@h PRIVMSG #room :seen in the console\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return !PointOnLastLine(*console, "console").isNull(); }));
  // The console's nick is on screen, yet no menu item is found there.
  EXPECT_FALSE(whois_from(*console)) << "no nick menu in the console";
}

TEST_F(MainFrameTest, ServerItemsFollowTheUnitsState) {
  // Reconnect is on, so a lost connection later leaves a reconnection pending instead of just
  // disconnecting.
  Open([](TPreferences& p) {
    p.Reconnect = true;
    p.ReconnectTime = 30;
  });
  using I = std::vector<std::pair<bool, QString>>;
  auto q = [](const char* s) { return QString::fromUtf8(s); };
  // Items gives each item as an (enabled, text) pair, so one comparison checks both rules for each
  // state below.
  auto items = [&] { return Items({"connect", "connectcancel", "quit", "away", "deleteserver", "disconnect"}); };
  EXPECT_EQ(items(), (I{{true, q("接続(&C)")}, {false, q("切断(&D)")}, {false, q("メッセージを入力して切断(&Q)...")},
                        {false, q("離席状態を変更(&A)")}, {true, q("サーバを削除(&E)...")}, {false, q("強制切断(&F)")}}));
  Unit().Connect();
  ASSERT_TRUE(server_.WaitFor("USER "));
  EXPECT_EQ(items(), (I{{false, q("接続(&C)")}, {true, q("切断(&D)")}, {false, q("メッセージを入力して切断(&Q)...")},
                        {false, q("離席状態を変更(&A)")}, {false, q("サーバを削除(&E)...")}, {true, q("強制切断(&F)")}}));
  // The 001 welcome logs the unit in, which enables the quit-with-message and away items.
  server_.Send(":irc.test 001 a :Welcome\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return Unit().IsLoggedIn(); }));
  EXPECT_EQ(items(), (I{{false, q("接続(&C)")}, {true, q("切断(&D)")}, {true, q("メッセージを入力して切断(&Q)...")},
                        {true, q("離席状態を変更(&A)")}, {false, q("サーバを削除(&E)...")}, {true, q("強制切断(&F)")}}));
  // Away is ticked while away.
  server_.Send(":irc.test 306 a :You have been marked as being away\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return Unit().IsAway(); }));
  // UpdateActions is called by hand so the away tick reflects the state that reply 306 set.
  frame_->UpdateActions();
  EXPECT_TRUE(Item("away")->isChecked());

  // The server goes away: a reconnection is pending and the item cancels it.
  server_.CloseClient();
  ASSERT_TRUE(loop_.RunUntil([&] { return Unit().IsReconnectPending(); }));
  // While a reconnection waits, connect and delete are enabled again. The disconnect item turns
  // into cancelling the reconnection, under the same shortcut.
  EXPECT_EQ(items(), (I{{true, q("接続(&C)")}, {true, q("再接続をキャンセル(&D)")}, {false, q("メッセージを入力して切断(&Q)...")},
                        {false, q("離席状態を変更(&A)")}, {true, q("サーバを削除(&E)...")}, {true, q("強制切断(&F)")}}));
  EXPECT_EQ(Item("connectcancel")->shortcut(), QKeySequence("Alt+Shift+Q"));
  Item("connectcancel")->trigger();
  EXPECT_FALSE(Unit().IsReconnectPending());
  // Once cancelled, the item is back to plain disconnect and disabled.
  EXPECT_EQ(items()[1], (std::pair<bool, QString>{false, q("切断(&D)")}));
}

TEST_F(MainFrameTest, ThePartItemClosesTalksAndChatsUnderItsOtherTexts) {
  Open();
  LogIn();
  JoinRoom();
  EXPECT_EQ(Items({"part"})[0], (std::pair<bool, QString>{true, QString::fromUtf8("メッセージを入力して出る(&Q)...")}));
  TChannel* talk = World().CreateTarget(Unit(), NewChannelConfig("hanako", false), TTargetKind::Talk, true);
  ASSERT_NE(talk, nullptr);
  World().Select(&Unit(), talk);
  EXPECT_EQ(Items({"part", "join", "quickpart"}),
            (std::vector<std::pair<bool, QString>>{{true, QString::fromUtf8("トークをやめる(&P)")},
                                                   {false, QString::fromUtf8("入る(&J)")},
                                                   {false, QString::fromUtf8("出る(&P)")}}));
  Item("part")->trigger();
  EXPECT_EQ(Unit().FindChannel("hanako"), nullptr);
  TChannel* chat = Unit().OpenDccChat("jiro", "u", "h");
  World().Select(&Unit(), chat);
  EXPECT_EQ(Items({"part"})[0], (std::pair<bool, QString>{true, QString::fromUtf8("DCCチャットをやめる(&P)")}));
}

TEST_F(MainFrameTest, ACommandWhoseChannelWentAwayDuringThePromptDoesNothing) {
  Open();
  LogIn();
  JoinRoom();
  server_.ClearReceived();
  // while_asking_ runs while the topic prompt is open and closes the channel under it. Sync makes
  // sure the server has received all that was sent before the check that no TOPIC went out.
  while_asking_ = [&] { World().CloseTarget(Unit(), Room()); };
  Item("topic")->trigger();
  EXPECT_EQ(asked_, 1);
  ASSERT_TRUE(server_.Sync());
  EXPECT_EQ(server_.Received().find("TOPIC"), std::string::npos);
}

TEST_F(MainFrameTest, AConnectedServerIsNotDeletedAndADisconnectedOneIsAfterAsking) {
  Open();
  LogIn();
  // A connected unit is neither asked about nor deleted.
  Item("deleteserver")->trigger();
  EXPECT_EQ(asked_, 0);
  ASSERT_EQ(World().Units().size(), 1u);
  Item("disconnect")->trigger();
  ASSERT_FALSE(Unit().IsConnectionUp());
  // answer_ is the reply the prompt gets. A no keeps the unit, and a yes deletes it, writes
  // tree.ini without units and empties the server tree.
  answer_ = false;
  Item("deleteserver")->trigger();
  EXPECT_EQ(asked_, 1);
  ASSERT_EQ(World().Units().size(), 1u);
  answer_ = true;
  Item("deleteserver")->trigger();
  EXPECT_EQ(asked_, 2);
  EXPECT_TRUE(World().Units().empty());
  TWorldConfig tree;
  ASSERT_TRUE(LoadTree(folders_.config / "tree.ini", &tree));
  EXPECT_TRUE(tree.units.empty());
  EXPECT_EQ(frame_->ServerTree()->model()->rowCount(), 0);
}

TEST_F(MainFrameTest, DeletingAServerWithAPendingReconnectionCancelsIt) {
  Open([](TPreferences& p) { p.Reconnect = true; });
  LogIn();
  server_.CloseClient();
  ASSERT_TRUE(loop_.RunUntil([&] { return Unit().IsReconnectPending(); }));
  Item("deleteserver")->trigger();
  EXPECT_TRUE(World().Units().empty());
  // The loop's clock moves on two minutes. The server must still have accepted only the first
  // connection.
  loop_.Advance(120000);  // no reconnection comes from a deleted unit
  EXPECT_EQ(server_.Accepted(), 1);
}

TEST_F(MainFrameTest, ShortcutsReachTheirItemsEvenWithTheMenuBarHidden) {
  Open();
  frame_->show();
  QApplication::setActiveWindow(frame_.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
  // Keys are sent to the input line, so they must reach the items through the window. The second
  // F5 brings back the hidden menu bar.
  QTest::keyClick(frame_->InputLine(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(frame_->SearchPanel()->isVisible());
  QTest::keyClick(frame_->InputLine(), Qt::Key_F5);
  EXPECT_FALSE(frame_->menuBar()->isVisible());
  QTest::keyClick(frame_->InputLine(), Qt::Key_F5);
  EXPECT_TRUE(frame_->menuBar()->isVisible());
  // Alt+C connects: no toolbar button's mnemonic takes it.
  QTest::keyClick(frame_->InputLine(), Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(Unit().IsConnectionUp());
}

TEST_F(MainFrameTest, TrayClickRule) {
  // Restores happen only on a single trigger with RestoreTrayIconOnSingleClick on, or on a double
  // click with it off. The context click never restores.
  struct {
    bool single_click;
    QSystemTrayIcon::ActivationReason reason;
    bool restores;
  } cases[] = {
      {true, QSystemTrayIcon::Trigger, true},
      {true, QSystemTrayIcon::DoubleClick, false},
      {false, QSystemTrayIcon::Trigger, false},
      {false, QSystemTrayIcon::DoubleClick, true},
      {false, QSystemTrayIcon::Context, false},
  };
  Open();
  for (const auto& c : cases) {
    World().Preferences().RestoreTrayIconOnSingleClick = c.single_click;
    frame_->showMinimized();
    EXPECT_EQ(frame_->OnTrayActivated(c.reason), c.restores) << c.single_click << " " << c.reason;
    EXPECT_EQ(frame_->isMinimized(), !c.restores) << c.single_click << " " << c.reason;
  }
}

TEST_F(MainFrameTest, AnEmptyWindowFileGivesTheDefaultWindow) {
  folders_.CreateAll();
  // An empty window.ini gives the default 500 by 500 window at (100, 100), with the bars shown,
  // the search panel hidden and splitter sizes 120, 100 and 200.
  std::ofstream(folders_.config / "window.ini") << "";
  Open();
  frame_->show();
  EXPECT_EQ(frame_->geometry(), QRect(100, 100, 500, 500));
  EXPECT_TRUE(frame_->menuBar()->isVisible());
  EXPECT_TRUE(frame_->findChild<QToolBar*>(QStringLiteral("ToolBar"))->isVisible());
  EXPECT_FALSE(frame_->SearchPanel()->isVisible());
  // The tree side is on the right and 120 wide; the console 100 high.
  QSplitter* root = frame_->RootSplitter();
  EXPECT_EQ(root->sizes()[1], 120);
  EXPECT_EQ(frame_->LogSplitter()->sizes()[1], 100);
  EXPECT_EQ(frame_->InfoSplitter()->sizes()[1], 200);
}

TEST_F(MainFrameTest, InvertedPanesKeepTheirSizes) {
  Open([](TPreferences& p) {
    p.InvertLogAndList = true;
    p.InvertMemberAndTree = true;
  });
  frame_->show();
  // With both inversions the info splitter comes first in the root, and the server tree first in
  // the info splitter. The default sizes follow them to index 0.
  EXPECT_EQ(frame_->RootSplitter()->widget(0), frame_->InfoSplitter());
  EXPECT_EQ(frame_->InfoSplitter()->widget(0), frame_->ServerTree());
  EXPECT_EQ(frame_->RootSplitter()->sizes()[0], 120);
  EXPECT_EQ(frame_->InfoSplitter()->sizes()[0], 200);
}

TEST_F(MainFrameTest, MaximizedAtCloseKeepsTheRestoredPlacement) {
  Open();
  frame_->setGeometry(40, 50, 600, 450);
  frame_->show();
  // After maximizing, StoreLayout keeps the maximized flag and the geometry from before it, (40,
  // 50, 600, 450), not the maximized one.
  frame_->showMaximized();
  frame_->StoreLayout();
  const TWindowLayout::TMain& main = app_->WindowLayout().main;
  EXPECT_TRUE(main.maximized);
  EXPECT_EQ(main.rect, TWindowRect::At(40, 50, 600, 450));
  // Nothing moved: the splitters stay as they were read.
  EXPECT_EQ(main.splitter_root, 120);
  EXPECT_EQ(main.splitter_info, 200);
  EXPECT_EQ(main.splitter_log, 100);
}

TEST_F(MainFrameTest, ARepeatedCloseRequestAsksAndQuitsOnce) {
  Open();
  LogIn();
  bool closed = false;
  frame_->on_closed = [&] { closed = true; };
  frame_->show();
  // The first close asks once and sends QUIT. The program then waits for the server to close the
  // connection.
  frame_->close();
  EXPECT_EQ(asked_, 1);
  ASSERT_TRUE(server_.WaitFor("QUIT "));
  // Removing window.ini shows whether the second close stores the layout again. It must not, and
  // must not ask again.
  std::filesystem::remove(folders_.config / "window.ini");
  frame_->close();  // the user again, while the server has not closed yet
  loop_.Advance(100);
  EXPECT_EQ(asked_, 1);
  EXPECT_FALSE(std::filesystem::exists(folders_.config / "window.ini"));
  EXPECT_FALSE(closed);
  // Only when the server closes the connection does on_closed run, and QUIT was sent only once in
  // all.
  server_.CloseClient();
  ASSERT_TRUE(server_.Sync());
  loop_.Advance(100);
  EXPECT_TRUE(closed);
  EXPECT_EQ(Occurrences(server_.Received(), "QUIT "), 1u);
  EXPECT_FALSE(std::filesystem::exists(folders_.config / "window.ini"));
}

TEST_F(MainFrameTest, CancellingTheQuestionKeepsTheProgramRunning) {
  Open();
  // Saying no leaves the program running and writes no window.ini.
  answer_ = false;
  frame_->show();
  frame_->close();
  EXPECT_EQ(asked_, 1);
  EXPECT_FALSE(frame_->IsClosingDown());
  EXPECT_FALSE(std::filesystem::exists(folders_.config / "window.ini"));
}

// A first start as a user makes it: the wizard's beginner choice, the main
// window, the connection to a real server, the channel, and a line from
// someone else in the channel's log view.
TEST(FirstStartRoundTripTest, WizardToAMessageInTheLogView) {
  test::TIrcServer ircd;
  // Without a local IRC server to start, the test is skipped or fails with the server's error.
  if (!ircd.Start()) ZEPH_SKIP_OR_FAIL(ircd.Error());
  test::TTempDir home;
  TPollLoop loop;
  TAppFolders folders = TAppFolders::Setup(home.Path(), "taro", "");
  folders.CreateAll();
  TApplication app(loop, folders);
  app.LoadAllSettings();
  // A new set of folders for the user "taro" starts with Installed off, which the wizard turns on.
  ASSERT_FALSE(app.Preferences().Installed);
  app.CreateWorld();
  {
    CMainFrame frame(app);
    TFirstStartWizard wizard(app, &frame);
    wizard.show();
    wizard.next();  // the beginner's choice is the first
    wizard.NickBox()->setText(QStringLiteral("taro"));
    // A list entry fills the port box; a typed "host:port" takes its port.
    EXPECT_GE(wizard.PortBox()->value(), 6660);
    wizard.ServerBox()->setEditText(QStringLiteral("127.0.0.1:%1").arg(ircd.Port()));
    EXPECT_EQ(wizard.PortBox()->value(), ircd.Port());
    wizard.next();
    wizard.ChannelBox()->setPlainText(QStringLiteral("#room\n"));
    ApplyFirstStart(app, wizard, true);
    ASSERT_EQ(app.LoadedTree().units.size(), 1u);
    EXPECT_EQ(app.LoadedTree().units[0].hostname, "127.0.0.1");
    EXPECT_EQ(app.LoadedTree().units[0].port, ircd.Port());
    // The unit is named before Start, so FindUnit("Local") finds it afterwards.
    app.LoadedTree().units[0].name = "Local";
    frame.ApplyLayout();
    frame.show();
    app.Start({});

    TUnit* unit = app.World().FindUnit("Local");
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(loop.RunUntil([&] { return unit->FindChannel("#room") && unit->FindChannel("#room")->IsJoined(); },
                              10000));
    // Someone else on the server says something in the channel.
    TPreferences prefs;
    TMessageFormat formats;
    // A second world on the same poll loop acts as another user, hanako, in the same channel, with
    // its own preferences and formats.
    TWorld other(loop, prefs, formats);
    TProtocol handlers(other);
    other.SetProtocol(&handlers);
    other.Attach();
    TServerConfig hanako = ircd.UnitConfig("hanako");
    hanako.channels.push_back(NewChannelConfig("#room", true));
    TUnit* peer = other.AddUnit(hanako);
    peer->Connect();
    ASSERT_TRUE(loop.RunUntil([&] { return peer->FindChannel("#room") && peer->FindChannel("#room")->IsJoined(); },
                              10000));
    // The text is sent as SJIS, the same encoding the log lines are searched in.
    peer->SendMessage("#room", Sjis("こんにちは、世界"), TUnit::TMessageType::Privmsg);
    TChannel* room = unit->FindChannel("#room");
    auto shown = [&] {
      for (size_t i = 0; i < room->Log().Count(); ++i)
        if (room->Log().At(i).text.find(Sjis("こんにちは、世界")) != std::string::npos) return true;
      return false;
    };
    ASSERT_TRUE(loop.RunUntil(shown, 10000));
    app.World().Select(unit, room);
    auto* view = qobject_cast<TLogView*>(frame.CurrentLogView());
    ASSERT_NE(view, nullptr);
    // The view shows the channel's own log store, not a copy of it.
    EXPECT_EQ(&view->Store(), &room->Log());
    // Selecting all and reading the selection shows the line came through the view itself, not
    // only the log store.
    view->SelectAll();
    EXPECT_NE(view->SelectedText().find(Sjis("こんにちは、世界")), std::string::npos);
    EXPECT_TRUE(app.Preferences().Installed);
  }
  TPreferences saved;
  ASSERT_TRUE(LoadPreferences(folders.config / "preference.ini", &saved));
  // Installed was written to preference.ini on disk as well.
  EXPECT_TRUE(saved.Installed);
}

}  // namespace
}  // namespace zeph
