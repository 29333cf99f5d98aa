// DCC queries as a unit receives them from its server: what is printed and
// sounded, what goes back through the unit, and chats as talks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "dcc/dcc_service.h"
#include "protocol/command_line.h"
#include "platform/sjis.h"
#include "support/session_fixture.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

class TSoundRecorder final : public TSoundOutput {
 public:
  void PlaySound(const std::string& file) override { played.push_back(file); }
  std::vector<std::string> played;
};

bool AnyFileHolds(const std::filesystem::path& root, const std::string& text) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(in)), {});
    if (contents.find(text) != std::string::npos) return true;
  }
  return false;
}

class DccServiceTest : public test::SessionTest {
 protected:
  // Windows removes no open file: the files offered and the chats' logs
  // close before their folder goes.
  ~DccServiceTest() override {
    if (world_) world_->SetDcc(nullptr);
    dcc_.reset();
    world_.reset();
  }
  void OnWorldCreated() override {
    dcc_ = std::make_unique<TDccService>(*world_);
    world_->SetDcc(dcc_.get());
    world_->SetSoundOutput(&sounds_);
  }
  void Query(const std::string& text) { Receive(":peer!u@h.example PRIVMSG me :\x01" + text + "\x01"); }
  TDccManager& Manager() { return dcc_->Manager(); }
  // The chat "peer" offers, connected to the loopback peer; null when it
  // did not connect.
  TChannel* ConnectedChat(test::TLoopbackPeer& peer) {
    Query("DCC CHAT chat 2130706433 " + std::to_string(peer.Port()));
    TChannel* chat = unit_->FindChannel("=peer");
    if (!chat || !peer.WaitForClient() ||
        !loop_.RunUntil([&] { return dcc_->Chats().State(*chat) == TChatState::Connected; }))
      return nullptr;
    return chat;
  }

  test::TTempDir files_;  // offered files and logs
  std::unique_ptr<TDccService> dcc_;
  TSoundRecorder sounds_;
};

TEST_F(DccServiceTest, OffersArePrintedAndSoundedAndOnlyUsableOnesListed) {
  prefs_.DCCReceiveAction = 1;
  prefs_.EnableDCCReceiveSound = true;
  prefs_.DCCReceiveSoundFile = "offer.wav";
  LogIn();
  Query("DCC SEND a_b.txt 3232235521 1100 10 2 :a b.txt");
  EXPECT_TRUE(Contains(unit_->Log(), "*DCC(SEND) from peer : a b.txt 192.168.0.1:1100 10"));
  EXPECT_EQ(sounds_.played, std::vector<std::string>{"offer.wav"});
  ASSERT_EQ(Manager().Count(TTransferKind::Receive), 1u);
  EXPECT_EQ(Manager().Receive(0).OfferedName(), "a b.txt");
  EXPECT_EQ(Manager().Receive(0).State(), TTransferState::Waiting);

  // Shown, never listed: no size, a refused address.
  Query("DCC SEND empty.txt 3232235521 1101 0");
  Query("DCC SEND far.txt 4294967295 1102 10");
  EXPECT_TRUE(Contains(unit_->Log(), "empty.txt"));
  EXPECT_TRUE(Contains(unit_->Log(), "far.txt"));
  EXPECT_EQ(Manager().Count(TTransferKind::Receive), 1u);

  // A command we do not know is shown with its word.
  Query("DCC XMIT x 1 2");
  EXPECT_TRUE(Contains(unit_->Log(), "DCC XMIT"));
}

TEST_F(DccServiceTest, OwnOffersAndAcceptsGoOutThroughTheUnit) {
  prefs_.InstantSend = true;
  prefs_.DCCReceivePortStart = test::FreeLoopbackPort();
  prefs_.DCCReceivePortEnd = prefs_.DCCReceivePortStart + 20;
  LogIn();
  Sent();
  std::string path = files_.File("f.txt");
  std::ofstream(path) << std::string(1000, 'z');
  ASSERT_TRUE(dcc_->OfferFile(*unit_, "peer", path));
  int port = Manager().Send(0).ListenPort();
  Settle();
  // Our address is not known yet: it goes out as all bits set.
  std::string offer = "PRIVMSG peer :\x01" "DCC SEND f.txt 4294967295 " + std::to_string(port) + " 1000\x01";
  EXPECT_EQ(Sent(), std::vector<std::string>{offer});

  // Only a position inside the file gets an answer, with the peer's word.
  Query("DCC RESUME file.ext " + std::to_string(port) + " 1000");
  Settle();
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Contains(unit_->Log(), "*DCC(RESUME) from peer : port=" + std::to_string(port) + " size=1000"));
  Query("DCC RESUME x.y " + std::to_string(port) + " 500");
  Settle();
  EXPECT_EQ(Sent(), std::vector<std::string>{"PRIVMSG peer :\x01" "DCC ACCEPT x.y " + std::to_string(port) +
                                             " 500\x01"});
}

TEST_F(DccServiceTest, AResumeGoesToTheSendStillWaitingOnItsPort) {
  prefs_.InstantSend = true;
  prefs_.DCCReceivePortStart = prefs_.DCCReceivePortEnd = test::FreeLoopbackPort();
  LogIn();
  std::string first = files_.File("first.txt");
  std::string second = files_.File("second.txt");
  std::ofstream(first) << std::string(1000, 'a');
  std::ofstream(second) << std::string(1000, 'b');
  ASSERT_TRUE(dcc_->OfferFile(*unit_, "peer", first));
  const int port = Manager().Send(0).ListenPort();
  const uint64_t stopped = Manager().Send(0).Id();
  Manager().Stop(TTransferKind::Send, std::span(&stopped, 1));
  ASSERT_TRUE(dcc_->OfferFile(*unit_, "peer", second));
  ASSERT_EQ(Manager().Send(1).ListenPort(), port);
  Settle();
  Sent();
  Query("DCC RESUME file.ext " + std::to_string(port) + " 500");
  Settle();
  EXPECT_EQ(Sent(), std::vector<std::string>{"PRIVMSG peer :\x01" "DCC ACCEPT file.ext " + std::to_string(port) +
                                             " 500\x01"});
  EXPECT_EQ(Manager().Send(1).Position(), 500);
}

TEST_F(DccServiceTest, ChatLinesArePrintedSoundedAndOfferedToTheMacros) {
  prefs_.DCCChatAction = 2;
  prefs_.EnableDCCChatMessageSound = true;
  prefs_.DCCChatMessageSoundFile = "chat.wav";
  prefs_.EnableKeywordSound = true;
  prefs_.KeywordSoundFile = "keyword.wav";
  prefs_.like_keywords = {"alarm"};
  prefs_.EnableDCCChatLog = true;
  prefs_.LogRootDir = files_.File("");
  LogIn();
  world_->PreferencesChanged();
  test::TLoopbackPeer peer(loop_);
  TChannel* chat = ConnectedChat(peer);
  ASSERT_NE(chat, nullptr);
  EXPECT_TRUE(Contains(chat->Log(), "127.0.0.1:" + std::to_string(peer.Port())));

  peer.Send("hello there\r\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return Contains(chat->Log(), "hello there"); }));
  EXPECT_EQ(sounds_.played, std::vector<std::string>{"chat.wav"});
  EXPECT_EQ(macros_.events.back(), "DCCCHATMESSAGE =peer hello there");
  Tick(2);
  EXPECT_TRUE(AnyFileHolds(files_.Path(), "hello there"));
  // A keyword sounds as a keyword, not as a chat line.
  sounds_.played.clear();
  peer.Send("alarm!\n");
  ASSERT_TRUE(loop_.RunUntil([&] { return Contains(chat->Log(), "alarm!"); }));
  EXPECT_EQ(sounds_.played, std::vector<std::string>{"keyword.wav"});

  // An action typed into the chat goes out as plain text.
  ASSERT_TRUE(SubmitInput(*unit_, chat, "waves", false, true, true));
  ASSERT_TRUE(peer.WaitFor("waves\n"));
  EXPECT_EQ(peer.Received(), "waves\n");
  EXPECT_EQ(chat->Log().At(chat->Log().Count() - 1).category, KindCategory(TMessageKind::Action));

  // A second chat with the same peer gets a name of its own.
  Query("DCC CHAT chat 2130706433 " + std::to_string(peer.Port()));
  EXPECT_NE(unit_->FindChannel("=peer0"), nullptr);

  // A new nick of the partner keeps his address, which the chat's macro
  // events carry.
  Receive(":peer!u@h.example NICK newpeer");
  EXPECT_EQ(chat->Partner(), "newpeer");
  const TMember* partner = chat->Members().FindMember("newpeer");
  ASSERT_NE(partner, nullptr);
  EXPECT_EQ(partner->host, "h.example");

  // Closing the talk closes the connection.
  world_->CloseTarget(*unit_, *chat);
  EXPECT_TRUE(peer.Sync());
}

TEST_F(DccServiceTest, DeletingTheServerClosesItsChats) {
  prefs_.DCCChatAction = 2;
  LogIn();
  test::TLoopbackPeer peer(loop_);
  TChannel* chat = ConnectedChat(peer);
  ASSERT_NE(chat, nullptr);
  unit_->Disconnect(true, false);
  ASSERT_TRUE(world_->DeleteUnit(*unit_));
  unit_ = nullptr;
  EXPECT_TRUE(loop_.RunUntil([&] { return !peer.HasClient(); }));
}

}  // namespace
}  // namespace zeph
