// The windows of the reply models: the WHOIS dialog, the channel list and
// a mask list, driven by server replies.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTreeView>

#include "platform/qt/qt_text.h"
#include "protocol/numeric_test_fixture.h"
#include "protocol/widgets/channel_list_window.h"
#include "protocol/widgets/mask_list_window.h"
#include "protocol/widgets/whois_dialog.h"

namespace zeph {
namespace {

// Every test starts logged in, with the registration lines already taken by Sent(), so each later
// SentIs compares only the commands the windows themselves send.
class ReplyWindowsTest : public test::NumericTest {
 protected:
  void SetUp() override {
    LogIn();
    Sent();
  }
  // Feeds a complete WHOIS reply (311, 319 with the given channel list, 312, then the 318 end) and
  // builds a dialog, created with new and shown, over the last model host_ was asked to show.
  TWhoisDialog& Whois(const std::string& channels) {
    Receive(":irc.test 311 me Bob ~b 127.0.0.1 * :Bob Builder\n"
            ":irc.test 319 me Bob :" + channels + "\n"
            ":irc.test 312 me Bob irc.test :Test server\n"
            ":irc.test 318 me Bob :End of WHOIS list");
    // The 318 end reply is what should have asked host_ to show the WHOIS model the dialog is
    // built on.
    EXPECT_FALSE(host_.whois_shown.empty());
    auto* dialog = new TWhoisDialog(*world_, Windows(), *host_.whois_shown.back());
    dialog->show();
    return *dialog;
  }
};

TEST_F(ReplyWindowsTest, WhoisDialogShowsEveryFieldAndTheOperatorMark) {
  TWhoisDialog& dialog = Whois("@#chan +#two");
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bob のユーザ情報"));
  EXPECT_EQ(dialog.Field(TWhoisDialog::Nick).text(), "Bob");
  EXPECT_EQ(dialog.Field(TWhoisDialog::User).text(), "~b");
  EXPECT_EQ(dialog.Field(TWhoisDialog::Realname).text(), "Bob Builder");
  // The server field joins the two fields of the 312 reply, server name and description, with " /
  // ".
  EXPECT_EQ(dialog.Field(TWhoisDialog::Server).text(), "irc.test / Test server");
  EXPECT_EQ(dialog.Field(TWhoisDialog::Address).text(), "127.0.0.1");  // an address needs no look-up

  // A 313 that arrives after the 318 end still updates the open dialog: the nick gains the
  // operator suffix while the title keeps the plain nick.
  Receive(":irc.test 313 me Bob :is an IRC operator");
  EXPECT_EQ(dialog.Field(TWhoisDialog::Nick).text(), "Bob (IRC Operator)");
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bob のユーザ情報"));
  dialog.close();
  // Closing the dialog releases its reply model, so no WHOIS stays counted as open.
  EXPECT_EQ(Windows().OpenWhoisCount(), 0);
}

TEST_F(ReplyWindowsTest, JoinDropsOneStatusMarkAndNeedsAnEntry) {
  TWhoisDialog& dialog = Whois("@#chan +#two +@#three");
  ASSERT_EQ(dialog.ChannelBox().count(), 3);
  EXPECT_TRUE(dialog.JoinButton().isEnabled());
  // The first entry is current by default. Only one leading mark is dropped per entry: "@#chan"
  // gives #chan, "+#two" gives #two, and "+@#three" gives @#three.
  dialog.JoinButton().click();
  dialog.ChannelBox().setCurrentIndex(1);
  dialog.JoinButton().click();
  dialog.ChannelBox().setCurrentIndex(2);
  dialog.JoinButton().click();
  EXPECT_TRUE(SentIs({"JOIN #chan", "JOIN #two", "JOIN @#three"}));
  dialog.close();

  // A WHOIS without a 319 leaves the channel box empty, so there is nothing to join and the button
  // is disabled.
  Receive(":irc.test 311 me Ann ~a a.example * :Ann\n:irc.test 318 me Ann :End");
  TWhoisDialog empty(*world_, Windows(), *host_.whois_shown.back());
  EXPECT_FALSE(empty.JoinButton().isEnabled());
}

TEST_F(ReplyWindowsTest, ADialogWhoseUnitClosedDoesNothing) {
  TWhoisDialog& dialog = Whois("#chan");
  QPointer<TWhoisDialog> alive(&dialog);
  // Once the unit is closed, the dialog's model is null; Refresh, JoinSelected and Talk then send
  // nothing.
  Windows().CloseUnit(*unit_);
  EXPECT_EQ(dialog.Model(), nullptr);
  dialog.Refresh();
  dialog.JoinSelected();
  dialog.Talk();
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ReplyWindowsTest, ChannelListFillsSortsAndJoins) {
  TChannelListModel* model = Windows().OpenChannelList(*unit_);
  ASSERT_NE(model, nullptr);
  TChannelListWindow window(*world_, Windows(), *model, unit_->Name());
  window.show();
  EXPECT_EQ(window.windowTitle(), ToQString(TChannelListModel::Title(unit_->Name())));
  EXPECT_GE(window.minimumWidth(), 480);
  // Two 322 entries arrive out of order; the default sort puts the larger user count first, so
  // #big (40) comes before #small (2).
  Receive(":irc.test 322 me #small 2 :b topic\n:irc.test 322 me #big 40 :a topic\n:irc.test 323 me :End");
  QAbstractItemModel& items = window.Items();
  ASSERT_EQ(items.rowCount(), 2);
  EXPECT_EQ(items.index(0, 0).data().toString(), "#big");  // larger first
  EXPECT_EQ(items.index(0, 1).data().toString(), "40");

  // Sorting on the topic column ascending puts "a topic", which is #big's, first; sorting on the
  // name column then keeps #big first, since "#b" sorts before "#s".
  window.View().header()->sectionClicked(2);  // topic, ascending
  EXPECT_EQ(items.index(0, 2).data().toString(), "a topic");
  window.View().header()->sectionClicked(0);
  EXPECT_EQ(items.index(0, 0).data().toString(), "#big");

  // After the name sort, row 1 is #small, so JoinSelected sends JOIN #small and Refresh sends
  // LIST.
  window.View().setCurrentIndex(items.index(1, 0));
  window.JoinSelected();
  window.Refresh();
  EXPECT_TRUE(SentIs({"JOIN #small", "LIST"}));
  window.close();
  EXPECT_EQ(Windows().ChannelList(*unit_), nullptr);
}

TEST_F(ReplyWindowsTest, MaskListFollowsTheRepliesAndModes) {
  // We join #c and NAMES marks us as operator before the ban list is opened.
  Receive(":me!u@h JOIN :#c\n:irc.test 353 me = #c :@me\n:irc.test 366 me #c :End");
  TChannel* channel = unit_->FindChannel("#c");
  ASSERT_NE(channel, nullptr);
  TMaskListModel* model = Windows().OpenMaskList(*unit_, *channel, TMaskListKind::Ban);
  ASSERT_NE(model, nullptr);
  TMaskListWindow window(Windows(), *model, "#c", unit_->Name());
  window.show();
  Receive(":irc.test 367 me #c *!*@bad.example me 0\n:irc.test 368 me #c :End");
  ASSERT_EQ(window.Items().rowCount(), 1);
  EXPECT_EQ(window.Items().index(0, 0).data().toString(), "*!*@bad.example");
  // A -b mode for the listed mask removes its row while the window is open, without a new 367
  // list.
  Receive(":me!u@h MODE #c -b *!*@bad.example");
  EXPECT_EQ(window.Items().rowCount(), 0);
  window.close();
  EXPECT_EQ(Windows().FindMaskList(*unit_, *channel, TMaskListKind::Ban), nullptr);
}

// Escape rejects a dialog without a close event; the reply models must be
// let go all the same, or later replies land in an orphan and nothing
// opens again.
TEST_F(ReplyWindowsTest, EscapeLetsTheRepliesOpenTheWindowsAgain) {
  // The dialog is closed by Escape alone, and the open count must still fall to zero.
  QPointer<TWhoisDialog> whois(&Whois("#chan"));
  QTest::keyClick(whois, Qt::Key_Escape);
  EXPECT_EQ(Windows().OpenWhoisCount(), 0);
  Whois("#chan");
  // The second WHOIS makes host_ show a new model, so two have been shown in all.
  EXPECT_EQ(host_.whois_shown.size(), 2u);  // a new dialog, not the orphan

  TChannelListModel* list = Windows().OpenChannelList(*unit_);
  ASSERT_NE(list, nullptr);
  // Made with new so the Escape-driven close, not the end of the test's scope, is what releases
  // the channel list model.
  auto* window = new TChannelListWindow(*world_, Windows(), *list, unit_->Name());
  window->show();
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_EQ(Windows().ChannelList(*unit_), nullptr);

  Receive(":me!u@h JOIN :#c\n:irc.test 353 me = #c :@me\n:irc.test 366 me #c :End");
  TChannel* channel = unit_->FindChannel("#c");
  TMaskListModel* masks = Windows().OpenMaskList(*unit_, *channel, TMaskListKind::Ban);
  ASSERT_NE(masks, nullptr);
  auto* mask_window = new TMaskListWindow(Windows(), *masks, "#c", unit_->Name());
  mask_window->show();
  QTest::keyClick(mask_window, Qt::Key_Escape);
  EXPECT_EQ(Windows().FindMaskList(*unit_, *channel, TMaskListKind::Ban), nullptr);
}

}  // namespace
}  // namespace zeph
