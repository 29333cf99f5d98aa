// Chat offers that ask the user: the request dialogs, their limit, and
// "接続" starting the chat talk; how file offers show the DCC window.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "dcc/dcc_service.h"
#include "dcc/widgets/chat_request_dialog.h"
#include "dcc/widgets/dcc_windows.h"
#include "dcc/widgets/transfer_model.h"
#include "engine/irc_message.h"
#include "engine/world.h"
#include "platform/poll_loop.h"
#include "platform/sjis.h"
#include "support/loopback_peer.h"

namespace zeph {
namespace {

// Each test gets a world with one unit and a DCC service wired into it, plus the DCC windows that
// show the service's requests and transfers.
class ChatRequestTest : public ::testing::Test {
 protected:
  ChatRequestTest() {
    if (!QApplication::instance()) {
      // QApplication keeps references to argc and argv, so they are static and outlive the
      // constructor; only the first test creates the application.
      static int argc = 1;
      static char name[] = "dcc_widgets_tests";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);
    }
    // Sets the chat action and a limit of one request dialog at a time; the first test depends on
    // both.
    prefs_.DCCChatAction = 1;
    prefs_.EnableMaxDCCChatRequestDialog = true;
    prefs_.MaxDCCChatRequestDialog = 1;
    world_ = std::make_unique<TWorld>(loop_, prefs_, formats_);
    TServerConfig config;
    config.name = "srv";
    config.nick = "me";
    unit_ = world_->AddUnit(config);
    dcc_ = std::make_unique<TDccService>(*world_);
    world_->SetDcc(dcc_.get());
    windows_ = std::make_unique<TDccWindows>(*dcc_, layout_);
  }
  // Members are destroyed in reverse order, so the service would go before the world. Clearing the
  // world's pointer first means the world never holds a destroyed service, and the windows are
  // dropped before either.
  ~ChatRequestTest() override {
    windows_.reset();
    world_->SetDcc(nullptr);
    dcc_.reset();
  }
  void ChatOfferFrom(const std::string& nick, int port) {
    TIrcMessage m;
    m.nick = nick;
    m.user = "u";
    m.host = "h.example";
    m.command = "PRIVMSG";
    // The argument text of a DCC CHAT offer, carrying the address and the peer's port; the dialog
    // later shows the address as 127.0.0.1.
    world_->Dcc().OnDccQuery(*unit_, m, "CHAT chat 2130706433 " + std::to_string(port));
  }

  TPollLoop loop_;
  TPreferences prefs_;
  TMessageFormat formats_;
  std::unique_ptr<TWorld> world_;
  TUnit* unit_ = nullptr;
  std::unique_ptr<TDccService> dcc_;
  TWindowLayout layout_;
  std::unique_ptr<TDccWindows> windows_;
};

TEST_F(ChatRequestTest, ConnectStartsTheChatTalkAndTheLimitHoldsFurtherRequestsBack) {
  test::TLoopbackPeer peer(loop_);
  ChatOfferFrom("peer", peer.Port());
  ChatOfferFrom("other", peer.Port());  // beyond the one dialog allowed
  std::vector<TChatRequestDialog*> dialogs = windows_->Prompter().Dialogs();
  // The second offer is over the limit, so it opens no dialog.
  ASSERT_EQ(dialogs.size(), 1u);
  TChatRequestDialog& dialog = *dialogs[0];
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("DCCチャット要求"));
  QStringList texts;
  // The texts are gathered from every label, so the checks do not depend on the dialog's layout.
  for (QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QString::fromUtf8("送信元")));
  EXPECT_TRUE(texts.contains("peer (u@h.example)"));
  EXPECT_TRUE(texts.contains("127.0.0.1:" + QString::number(peer.Port())));
  EXPECT_EQ(dialog.CloseButton().text(), QString::fromUtf8("閉じる"));

  QTest::mouseClick(&dialog.ConnectButton(), Qt::LeftButton);
  // Lets the work queued by the click run before the peer is checked.
  QApplication::processEvents();
  ASSERT_TRUE(peer.WaitForClient());
  // The talk is a channel named "=" followed by the peer's nick.
  TChannel* talk = unit_->FindChannel("=peer");
  ASSERT_NE(talk, nullptr);
  EXPECT_TRUE(talk->IsDccChat());
  // The held-back offer gets no talk, and no request is left counted as open.
  EXPECT_EQ(unit_->FindChannel("=other"), nullptr);
  EXPECT_EQ(windows_->Prompter().OpenRequests(), 0);
  // The connection completes only as the poll loop runs, so the loop is driven until the state
  // changes.
  ASSERT_TRUE(loop_.RunUntil([&] { return dcc_->Chats().State(*talk) == TChatState::Connected; }));

  // Text typed into the chat arrives at the peer, one LF-ended line.
  EXPECT_TRUE(world_->Dcc().SendChatLine(*unit_, *talk, "hello"));
  EXPECT_TRUE(peer.WaitFor("hello\n"));
}

TEST_F(ChatRequestTest, AFileOfferShowsTheWindowWhenTheSettingsSaySo) {
  prefs_.DCCReceiveAction = 1;
  prefs_.ViewDialogOnReceive = true;
  // The window is created only when an offer needs it.
  EXPECT_EQ(windows_->Window(), nullptr);
  TIrcMessage m;
  m.nick = "peer";
  // A DCC SEND offer with file name, address, port and size; one offer gives one receive row.
  world_->Dcc().OnDccQuery(*unit_, m, "SEND a.txt 2130706433 1100 10");
  ASSERT_NE(windows_->Window(), nullptr);
  EXPECT_TRUE(windows_->Window()->isVisible());
  EXPECT_EQ(windows_->Window()->Model(TTransferKind::Receive).rowCount(), 1);
}

// An automatic receive shows the window minimised; one the user
// minimised stays so.
TEST_F(ChatRequestTest, AnAutomaticReceiveLeavesAMinimisedWindowMinimised) {
  prefs_.DCCReceiveAction = 2;
  prefs_.AutoReceiveNormal = true;
  prefs_.ViewDialogOnReceive = true;
  prefs_.MinimizeDialogOnAutoReceive = true;
  prefs_.ActivateDialogOnReceive = false;
  TDccManager& manager = dcc_->Manager();
  // The offer goes straight to the manager, with name, address, port and size in the same order as
  // the offer text of the previous test.
  manager.OnFileOffer(unit_->Id(), "peer", TDccSend{"a.txt", 0x7F000001, 1100, 10, 0}, {});
  ASSERT_NE(windows_->Window(), nullptr);
  EXPECT_TRUE(windows_->Window()->isMinimized());
  manager.OnFileOffer(unit_->Id(), "peer", TDccSend{"b.txt", 0x7F000001, 1101, 10, 0}, {});
  EXPECT_TRUE(windows_->Window()->isMinimized());
  // A receive that waits for the user brings it up.
  prefs_.DCCReceiveAction = 1;
  manager.OnFileOffer(unit_->Id(), "peer", TDccSend{"c.txt", 0x7F000001, 1102, 10, 0}, {});
  EXPECT_FALSE(windows_->Window()->isMinimized());
}

}  // namespace
}  // namespace zeph
