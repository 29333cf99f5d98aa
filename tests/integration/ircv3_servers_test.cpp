// Two units on a real IRCv3 server (InspIRCd with its ircv3 modules and
// real services): what each capability makes the other unit show.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/world.h"
#include "platform/poll_loop.h"
#include "platform/sjis.h"
#include "protocol/command_line_message.h"
#include "protocol/protocol.h"
#include "support/inspircd_server.h"
#include "support/loopback_peer.h"
#include "support/prerequisite.h"
#include "support/test_certificates.h"

namespace zeph {
namespace {

using test::TTestCertificates;

class Ircv3ServersTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    certificates_ = TTestCertificates::Get(&why);
    if (!certificates_) ZEPH_SKIP_OR_FAIL(why);
    setenv("SSL_CERT_FILE", certificates_->authority.c_str(), 1);
    test::UseFakeHostLookup();
    if (!server_.Start(*certificates_, true)) ZEPH_SKIP_OR_FAIL(server_.Error());
  }
  void TearDown() override {
    world_.reset();
    unsetenv("SSL_CERT_FILE");
  }
  // alice logs in to her account with SASL, joins and goes away; bob,
  // who has no account and is on alice's notify list, joins after her.
  void ConnectBoth() {
    prefs_.ison_targets = {"bob"};
    prefs_.WhoTiming = 0;  // members asked for at once
    world_ = std::make_unique<TWorld>(loop_, prefs_, formats_);
    handlers_ = std::make_unique<TProtocol>(*world_);
    world_->SetProtocol(handlers_.get());
    TServerConfig alice = server_.UnitConfig("alice");
    alice.sasl_mechanism = kSaslPlain;
    alice.sasl_username = test::TInspircdServer::kAccount;
    alice.sasl_password = test::TInspircdServer::kPassword;
    alice.channels = {NewChannelConfig("#v", true)};
    TServerConfig bob = server_.UnitConfig("bob");
    bob.channels = {NewChannelConfig("#v", true)};
    TWorldConfig tree;
    tree.units = {alice, bob};
    world_->LoadUnits(tree);
    world_->Attach();
    alice_ = world_->Units()[0].get();
    bob_ = world_->Units()[1].get();
    alice_->Connect();
    ASSERT_TRUE(RunUntil([&] { return ChannelOf(*alice_) && ChannelOf(*alice_)->NamesComplete(); }));
    alice_->SendAway("brb");
    bob_->Connect();
    ASSERT_TRUE(RunUntil([&] { return Member(*alice_, "bob") && ChannelOf(*bob_) && Member(*bob_, "alice"); }));
  }
  bool RunUntil(const std::function<bool()>& done) { return loop_.RunUntil(done, 30000); }
  static TChannel* ChannelOf(TUnit& unit) {
    TChannel* channel = unit.FindChannel("#v");
    return channel && channel->IsJoined() ? channel : nullptr;
  }
  static const TMember* Member(TUnit& unit, const std::string& nick) {
    TChannel* channel = ChannelOf(unit);
    return channel ? channel->Members().FindMember(nick) : nullptr;
  }
  static int LinesWith(const TTreeNode& node, const std::string& part) {
    int count = 0;
    for (size_t i = 0; i < node.Log().Count(); ++i) count += node.Log().At(i).text.find(part) != std::string::npos;
    return count;
  }

  const TTestCertificates* certificates_ = nullptr;
  test::TInspircdServer server_;
  TPollLoop loop_;
  TPreferences prefs_;
  TMessageFormat formats_;
  std::unique_ptr<TWorld> world_;
  std::unique_ptr<TProtocol> handlers_;
  TUnit* alice_ = nullptr;
  TUnit* bob_ = nullptr;
};

TEST_F(Ircv3ServersTest, TheCapabilitiesChangeWhatTheOtherUnitShows) {
  ConnectBoth();
  for (const char* name : {"server-time", "echo-message", "batch", "message-tags", "account-tag", "account-notify",
                           "extended-join", "away-notify", "chghost", "invite-notify", "multi-prefix",
                           "userhost-in-names", "setname", "cap-notify", "labeled-response"}) {
    EXPECT_TRUE(bob_->Capabilities().IsEnabled(name)) << name;
  }
  // extended-join told alice bob's real name (and that he has no account);
  // userhost-in-names gave bob alice's address without a WHO.
  EXPECT_EQ(Member(*alice_, "bob")->info2, "Test bob");
  EXPECT_EQ(Member(*alice_, "bob")->account, "");
  EXPECT_FALSE(Member(*bob_, "alice")->host.empty());
  // bob's WHOX, labeled, told him alice's account and away state, and
  // filled his list without a printed line.
  ASSERT_TRUE(RunUntil([&] { return ChannelOf(*bob_)->WhoComplete(); }));
  EXPECT_TRUE(bob_->Support().whox);
  EXPECT_EQ(Member(*bob_, "alice")->account, test::TInspircdServer::kAccount);
  EXPECT_TRUE(Member(*bob_, "alice")->away);
  EXPECT_EQ(Member(*bob_, "alice")->info1, "irc.test");
  EXPECT_EQ(LinesWith(*bob_, "*who"), 0);
  // MONITOR told alice when bob came.
  ASSERT_TRUE(RunUntil([&] { return LinesWith(*alice_, Sjis("はオンラインです")) == 1; }));
  EXPECT_EQ(LinesWith(*alice_, Sjis("bob はオフラインです")), 1);

  // echo-message: alice's line shows once, from the echo. (Her flood
  // budget, spent on the login, MONITOR and AWAY, comes back first.)
  loop_.Advance(10000);
  SendOwnMessage(*alice_, "#v", "hello from alice", TUnit::TMessageType::Privmsg, true);
  ASSERT_TRUE(RunUntil([&] { return LinesWith(*ChannelOf(*alice_), "hello from alice") == 1 &&
                                    LinesWith(*ChannelOf(*bob_), "hello from alice") == 1; }));
  // account-tag: her line told bob her account.
  EXPECT_EQ(Member(*bob_, "alice")->account, test::TInspircdServer::kAccount);

  // away-notify and setname reach the member without a line.
  size_t alice_lines = ChannelOf(*alice_)->Log().Count();
  bob_->SendAway("lunch");
  bob_->SendCommand("SETNAME", std::string(), ":Bob Renamed", 2, 0);
  ASSERT_TRUE(RunUntil([&] { return Member(*alice_, "bob")->away && Member(*alice_, "bob")->info2 == "Bob Renamed"; }));
  bob_->SendAway(std::string());
  ASSERT_TRUE(RunUntil([&] { return !Member(*alice_, "bob")->away; }));
  EXPECT_EQ(ChannelOf(*alice_)->Log().Count(), alice_lines);
}

}  // namespace
}  // namespace zeph
