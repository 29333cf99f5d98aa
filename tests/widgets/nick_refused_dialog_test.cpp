// The dialog that asks for another nick when the server refuses one.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>

#include "settings/preference_file.h"
#include "widgets/main_frame_fixture.h"

namespace zeph {
namespace {

QDialog* OpenDialogTitled(const QString& start) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible() &&
                                                         dialog->windowTitle().startsWith(start))
      return dialog;
  return nullptr;
}

// While away, a refused nick change asks; OK sends the new nick, leaves the
// away state as the box shows it, and the nick joins the saved list.
TEST_F(MainFrameTest, ARefusedNickIsAskedForAgainAndTheChosenOneRemembered) {
  Open([](TPreferences& prefs) {
    prefs.NickPolicy = 2;
    prefs.nick_list = {"older"};
  });
  LogIn();
  server_.Send(":irc.test 306 a :You have been marked as being away\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return Unit().IsAway(); }));
  Unit().SendNick("taken", true);
  server_.Send(":irc.test 433 a taken :Nickname is already in use\r\n");
  QDialog* dialog = nullptr;
  ASSERT_TRUE(loop_.RunUntil([&] { return (dialog = OpenDialogTitled(QString::fromUtf8("ニックネームの変更 - "))); }));
  EXPECT_TRUE(dialog->findChild<QCheckBox*>()->isChecked());
  // The refused nick is named, not the one still held.
  EXPECT_EQ(dialog->findChild<QLabel*>()->text(), QString::fromUtf8("taken は使えません"));
  dialog->findChild<QComboBox*>()->setEditText(QStringLiteral("fresh"));
  dialog->accept();
  ASSERT_TRUE(server_.WaitFor("NICK fresh\r\n"));
  EXPECT_EQ(server_.Received().find("AWAY"), std::string::npos);

  TPreferences saved;
  ASSERT_TRUE(LoadPreferences(folders_.config / "preference.ini", &saved));
  EXPECT_EQ(saved.nick_list, (std::vector<std::string>{"fresh", "older"}));
}

}  // namespace
}  // namespace zeph
