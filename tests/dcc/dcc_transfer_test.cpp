// Receives and sends between two managers over real loopback sockets, and
// against a scripted peer where the bytes on the wire matter.
#include <gtest/gtest.h>

#include <chrono>

#include "dcc/dcc_manager.h"
#include "dcc/offer_rules.h"
#include "dcc/received_file_name.h"
#include "dcc_support.h"
#include "platform/sjis.h"
#include "support/loopback_socket.h"
#include "support/socket_buffers.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {
namespace fs = std::filesystem;
using test::kDccUnit;
using test::Pattern;
using test::ReadFile;
using test::WriteFile;

constexpr uint32_t kLoopback = 0x7F000001;  // host byte order, as offered
constexpr auto kReceive = TTransferKind::Receive;
constexpr auto kSend = TTransferKind::Send;

// Each test gets two managers, alice and bob, with their own folders under one temporary
// directory. Their port ranges start 50 apart, so the 41-port ranges set up by TDccSide never
// overlap. Members are built in declaration order, which has dir_, loop_ and port_ ready before
// the sides that use them.
class DccTransferTest : public ::testing::Test {
 protected:
  DccTransferTest()
      : port_(test::FreeLoopbackPort()),
        alice_(loop_, dir_.Path() / "alice", port_),
        bob_(loop_, dir_.Path() / "bob", port_ + 50) {
    // From here on, each side's queries reach the other one loop turn after they are sent.
    test::Pair(loop_, alice_, "alice", bob_, "bob");
  }

  // Alice offers a file of `bytes` to bob.
  uint64_t Offer(const std::string& name, const std::string& bytes) {
    // The file sits under "out", outside both receive folders.
    fs::path path = dir_.Path() / "out" / name;
    WriteFile(path, bytes);
    uint64_t id = alice_.manager.AddSend(kDccUnit, "bob", path);
    // Starting the send puts out the offer, which reaches bob only when the loop runs.
    alice_.manager.Start(kSend, std::vector<uint64_t>{id});
    return id;
  }

  const TReceiveTransfer& BobsReceive(size_t row = 0) { return bob_.manager.Receive(row); }
  const TSendTransfer& AlicesSend(size_t row = 0) { return alice_.manager.Send(row); }
  bool BothDone() {
    // Bob's receive exists only once alice's offer has been delivered, so the count is checked
    // before Receive(0).
    return bob_.manager.Count(kReceive) > 0 && BobsReceive().State() == TTransferState::Complete &&
           AlicesSend().State() == TTransferState::Complete;
  }
  // An offer from a scripted peer straight to bob.
  std::optional<uint64_t> OfferFromPeer(int port, int64_t size, int protocol = 0, std::string name = "a.txt") {
    // The address is in host order, as a parsed offer carries it. Nullopt means the offer was
    // refused or dropped.
    return bob_.manager.OnFileOffer(kDccUnit, "peer", TDccSend{std::move(name), kLoopback, port, size, protocol}, {});
  }

  test::TTempDir dir_;
  TPollLoop loop_;
  int port_;
  test::TDccSide alice_;
  test::TDccSide bob_;
};

TEST_F(DccTransferTest, AFileArrivesWholeUnderItsOfferedName) {
  std::string bytes = Pattern(300000);
  // Without the extended protocol the space goes out as '_', so the file and its report use
  // "a_b.txt".
  Offer("a b.txt", bytes);
  ASSERT_TRUE(loop_.RunUntil([&] { return BothDone(); }));
  EXPECT_EQ(ReadFile(dir_.Path() / "bob" / "a_b.txt"), bytes);
  EXPECT_EQ(BobsReceive().FilePath(), dir_.Path() / "bob" / "a_b.txt");
  // The hidden partial file is gone once the receive completes.
  EXPECT_FALSE(fs::exists(dir_.Path() / "bob" / "._incomplete_a_b.txt"));
  ASSERT_EQ(bob_.link.reports.size(), 1u);
  EXPECT_TRUE(bob_.link.reports[0].complete);
  EXPECT_EQ(bob_.link.reports[0].file_name, "a_b.txt");
  EXPECT_EQ(bob_.link.reports[0].nick, "alice");
  EXPECT_EQ(bob_.link.reports[0].size, 300000);
  ASSERT_EQ(alice_.link.reports.size(), 1u);
  EXPECT_TRUE(alice_.link.reports[0].complete);
  EXPECT_EQ(alice_.link.sent[0], "DCC SEND a_b.txt 2130706433 " + std::to_string(AlicesSend().ListenPort()) + " 300000");
}

TEST_F(DccTransferTest, TheExtendedOfferKeepsTheExactNameAndSendsNoAcknowledgements) {
  alice_.prefs.ExtendedDCCProtocol = true;
  std::string bytes = Pattern(70000);
  Offer("a b.txt", bytes);
  ASSERT_TRUE(loop_.RunUntil([&] { return BothDone(); }));
  // Protocol 2 carries the exact name, so bob stores the file with its space.
  EXPECT_EQ(BobsReceive().Protocol(), 2);
  EXPECT_EQ(ReadFile(dir_.Path() / "bob" / "a b.txt"), bytes);
}

// Partial files of 500 and 900 bytes of a 1000-byte offer: the receive
// asks to go on at 900, the sender agrees, and the file completes.
TEST_F(DccTransferTest, AResumeGoesOnFromTheLargestPartialFile) {
  std::string bytes = Pattern(1000);
  // Of the two partial files, 900 bytes is the largest below the offered 1000, so the resume goes
  // on from it. That file ends as a.txt, and the 500-byte one is left as it was.
  WriteFile(dir_.Path() / "bob" / "_incomplete_a.txt", bytes.substr(0, 500));
  WriteFile(dir_.Path() / "bob" / "_incomplete_a_00.txt", bytes.substr(0, 900));
  bob_.prefs.AutoResume = true;
  Offer("a.txt", bytes);
  ASSERT_TRUE(loop_.RunUntil([&] { return BothDone(); }));
  int port = AlicesSend().ListenPort();
  // Bob's only query is the resume, with the fixed word file.ext and position 900; alice's accept
  // echoes it.
  EXPECT_EQ(bob_.link.sent, std::vector<std::string>{"DCC RESUME file.ext " + std::to_string(port) + " 900"});
  EXPECT_EQ(alice_.link.sent.back(), "DCC ACCEPT file.ext " + std::to_string(port) + " 900");
  EXPECT_EQ(ReadFile(dir_.Path() / "bob" / "a.txt"), bytes);
  EXPECT_EQ(ReadFile(dir_.Path() / "bob" / "_incomplete_a.txt"), bytes.substr(0, 500));
  EXPECT_FALSE(fs::exists(dir_.Path() / "bob" / "_incomplete_a_00.txt"));
}

TEST_F(DccTransferTest, AResumeWithoutAPartialFileBelowTheSizeFails) {
  // Action 1 leaves the offer waiting, so only the explicit Resume acts on it.
  bob_.prefs.DCCReceiveAction = 1;
  // A partial file as large as the offer is no candidate, so the resume fails locally and nothing
  // is sent.
  WriteFile(dir_.Path() / "bob" / "_incomplete_a.txt", Pattern(1000));
  std::optional<uint64_t> id = OfferFromPeer(1234, 1000);
  ASSERT_TRUE(id);
  bob_.manager.Resume(std::vector<uint64_t>{*id});
  EXPECT_EQ(BobsReceive().State(), TTransferState::Failed);
  EXPECT_EQ(BobsReceive().ErrorText(), Sjis(kNoResumeCandidateText));
  EXPECT_TRUE(bob_.link.sent.empty());
}

TEST_F(DccTransferTest, AnUnansweredResumeStartsANormalReceiveAfterTheWait) {
  test::TLoopbackPeer peer(loop_);
  bob_.prefs.DCCReceiveAction = 1;
  // The wait is in seconds. After 9000 ms of loop time one second remains, and at 10000 ms the
  // receive gives up on an answer and connects for the whole file.
  bob_.prefs.ReceiveOnResumeFailTime = 10;
  WriteFile(dir_.Path() / "bob" / "_incomplete_a.txt", "12345");
  std::optional<uint64_t> id = OfferFromPeer(peer.Port(), 10);
  bob_.manager.Resume(std::vector<uint64_t>{*id});
  ASSERT_EQ(BobsReceive().State(), TTransferState::Negotiating);
  loop_.Advance(9000);
  EXPECT_EQ(BobsReceive().State(), TTransferState::Negotiating);
  EXPECT_EQ(BobsReceive().ResumeSecondsLeft(), 1);
  loop_.Advance(1000);
  ASSERT_TRUE(peer.WaitForClient());
  peer.Send("0123456789");
  ASSERT_TRUE(loop_.RunUntil([&] { return BobsReceive().State() == TTransferState::Complete; }));
  EXPECT_EQ(ReadFile(dir_.Path() / "bob" / "a.txt"), "0123456789");
  // The new file is written from the start, and the partial file named in the resume stays
  // unchanged.
  EXPECT_EQ(ReadFile(dir_.Path() / "bob" / "_incomplete_a.txt"), "12345");
}

TEST_F(DccTransferTest, AResumeRequestIsAnsweredOnlyForAWaitingSendAndAPositionInsideTheFile) {
  Offer("a.txt", Pattern(1000));
  // Alice's offer is still recorded in sent, but no reply ever comes from bob.
  alice_.link.deliver = nullptr;  // bob never hears of it
  ASSERT_EQ(AlicesSend().State(), TTransferState::Negotiating);
  int port = AlicesSend().ListenPort();
  // Refused in turn: a position equal to the size, a negative one, a nick differing only in case,
  // and the port next to the listening one. None sends anything or changes the state.
  EXPECT_FALSE(alice_.manager.OnResumeRequest(kDccUnit, "bob", {"file.ext", port, 1000}));
  EXPECT_FALSE(alice_.manager.OnResumeRequest(kDccUnit, "bob", {"file.ext", port, -1}));
  EXPECT_FALSE(alice_.manager.OnResumeRequest(kDccUnit, "Bob", {"file.ext", port, 10}));
  EXPECT_FALSE(alice_.manager.OnResumeRequest(kDccUnit, "bob", {"file.ext", port + 1, 10}));
  EXPECT_EQ(alice_.link.sent.size(), 1u);
  EXPECT_EQ(AlicesSend().State(), TTransferState::Negotiating);
  // A valid request is answered with the requester's own word "x" and moves the send's position to
  // 10.
  EXPECT_TRUE(alice_.manager.OnResumeRequest(kDccUnit, "bob", {"x", port, 10}));
  EXPECT_EQ(alice_.link.sent.back(), "DCC ACCEPT x " + std::to_string(port) + " 10");
  EXPECT_EQ(AlicesSend().Position(), 10);
}

TEST_F(DccTransferTest, AnAcceptBeyondThePartialFileIsIgnored) {
  bob_.prefs.DCCReceiveAction = 1;
  WriteFile(dir_.Path() / "bob" / "_incomplete_a.txt", "12345");
  std::optional<uint64_t> id = OfferFromPeer(1234, 10);
  bob_.manager.Resume(std::vector<uint64_t>{*id});
  // Refused: a position past the 5-byte partial file, another port, another nick.
  EXPECT_FALSE(bob_.manager.OnAccept(kDccUnit, "peer", {"file.ext", 1234, 6}));
  EXPECT_FALSE(bob_.manager.OnAccept(kDccUnit, "peer", {"file.ext", 1235, 5}));
  EXPECT_FALSE(bob_.manager.OnAccept(kDccUnit, "other", {"file.ext", 1234, 5}));
  EXPECT_EQ(BobsReceive().State(), TTransferState::Negotiating);
  // After the rename the receive answers to the new nick, and an accept with the same port and a
  // position within the partial file opens the connection.
  bob_.manager.RenamePeer(kDccUnit, "peer", "peer2");
  EXPECT_TRUE(bob_.manager.OnAccept(kDccUnit, "peer2", {"file.ext", 1234, 5}));
  EXPECT_EQ(BobsReceive().State(), TTransferState::Opening);
}

// What a receive writes back: a 4-byte acknowledgement of its position
// after the data of each read, in network byte order, and none at all in
// the extended protocol.
TEST_F(DccTransferTest, AcknowledgementsFollowTheProtocol) {
  for (int protocol : {0, 2}) {
    SCOPED_TRACE(protocol);
    test::TLoopbackPeer peer(loop_);
    // Names differ per protocol, so the second pass's receive does not clash with the first.
    OfferFromPeer(peer.Port(), 3000, protocol, "p" + std::to_string(protocol));
    ASSERT_TRUE(peer.WaitForClient());
    peer.Send(std::string(1000, 'x'));
    // Sync lets the first 1000 bytes be read on their own, so the first acknowledgement is 1000
    // (0x3E8). The last is 3000 (0xBB8), the whole file.
    ASSERT_TRUE(peer.Sync());
    peer.Send(std::string(2000, 'y'));
    const TReceiveTransfer& receive = BobsReceive(bob_.manager.Count(kReceive) - 1);
    ASSERT_TRUE(loop_.RunUntil([&] { return receive.State() == TTransferState::Complete; }));
    // Eight bytes means at least two acknowledgements. Protocol 2 has nothing to wait for and is
    // checked after Sync.
    ASSERT_TRUE(loop_.RunUntil([&] { return protocol == 2 || peer.Received().size() >= 8; }));
    if (protocol == 2) {
      EXPECT_TRUE(peer.Sync());
      EXPECT_EQ(peer.Received(), "");
    } else {
      std::string acks = peer.Received();
      EXPECT_EQ(acks.substr(0, 4), std::string("\0\0\x03\xE8", 4));
      EXPECT_EQ(acks.substr(acks.size() - 4), std::string("\0\0\x0B\xB8", 4));
    }
  }
}

// A peer that neither reads our acknowledgements nor stops sending after
// the file: the receive completes, reads nothing more, and closes after a
// few seconds.
TEST_F(DccTransferTest, ACompletedReceiveReadsNoMoreAndClosesSoon) {
  test::TLoopbackPeer peer(loop_);
  OfferFromPeer(peer.Port(), 1000, 0, "done.txt");
  ASSERT_TRUE(peer.WaitForClient());
  ASSERT_TRUE(loop_.RunUntil([&] { return BobsReceive().State() == TTransferState::Transferring; }));
  // From here the peer reads nothing, so bob's acknowledgements pile up unsent.
  peer.SetReading(false);
  int client = peer.ClientEnd();
  ASSERT_GE(client, 0);
  // The client's way out is full, and stays full (a buffer of a fixed
  // size): no acknowledgement can leave.
  ASSERT_TRUE(test::loopback::FillSendBuffer(client));
  peer.Send(std::string(1000, 'd'));
  ASSERT_TRUE(loop_.RunUntil([&] { return BobsReceive().State() == TTransferState::Complete; }));
  peer.Send(std::string(5000, 'e'));
  // A condition that never holds runs the loop until its limit, giving bob the chance to read more
  // had it wanted to.
  loop_.RunUntil([] { return false; }, 100);
  EXPECT_EQ(test::loopback::UnreadBytes(client), 5000);  // left to the kernel, not taken into memory
  EXPECT_EQ(peer.ClientEnd(), client);

  // Five one-second ticks let the completed connection close; ClientEnd then reports -1.
  for (int second = 0; second < 5; ++second) loop_.Advance(1000);
  EXPECT_EQ(peer.ClientEnd(), -1);
  EXPECT_EQ(ReadFile(dir_.Path() / "bob" / "done.txt"), std::string(1000, 'd'));
}

// Past 4 GiB positions stay whole while the acknowledgements carry their
// low 32 bits. The partial file is sparse, so nothing big is written.
TEST_F(DccTransferTest, AReceivePastFourGibibytesAcknowledgesModuloTwoToTheThirtyTwo) {
  constexpr int64_t kFourGib = int64_t{1} << 32;
  test::TLoopbackPeer peer(loop_);
  bob_.prefs.DCCReceiveAction = 1;
  fs::path partial = dir_.Path() / "bob" / "_incomplete_big.bin";
  WriteFile(partial, "");
  // resize_file grows the empty file to 2^32 − 10 bytes without writing them.
  fs::resize_file(partial, kFourGib - 10);
  uint64_t id = *OfferFromPeer(peer.Port(), kFourGib + 10, 0, "big.bin");
  bob_.manager.Resume(std::vector<uint64_t>{id});
  // The resume position is written whole as 4294967286, not cut to 32 bits.
  EXPECT_EQ(bob_.link.sent.back(), "DCC RESUME file.ext " + std::to_string(peer.Port()) + " 4294967286");
  ASSERT_TRUE(bob_.manager.OnAccept(kDccUnit, "peer", {"file.ext", peer.Port(), kFourGib - 10}));
  ASSERT_TRUE(peer.WaitForClient());
  peer.Send(std::string(20, 'b'));
  ASSERT_TRUE(loop_.RunUntil([&] { return BobsReceive().State() == TTransferState::Complete; }));
  ASSERT_TRUE(loop_.RunUntil([&] { return peer.Received().size() >= 4; }));
  // The final position is 2^32 + 10, whose low 32 bits are 10.
  EXPECT_EQ(peer.Received().substr(peer.Received().size() - 4), std::string("\0\0\0\x0A", 4));
  EXPECT_EQ(fs::file_size(dir_.Path() / "bob" / "big.bin"), static_cast<uintmax_t>(kFourGib + 10));
  EXPECT_EQ(bob_.link.reports.back().size, kFourGib + 10);
}

TEST_F(DccTransferTest, APeerThatGoesAwayFailsTheReceiveAndKeepsWhatCame) {
  // One peer sends 10 bytes before closing, and the other sends none.
  for (int sent : {10, 0}) {
    SCOPED_TRACE(sent);
    test::TLoopbackPeer peer(loop_);
    OfferFromPeer(peer.Port(), 100, 0, "gone" + std::to_string(sent) + ".txt");
    ASSERT_TRUE(peer.WaitForClient());
    peer.Send(std::string(static_cast<size_t>(sent), 'z'));
    peer.Sync();
    peer.CloseClient();
    const TReceiveTransfer& receive = BobsReceive(bob_.manager.Count(kReceive) - 1);
    ASSERT_TRUE(loop_.RunUntil([&] { return receive.State() == TTransferState::Failed; }));
    EXPECT_EQ(receive.ErrorText(), Sjis(kDisconnectedText));
    // Hidden while it is received (HideFileInReceiving).
    fs::path partial = dir_.Path() / "bob" / ("._incomplete_gone" + std::to_string(sent) + ".txt");
    // The partial file exists only when some bytes arrived.
    EXPECT_EQ(fs::exists(partial), sent > 0);
    if (sent > 0) {
      EXPECT_EQ(fs::file_size(partial), 10u);
    }
    const TTransferReport& report = bob_.link.reports.back();
    EXPECT_FALSE(report.complete);
    EXPECT_EQ(report.position, sent);
    // With a size of 100, the position in bytes equals the percent: 10 bytes is 10%.
    EXPECT_EQ(report.percent, sent);
    // The host-order loopback from the offer is reported in dotted form.
    EXPECT_EQ(report.address, "127.0.0.1");
    EXPECT_EQ(report.port, peer.Port());
  }
}

// The user who turns HideFileInReceiving off while a file comes in finds
// what is left of it under its plain name.
TEST_F(DccTransferTest, APartialFileFollowsTheHiddenSettingAsItIsWhenTheReceiveStops) {
  test::TLoopbackPeer peer(loop_);
  OfferFromPeer(peer.Port(), 100, 0, "shown.txt");
  ASSERT_TRUE(peer.WaitForClient());
  peer.Send("12345");
  peer.Sync();
  ASSERT_TRUE(loop_.RunUntil([&] { return BobsReceive().Position() == 5; }));
  EXPECT_TRUE(fs::exists(dir_.Path() / "bob" / "._incomplete_shown.txt"));
  // The setting is taken as it stands at the stop, so the partial file moves to its plain name.
  bob_.prefs.HideFileInReceiving = false;
  peer.CloseClient();
  ASSERT_TRUE(loop_.RunUntil([&] { return BobsReceive().State() == TTransferState::Failed; }));
  EXPECT_FALSE(fs::exists(dir_.Path() / "bob" / "._incomplete_shown.txt"));
  EXPECT_EQ(fs::file_size(dir_.Path() / "bob" / "_incomplete_shown.txt"), 5u);
}

TEST_F(DccTransferTest, ARefusedConnectionFailsWithTheSocketsText) {
  // Nobody listens on a free port, so the connect is refused; one report still goes out.
  OfferFromPeer(test::FreeLoopbackPort(), 100);
  ASSERT_TRUE(loop_.RunUntil([&] { return BobsReceive().State() == TTransferState::Failed; }));
  EXPECT_FALSE(BobsReceive().ErrorText().empty());
  EXPECT_EQ(bob_.link.reports.size(), 1u);
}

TEST_F(DccTransferTest, UnusableOffersAreNeverListedAndRepeatsAreDropped) {
  // Refused offers: address 0 or all bits set, port 0 or above 65535, size 0 or negative.
  struct Case {
    uint32_t address;
    int port;
    int64_t size;
  } refused[] = {{0, 1100, 10}, {0xFFFFFFFF, 1100, 10}, {kLoopback, 0, 10}, {kLoopback, 70000, 10},
                 {kLoopback, 1100, 0}, {kLoopback, 1100, -5}};
  bob_.prefs.DCCReceiveAction = 1;
  for (const Case& c : refused) {
    EXPECT_FALSE(bob_.manager.OnFileOffer(kDccUnit, "peer", TDccSend{"a", c.address, c.port, c.size, 0}, {}))
        << c.address << " " << c.port << " " << c.size;
  }
  EXPECT_TRUE(OfferFromPeer(1100, 10));
  // The same offer again is dropped, while a different port makes a new receive.
  EXPECT_FALSE(OfferFromPeer(1100, 10));
  EXPECT_TRUE(OfferFromPeer(1101, 10));
  EXPECT_EQ(bob_.manager.Count(kReceive), 2u);
  // With action 1 the offers stay waiting until kMaxWaitingReceivesPerUnit is reached; the next
  // offer is refused.
  for (int port = 2000; bob_.manager.Count(kReceive) < kMaxWaitingReceivesPerUnit; ++port) OfferFromPeer(port, 10);
  EXPECT_FALSE(OfferFromPeer(3999, 10));
}

// Names and nicks from peers never reach outside the receive folder.
TEST_F(DccTransferTest, HostileNamesStayInsideTheReceiveFolder) {
  // With ReceiveInNickFolder the nick names a subfolder, and both nick and name are mapped as the
  // table shows. For example, nick ".." gives folder "_" and name "/etc/passwd" gives
  // "_etc_passwd".
  bob_.prefs.ReceiveInNickFolder = true;
  struct Case {
    std::string nick;
    std::string name;
    fs::path expected;
  } cases[] = {
      {"..", "../../evil.txt", "_/_._.._evil.txt"},
      {"a/b", "/etc/passwd", "a_b/_etc_passwd"},
      {".hidden", "..", "_hidden/_"},
      {"n", ".bashrc", "n/_bashrc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TLoopbackPeer peer(loop_);
    ASSERT_TRUE(bob_.manager.OnFileOffer(kDccUnit, c.nick, TDccSend{c.name, kLoopback, peer.Port(), 3, 0}, {}));
    ASSERT_TRUE(peer.WaitForClient());
    peer.Send("abc");
    const TReceiveTransfer& receive = BobsReceive(bob_.manager.Count(kReceive) - 1);
    ASSERT_TRUE(loop_.RunUntil([&] { return receive.State() == TTransferState::Complete; }));
    EXPECT_EQ(receive.FilePath(), dir_.Path() / "bob" / c.expected);
    EXPECT_EQ(ReadFile(dir_.Path() / "bob" / c.expected), "abc");
  }
}

TEST_F(DccTransferTest, ACompletedFileNeverReplacesOneOfTheSameName) {
  // The existing a.txt keeps "mine", and the received file takes the next name, a_00.txt.
  WriteFile(dir_.Path() / "bob" / "a.txt", "mine");
  WriteFile(dir_.Path() / "bob" / "_incomplete_a.txt", "other");
  std::string bytes = Pattern(5000);
  Offer("a.txt", bytes);
  ASSERT_TRUE(loop_.RunUntil([&] { return BothDone(); }));
  EXPECT_EQ(ReadFile(dir_.Path() / "bob" / "a.txt"), "mine");
  EXPECT_EQ(ReadFile(dir_.Path() / "bob" / "a_00.txt"), bytes);
  // The unrelated partial file keeps its content.
  EXPECT_EQ(ReadFile(dir_.Path() / "bob" / "_incomplete_a.txt"), "other");
}

// With 10 KB a second, each tick lets 10240 bytes go and no more.
TEST_F(DccTransferTest, TheBandwidthLimitHoldsPerTick) {
  alice_.prefs.EnableMaxOutgoingBandwidth = true;
  // 10 KB a second at 1024 bytes a KB is 10240 bytes a tick. 35000 bytes take three full ticks
  // plus 4280 bytes.
  alice_.prefs.MaxOutgoingBandwidth = 10;
  std::string bytes = Pattern(35000);
  Offer("a.txt", bytes);
  ASSERT_TRUE(loop_.RunUntil([&] { return AlicesSend().State() == TTransferState::Transferring; }));
  for (int64_t expected : {10240, 20480, 30720}) {
    ASSERT_TRUE(loop_.RunUntil([&] { return bob_.manager.Count(kReceive) > 0 && BobsReceive().Position() == expected; }))
        << AlicesSend().Position() << " " << (bob_.manager.Count(kReceive) ? BobsReceive().Position() : -1);
    // A short extra turn without a tick must not let alice send past the expected total.
    loop_.RunOnce(50);
    EXPECT_EQ(AlicesSend().Position(), expected);
    loop_.Advance(1000);
  }
  ASSERT_TRUE(loop_.RunUntil([&] { return BothDone(); }));
  EXPECT_EQ(ReadFile(dir_.Path() / "bob" / "a.txt"), bytes);
  // The measured rate matches the 10240-byte limit exactly.
  EXPECT_DOUBLE_EQ(AlicesSend().BytesPerSecond(), 10240.0);
}

// A peer that stops reading holds the send back: what the socket does not
// take stays in the file, and the send goes on once the peer reads again.
TEST_F(DccTransferTest, ASendGoesNoFasterThanThePeerReads) {
  // A 64 MiB file made sparse by resize_file. Bob hears no offer, so the test's own socket plays
  // the receiver.
  constexpr int64_t kSize = 64 << 20;
  fs::path path = dir_.Path() / "out" / "big.bin";
  WriteFile(path, "");
  fs::resize_file(path, kSize);
  alice_.link.deliver = nullptr;
  uint64_t id = alice_.manager.AddSend(kDccUnit, "bob", path);
  alice_.manager.Start(kSend, std::vector<uint64_t>{id});
  int fd = test::loopback::ConnectLoopback(AlicesSend().ListenPort());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(loop_.RunUntil([&] { return AlicesSend().State() == TTransferState::Transferring; }));
  // Twenty short turns with nothing read fill the socket buffers, and the send stops well short of
  // a quarter of the file.
  for (int i = 0; i < 20; ++i) loop_.RunOnce(5);
  EXPECT_GT(AlicesSend().Position(), 0);
  EXPECT_LT(AlicesSend().Position(), kSize / 4);
  // Once connected, a resume request is too late.
  int64_t position = AlicesSend().Position();
  // Once the connection is up, a resume request is refused and the position stays as it was.
  EXPECT_FALSE(alice_.manager.OnResumeRequest(kDccUnit, "bob", {"file.ext", AlicesSend().ListenPort(), 10}));
  EXPECT_EQ(AlicesSend().Position(), position);
  int64_t read_total = 0;
  std::vector<char> buffer(1 << 20);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (read_total < kSize && std::chrono::steady_clock::now() < deadline) {
    loop_.RunOnce(0);
    long n = test::loopback::Receive(fd, buffer.data(), buffer.size());
    if (n > 0) read_total += n;
    // A read of 0 is end of stream, and the deadline bounds the loop at ten seconds.
    if (n == 0) break;
  }
  test::loopback::Close(fd);
  EXPECT_EQ(read_total, kSize);
  EXPECT_EQ(AlicesSend().State(), TTransferState::Complete);
}

TEST_F(DccTransferTest, ASendWithEveryPortBusyFails) {
  std::vector<std::unique_ptr<test::TLoopbackPeer>> holders;
  // Two ports next to each other, both taken.
  int first = 0;
  // Looks for two adjacent free ports: the peer holds one while port+1 is tried on every address,
  // for up to 20 attempts.
  for (int attempt = 0; attempt < 20 && first == 0; ++attempt) {
    holders.clear();
    holders.push_back(std::make_unique<test::TLoopbackPeer>(loop_));
    int port = holders[0]->Port();
    int fd = test::loopback::BindEveryAddress(port + 1);
    if (fd >= 0) {
      first = port;
      holders.clear();
      test::loopback::Close(fd);
    }
  }
  ASSERT_NE(first, 0);
  int fds[2];
  for (int i = 0; i < 2; ++i) {
    // Both ports are bound on every address and listening, so alice's two-port range has none
    // free.
    fds[i] = test::loopback::BindEveryAddress(first + i);
    ASSERT_GE(fds[i], 0);
    test::loopback::Listen(fds[i]);
  }
  alice_.prefs.DCCReceivePortStart = first;
  alice_.prefs.DCCReceivePortEnd = first + 1;
  Offer("a.txt", "abc");
  EXPECT_EQ(AlicesSend().State(), TTransferState::Failed);
  EXPECT_EQ(AlicesSend().ErrorText(), Sjis(kNoFreePortText));
  // The send fails when started, with kNoFreePortText, and no offer goes out.
  EXPECT_TRUE(alice_.link.sent.empty());
  test::loopback::Close(fds[0]);
  test::loopback::Close(fds[1]);
}

TEST_F(DccTransferTest, QueuedReceivesWaitForAFreeSlot) {
  // One connection at a time: the second offer is queued until the first receive completes, and
  // then it opens.
  bob_.prefs.MaxDCCReceiveConnection = 1;
  test::TLoopbackPeer first(loop_);
  test::TLoopbackPeer second(loop_);
  OfferFromPeer(first.Port(), 3, 0, "1.txt");
  OfferFromPeer(second.Port(), 3, 0, "2.txt");
  EXPECT_EQ(BobsReceive(0).State(), TTransferState::Opening);
  EXPECT_EQ(BobsReceive(1).State(), TTransferState::Queued);
  ASSERT_TRUE(first.WaitForClient());
  first.Send("abc");
  ASSERT_TRUE(loop_.RunUntil([&] { return BobsReceive(0).State() == TTransferState::Complete; }));
  EXPECT_EQ(BobsReceive(1).State(), TTransferState::Opening);
  EXPECT_TRUE(second.WaitForClient());
}

TEST_F(DccTransferTest, StoppingClosesTheSocketAndTheOperationsKeepToTheirStates) {
  test::TLoopbackPeer peer(loop_);
  bob_.prefs.DCCReceiveAction = 1;
  uint64_t id = *OfferFromPeer(peer.Port(), 100);
  std::vector<uint64_t> ids{id};
  bob_.manager.Stop(kReceive, ids);  // waiting: nothing to stop
  EXPECT_EQ(BobsReceive().State(), TTransferState::Waiting);
  bob_.manager.Start(kReceive, ids);
  ASSERT_TRUE(peer.WaitForClient());
  peer.Send("12345");
  ASSERT_TRUE(loop_.RunUntil([&] { return BobsReceive().Position() == 5; }));
  bob_.manager.Remove(kReceive, ids);  // active: stays
  EXPECT_EQ(bob_.manager.Count(kReceive), 1u);
  // Stopping an active receive closes its socket, and the hidden partial file keeps the 5 bytes.
  bob_.manager.Stop(kReceive, ids);
  EXPECT_EQ(BobsReceive().State(), TTransferState::Stopped);
  EXPECT_TRUE(peer.Sync());
  EXPECT_FALSE(peer.HasClient());
  EXPECT_EQ(ReadFile(dir_.Path() / "bob" / "._incomplete_a.txt"), "12345");
  // ClearFinished removes the stopped receive. A stop by the user produces no report.
  bob_.manager.ClearFinished(kReceive);
  EXPECT_EQ(bob_.manager.Count(kReceive), 0u);
  EXPECT_TRUE(bob_.link.reports.empty());
}

TEST_F(DccTransferTest, ReportsAreDroppedOnceTheUnitIsGone) {
  // With the unit gone, the failure's report is dropped rather than passed to the link.
  bob_.link.has_unit = false;
  OfferFromPeer(test::FreeLoopbackPort(), 100);
  ASSERT_TRUE(loop_.RunUntil([&] { return BobsReceive().State() == TTransferState::Failed; }));
  EXPECT_TRUE(bob_.link.reports.empty());
}

}  // namespace
}  // namespace zeph
