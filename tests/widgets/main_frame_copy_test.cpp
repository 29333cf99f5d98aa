// Copying from the logs as a user does: Ctrl+C in a log pane, 編集 →
// コピー and the popup's コピー; the popup's すべて選択; the macro switch's
// tick; and the log preferences reaching the open views at once.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QTest>

#include "display/widgets/log_view.h"
#include "macro/macros.h"
#include "platform/qt/qt_text.h"
#include "widgets/main_frame_fixture.h"

namespace zeph {
namespace {

class MainFrameCopyTest : public MainFrameTest {
 protected:
  TLogView& Log() { return *qobject_cast<TLogView*>(frame_->CurrentLogView()); }
  TLogView& Console() { return *frame_->findChild<TLogView*>(QStringLiteral("Console")); }

  // In #room, with a line from bob in its log.
  void Talked() {
    Open();
    frame_->show();
    LogIn();
    JoinRoom();
    server_.Send(":bob!b@h PRIVMSG #room :hello there\r\n");
    ASSERT_TRUE(loop_.RunUntil([&] { return Log().Store().Count() >= 2; }));
    QGuiApplication::clipboard()->clear();
  }
  // Chooses the item of the log view's own menu with this caption.
  void ChooseInMenu(TLogView& view, const QString& caption) {
    EXPECT_TRUE(ChooseInPopup(caption, [&] {
      QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint());
      QApplication::sendEvent(&view, &event);
    })) << caption.toStdString();
  }
  static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(MainFrameCopyTest, TheSelectionOfEveryLogPaneIsCopied) {
  Talked();
  for (TLogView* view : {&Log(), &Console()}) {
    view->SelectAll();
    const QString selected = ToQString(view->SelectedText());
    ASSERT_FALSE(selected.isEmpty());

    view->setFocus();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), selected) << "Ctrl+C";

    QGuiApplication::clipboard()->clear();
    view->SelectAll();
    Item("copy")->trigger();
    EXPECT_EQ(Clipboard(), selected) << "編集 → コピー";

    // The selection made with the mouse while the input line kept the focus.
    QGuiApplication::clipboard()->clear();
    view->SelectAll();
    frame_->InputLine()->setFocus();
    Item("copy")->trigger();
    EXPECT_EQ(Clipboard(), selected) << "編集 → コピー from the input line";
  }
}

TEST_F(MainFrameCopyTest, ThePopupsCopyAndSelectAllActOnTheirLog) {
  Talked();
  Log().SelectAll();
  const QString selected = ToQString(Log().SelectedText());
  ChooseInMenu(Log(), QString::fromUtf8("コピー(&C)\tCtrl+C"));
  EXPECT_EQ(Clipboard(), selected);

  Log().ClearSelection();
  ChooseInMenu(Log(), QString::fromUtf8("すべて選択(&A)"));
  EXPECT_EQ(ToQString(Log().SelectedText()), selected);
}

// A macro's "menu StopMacro" ticks the item: the user's first click then
// lets the macros run again.
TEST_F(MainFrameCopyTest, TheMacroSwitchShowsWhatAMacroDid) {
  Open();
  app_->Macros().Commands().RunCommand(Unit(), "StopMacro");
  frame_->UpdateActions();
  EXPECT_TRUE(Item("stopmacro")->isChecked());
  Item("stopmacro")->trigger();
  EXPECT_FALSE(World().macros_stopped);
  EXPECT_FALSE(Item("stopmacro")->isChecked());
}

TEST_F(MainFrameCopyTest, LogPreferencesReachTheOpenViewsAtOnce) {
  Talked();
  TPreferences& prefs = app_->Preferences();
  prefs.Indent = 21;
  prefs.LineLeading = 3;
  prefs.BottomMargin = 4;
  prefs.LogInstantCopy = !prefs.LogInstantCopy;
  prefs.EnableNickContextMenu = !prefs.EnableNickContextMenu;
  app_->PreferencesChanged();
  for (TLogView* view : {&Log(), &Console()}) {
    EXPECT_EQ(view->Indent(), 21);
    EXPECT_EQ(view->Leading(), 3);
    EXPECT_EQ(view->BottomMargin(), 4);
    EXPECT_EQ(view->InstantCopy(), prefs.LogInstantCopy);
    EXPECT_EQ(view->NickMenu(), prefs.EnableNickContextMenu);
  }
}

}  // namespace
}  // namespace zeph
