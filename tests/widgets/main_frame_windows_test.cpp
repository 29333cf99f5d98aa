// The main window and the program's other windows: they leave with the
// minimised main window and come back with it; the main window snaps to
// the screen's edges.
#include <QApplication>
#include <QColorDialog>
#include <QFontMetrics>
#include <QDialog>
#include <QMoveEvent>
#include <QScreen>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include "app/widgets/first_start_wizard.h"
#include "app/widgets/program_icon.h"
#include "app/widgets/text_prompt.h"
#include "dcc/widgets/dcc_window.h"
#include "widgets/main_frame_fixture.h"

namespace zeph {
namespace {

TEST_F(MainFrameTest, OtherWindowsHideWhileTheMainWindowIsMinimised) {
  for (bool hide_all : {true, false}) {
    Open([&](TPreferences& p) { p.HideAllWindowOnMinimize = hide_all; });
    frame_->show();
    QWidget other;
    other.show();
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();

    frame_->showMinimized();
    EXPECT_EQ(other.isVisible(), !hide_all);
    EXPECT_TRUE(modal.isVisible());  // hiding would end it as cancelled
    frame_->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.isVisible(); }, 1000));
    EXPECT_TRUE(modal.isVisible());
    modal.hide();
    frame_.reset();
    app_.reset();
  }
}

// A question names its channel in the caption, which must show whole;
// every window of the program carries its icon.
TEST_F(MainFrameTest, PromptsShowTheirWholeCaptionAndWindowsTheIcon) {
  Open();
  const QString title = QString::fromUtf8("#とても長い名前のチャンネル のトピック設定 - サーバ");
  std::unique_ptr<QInputDialog> prompt =
      MakeTextPrompt(frame_.get(), title, QString::fromUtf8("トピックを入力してください"), {});
  prompt->show();
  EXPECT_GT(prompt->width(), QFontMetrics(prompt->font()).horizontalAdvance(title));
  EXPECT_EQ(prompt->cancelButtonText(), QString::fromUtf8("キャンセル"));
  prompt->reject();

  // The desktop start gives the application the program's icon before the
  // wizard runs; no window may lose it.
  QApplication::setWindowIcon(ProgramIcon());
  EXPECT_FALSE(TFirstStartWizard(*app_).windowIcon().isNull());
  EXPECT_FALSE(TDccWindow(app_->Dcc().Manager(), app_->Preferences()).windowIcon().isNull());
}

// window.ini's sixteen custom colours reach every colour chooser and go
// back to the file with what the user made of them.
TEST_F(MainFrameTest, TheColourChoosersCustomColoursComeFromWindowIniAndGoBack) {
  Open();
  app_->WindowLayout().custom_colors[3] = 0x123456;  // red in the lowest byte
  frame_->ApplyLayout();
  EXPECT_EQ(QColorDialog::customColor(3), QColor(0x56, 0x34, 0x12));
  QColorDialog::setCustomColor(5, QColor(1, 2, 3));
  frame_->StoreLayout();
  EXPECT_EQ(app_->WindowLayout().custom_colors[5], 0x030201u);
  EXPECT_EQ(app_->WindowLayout().custom_colors[3], 0x123456u);
}

// The window system's move, as a drag by the caption ends in one; moves
// of the program's own stay where they were asked to go.
TEST_F(MainFrameTest, AMoveByTheUserSnapsToTheWorkAreasEdgesWhenAsked) {
  for (bool snap : {true, false}) {
    Open([&](TPreferences& p) { p.SnapWindow = snap; });
    frame_->show();
    QRect work = frame_->screen()->availableGeometry();
    QPoint near_left(work.left() + 10, work.top() + 100);
    frame_->move(near_left);
    EXPECT_EQ(frame_->frameGeometry().topLeft(), near_left);
    QMoveEvent moved(frame_->pos(), QPoint(200, 100));
    QSpontaneKeyEvent::setSpontaneous(&moved);
    qApp->notify(frame_.get(), &moved);  // sendEvent would take the mark off
    EXPECT_EQ(frame_->frameGeometry().topLeft(), snap ? QPoint(work.left(), work.top() + 100) : near_left) << snap;
    frame_.reset();
    app_.reset();
  }
}

}  // namespace
}  // namespace zeph
