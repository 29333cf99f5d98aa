// The member details a server with IRCv3 gives: the WHO that fills the
// member list tied to our request by its label or its WHOX token, account
// and away state from WHOX, and the notify list kept by MONITOR.
#include <gtest/gtest.h>

#include "platform/sjis.h"
#include "protocol/capability_fixture.h"

namespace zeph {
namespace {

using Lines = std::vector<std::string>;

class MemberDetailsTest : public test::CapabilityTest {
 protected:
  MemberDetailsTest() { prefs_.WhoTiming = 0; }
  // The names of #a are in: its members are asked for.
  Lines NamesOfA() {
    Receive(":irc.test 353 me = #a :me @bob carol\n:irc.test 366 me #a :End of NAMES");
    return Sent();
  }
  const TMember& Member(const std::string& nick) { return *A().Members().FindMember(nick); }
};

TEST_F(MemberDetailsTest, TheLabeledAnswerFillsTheListAndAnyOtherIsPrinted) {
  LogInWith("batch labeled-response");
  EXPECT_EQ(NamesOfA(), (Lines{"MODE #a", "@label=z1 WHO #a"}));

  // The user asked too, and his answer, unlabeled, comes first: printed,
  // and the list still waits for ours.
  Receive(":irc.test 352 me #a ~x x.example irc.test bob H :0 Someone Else\n:irc.test 315 me #a :End");
  EXPECT_TRUE(Contains(unit_->Log(), "*who #a : bob (~x@x.example) Someone Else [H] irc.test hop=0"));
  EXPECT_EQ(Member("bob").host, "h");
  EXPECT_FALSE(A().WhoComplete());

  size_t unit_lines = unit_->Log().Count();
  Receive("@label=z1 :irc.test BATCH +w labeled-response\n"
          "@batch=w :irc.test 352 me #a ~b b.example irc.test bob G@ :0 Bob Builder\n"
          "@batch=w :irc.test 315 me #a :End\n"
          ":irc.test BATCH -w");
  EXPECT_EQ(unit_->Log().Count(), unit_lines);
  EXPECT_EQ(Member("bob").host, "b.example");
  EXPECT_EQ(Member("bob").info2, "Bob Builder");
  EXPECT_TRUE(Member("bob").away);
  EXPECT_TRUE(A().WhoComplete());

  // The label was answered: the same label again is nobody's request.
  Receive("@label=z1 :irc.test 352 me #a ~y y.example irc.test bob H :0 Late");
  EXPECT_EQ(Member("bob").host, "b.example");
}

TEST_F(MemberDetailsTest, WhoxBringsAccountAndAwayState) {
  LogInWith("");
  Receive(":irc.test 005 me WHOX CHANTYPES=# :are supported by this server");
  EXPECT_EQ(NamesOfA(), (Lines{"MODE #a", "WHO #a %tcuhsnfar,1"}));
  Receive(":irc.test 354 me 1 #a ~b b.example irc.test bob G@ bobacct :Bob Builder\n"
          ":irc.test 354 me 1 #a ~c c.example irc.test carol H 0 :Carol\n"
          ":irc.test 354 me 7 #a ~c c.example irc.test carol H 0 :Carol\n"
          ":irc.test 315 me #a :End of WHO list");
  EXPECT_EQ(Member("bob").account, "bobacct");
  EXPECT_TRUE(Member("bob").away);
  EXPECT_TRUE(Member("bob").is_operator);
  EXPECT_EQ(Member("bob").info1, "irc.test");
  EXPECT_EQ(Member("bob").info2, "Bob Builder");
  EXPECT_EQ(Member("carol").account, "");  // "0": logged in to none
  EXPECT_FALSE(Member("carol").away);
  EXPECT_TRUE(A().WhoComplete());
  // Someone else's WHOX (another token) is printed as it came.
  EXPECT_TRUE(Contains(unit_->Log(), "*Reply(354) 7 #a ~c c.example irc.test carol H 0 Carol"));
}

TEST_F(MemberDetailsTest, TheNotifyListIsMonitoredWithinTheServersLimit) {
  prefs_.ison_targets = {"alice", "ALICE", "bob", "carol"};
  LogInWith("");
  Receive(":irc.test 005 me MONITOR=2 :are supported by this server");
  EXPECT_EQ(Sent(), (Lines{"MONITOR + alice,bob"}));
  EXPECT_TRUE(Contains(unit_->Log(), Sjis("通知リストのうち1人はサーバの上限(2人)を超えるため通知されません")));
  // Announced again in the same session: asked once.
  Receive(":irc.test 005 me MONITOR=2 :are supported by this server");
  EXPECT_EQ(Sent(), Lines{});

  Receive(":irc.test 730 me :alice!a@a.example,bob\n:irc.test 731 me :alice");
  EXPECT_TRUE(Contains(unit_->Log(), Sjis("alice (a@a.example) はオンラインです")));
  EXPECT_TRUE(Contains(unit_->Log(), Sjis("bob はオンラインです")));
  EXPECT_TRUE(Contains(unit_->Log(), Sjis("alice はオフラインです")));

  // extended-monitor: a monitored partner's away state reaches his talk.
  TChannel* talk = unit_->OpenTalk("alice", "a", "a.example");
  Receive(":alice!a@a.example AWAY :gone");
  EXPECT_TRUE(talk->Members().FindMember("alice")->away);

  // Without PrintIsonInfoOnServerLog the news goes to the console alone.
  prefs_.PrintIsonInfoOnServerLog = false;
  size_t unit_lines = unit_->Log().Count();
  Receive(":irc.test 731 me :bob");
  EXPECT_EQ(unit_->Log().Count(), unit_lines);
  EXPECT_TRUE(Contains(world_->Console(), Sjis("bob はオフラインです")));
}

}  // namespace
}  // namespace zeph
