// Channel replies on the wire: the member list that NAMES and WHO fill,
// what a channel we create gets, modes and topics, refusals and retries.
#include <gtest/gtest.h>

#include "numeric_test_fixture.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

using Lines = std::vector<std::string>;

// #c is configured with mode +nt and topic "hello", "+p" with +t and "hi"; WhoTiming 0 and no
// auto-op delay make WHO and MODE +o go out at once. LogIn's output is discarded.
class ChannelRepliesTest : public test::NumericTest {
 protected:
  void SetUp() override {
    TChannelConfig c = NewChannelConfig("#c", false);
    c.mode = "+nt";
    c.topic = "hello";
    TChannelConfig plus = NewChannelConfig("+p", false);
    plus.mode = "+t";
    plus.topic = "hi";
    config_.channels = {c, plus};
    prefs_.WhoTiming = 0;
    prefs_.EnableAutoOpDelay = false;
    LogIn();
    Sent();
  }
  TChannel& C() { return *unit_->FindChannel("#c"); }
  // Our JOIN and the NAMES answer.
  void Join(const std::string& channel, const std::string& names) {
    // One receive holds our JOIN from me.host, the 353 names and the 366 end, so the names are
    // complete when it returns.
    Receive(":me!u@me.host JOIN :" + channel + "\n:irc.test 353 me = " + channel + " :" + names +
            "\n:irc.test 366 me " + channel + " :End of NAMES list");
  }
};

TEST_F(ChannelRepliesTest, AChannelWeCreateGetsItsModeThenItsTopic) {
  // "@me" alone: operator, so the configured mode and then the topic are sent, and with nobody
  // else WHO counts as complete.
  Join("#c", "@me");
  EXPECT_TRUE(SentIs({"MODE #c +nt", "TOPIC #c :hello"}));
  EXPECT_TRUE(C().IsOperator());
  EXPECT_TRUE(C().NamesComplete());
  EXPECT_TRUE(C().WhoComplete());  // nobody to ask about
  const TMember* self = C().Members().FindMember("me");
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->host, "me.host");  // the JOIN's address survives NAMES
  EXPECT_TRUE(self->is_operator);
}

TEST_F(ChannelRepliesTest, APlusChannelGetsNeitherModeNorTopic) {
  // A "+" channel gets nothing sent, though we are operator and it has a mode and topic
  // configured.
  Join("+p", "@me");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ChannelRepliesTest, AloneWithoutOperatorAsksForTheModesAndStillSetsTheTopic) {
  // Without "@", the mode is only asked for with a bare MODE, but the configured topic is still
  // sent.
  Join("#c", "me");
  EXPECT_TRUE(SentIs({"MODE #c", "TOPIC #c :hello"}));
  EXPECT_FALSE(C().IsOperator());
}

TEST_F(ChannelRepliesTest, NamesAndWhoFillTheMemberList) {
  // Others are present, so WHO is sent; "@+dave" gets both operator and voice.
  Join("#c", "@me bob +carol @+dave");
  EXPECT_TRUE(SentIs({"MODE #c", "WHO #c"}));
  EXPECT_EQ(C().Members().MemberCount(), 4);
  EXPECT_TRUE(C().Members().FindMember("carol")->has_voice);
  // Every mark counts (multi-prefix).
  ASSERT_NE(C().Members().FindMember("dave"), nullptr);
  EXPECT_TRUE(C().Members().FindMember("dave")->is_operator);
  EXPECT_TRUE(C().Members().FindMember("dave")->has_voice);
  EXPECT_TRUE(Contains(C().Log(), "*names : @me bob +carol @+dave"));
  EXPECT_FALSE(C().WhoComplete());

  size_t lines = C().Log().Count();
  // In "G@" the "@" makes bob operator; the hop count "2" is cut from the real name, leaving "Bob
  // Builder".
  Receive(":irc.test 352 me #c ~b b.example irc.test bob G@ :2 Bob Builder\n"
          ":irc.test 352 me #c ~c c.example irc.test carol H :0 Carol");
  EXPECT_EQ(C().Log().Count(), lines);  // nothing printed
  const TMember* bob = C().Members().FindMember("bob");
  EXPECT_EQ(bob->user, "~b");
  EXPECT_EQ(bob->host, "b.example");
  EXPECT_EQ(bob->info1, "irc.test");
  EXPECT_EQ(bob->info2, "Bob Builder");
  EXPECT_TRUE(bob->is_operator);
  // carol's "H" carries no "+", so WHO clears the voice NAMES gave her.
  EXPECT_FALSE(C().Members().FindMember("carol")->has_voice);

  Receive(":irc.test 315 me #c :End of WHO list");
  EXPECT_TRUE(C().WhoComplete());
  // The first 315 completes the list and logs the success line.
  EXPECT_EQ(LastBody(C().Log()), Sjis("メンバ情報を取得しました"));
  // The end of every later WHO list is shown as well.
  size_t shown = C().Log().Count();
  Receive(":irc.test 315 me #c :End of WHO list");
  EXPECT_EQ(C().Log().Count(), shown + 1);
  EXPECT_EQ(LastBody(C().Log()), Sjis("メンバ情報を取得しました"));
  // A later WHO of the user is printed, not taken.
  Receive(":irc.test 352 me #c ~x x.example irc.test bob H :0 Someone Else");
  EXPECT_EQ(C().Members().FindMember("bob")->host, "b.example");
  EXPECT_TRUE(Contains(unit_->Log(), "*who #c : bob (~x@x.example) Someone Else [H] irc.test hop=0"));
}

TEST_F(ChannelRepliesTest, TheEndOfWhoGivesOperatorToAutoOpUsers) {
  world_->auto_op_masks = {"carol!*@c.example"};
  Join("#c", "@me carol");
  ASSERT_TRUE(SentIs({"MODE #c", "WHO #c"}));
  // Once WHO has told carol's address, the end of the list sends her MODE +o.
  Receive(":irc.test 352 me #c ~c c.example irc.test carol H :0 Carol\n:irc.test 315 me #c :End of WHO list");
  EXPECT_TRUE(SentIs({"MODE #c +o carol"}));
}

TEST_F(ChannelRepliesTest, WhoTimingDecidesWhenMembersAreAskedFor) {
  // With WHO timing 1 the queue is idle, so WHO goes out at once; its wait is 3, as 2 / 60 rounds
  // to 0.
  prefs_.WhoTiming = 1;
  Join("#c", "me bob");
  EXPECT_TRUE(SentIs({"MODE #c", "WHO #c"}));  // the queue sends at once when idle
  EXPECT_EQ(unit_->WhoQueue().Wait(), 3);  // two members: 2 / 60 + 3

  // With timing 3, a rejoin sends only MODE and no WHO.
  prefs_.WhoTiming = 3;
  Receive(":me!u@h PART #c\n");
  Join("#c", "me bob");
  EXPECT_TRUE(SentIs({"MODE #c"}));
}

TEST_F(ChannelRepliesTest, AnAnonymousChannelKeepsItsWhoRepliesOutOfTheMemberList) {
  Join("#c", "me bob");
  // Mode +a makes the channel anonymous: its WHO replies are printed, never stored.
  Receive(":irc.test 324 me #c +an");
  EXPECT_TRUE(C().Mode().a);
  Receive(":irc.test 352 me #c ~b b.example irc.test bob H :0 Bob");
  EXPECT_EQ(C().Members().FindMember("bob")->host, "");
  EXPECT_TRUE(Contains(unit_->Log(), "*who #c : bob"));
}

TEST_F(ChannelRepliesTest, ModeAndTopicRepliesUpdateAJoinedChannel) {
  Join("#c", "me bob");
  // The 329 and 333 replies carry time 0; only the text before the time is checked, and all four
  // lines go to the channel log, not the unit log.
  Receive(":irc.test 324 me #c +ntk secret\n:irc.test 332 me #c :the topic\n"
          ":irc.test 329 me #c 0\n:irc.test 333 me #c bob 0");
  EXPECT_TRUE(C().Mode().n);
  EXPECT_TRUE(C().Mode().t);
  EXPECT_EQ(C().Mode().key, "secret");
  EXPECT_EQ(C().Topic(), "the topic");
  EXPECT_TRUE(Contains(C().Log(), "*mode +ntk secret"));
  EXPECT_TRUE(Contains(C().Log(), "*topic : the topic"));
  EXPECT_TRUE(Contains(C().Log(), "*created at "));
  EXPECT_TRUE(Contains(C().Log(), "*bob set the topic at "));
  EXPECT_FALSE(Contains(unit_->Log(), "*topic : the topic"));

  // "+" alone changes and prints nothing; the record is replaced, not merged.
  Receive(":irc.test 324 me #c +\n:irc.test 324 me #c +m\n:irc.test 331 me #c :No topic is set");
  EXPECT_TRUE(C().Mode().m);
  EXPECT_FALSE(C().Mode().n);
  EXPECT_EQ(C().Mode().key, "");
  EXPECT_EQ(C().Topic(), "");
}

TEST_F(ChannelRepliesTest, RepliesAboutAChannelWeLeftGoToTheUnitLog) {
  Join("#c", "me bob");
  // After our PART, the topic and names replies go to the unit log and the channel keeps neither.
  Receive(":me!u@h PART #c\n:irc.test 332 me #c :elsewhere\n:irc.test 353 me = #c :x y\n:irc.test 366 me #c :End");
  EXPECT_EQ(C().Topic(), "");
  EXPECT_EQ(C().Members().MemberCount(), 0);
  EXPECT_TRUE(Contains(unit_->Log(), "*topic : elsewhere"));
  EXPECT_TRUE(Contains(unit_->Log(), "*names : x y"));
}

TEST_F(ChannelRepliesTest, LosingTheLastOtherMemberRecreatesTheChannelWithItsSettings) {
  Join("#c", "me bob");
  Receive(":irc.test 324 me #c +k key\n:irc.test 332 me #c :old topic");
  ASSERT_TRUE(SentIs({"MODE #c", "WHO #c"}));
  // Left alone without operator, we part and rejoin with the key learnt from 324, then restore the
  // old topic.
  Receive(":bob!b@h PART #c :bye");
  EXPECT_TRUE(SentIs({"PART #c :Leaving...", "JOIN #c key", "TOPIC #c :old topic"}));
  Receive(":me!u@h PART #c\n");
  // Rejoining as operator sends the configured mode and topic again, once Tick(10) lets them past
  // the flood budget.
  Join("#c", "@me");
  Tick(10);  // the flood budget lets MODE and TOPIC go
  EXPECT_TRUE(SentIs({"MODE #c +nt", "TOPIC #c :hello"}));
}

TEST_F(ChannelRepliesTest, NoRecoveryBeforeTheMemberListIsComplete) {
  // A 353 without its 366 leaves the names incomplete, so bob leaving triggers nothing.
  Receive(":me!u@h JOIN :#c\n:irc.test 353 me = #c :me bob");
  Sent();
  Receive(":bob!b@h PART #c :bye");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ChannelRepliesTest, RefusedChannelsAreRetriedEvery437IntervalUntilTheCountIsUsedUp) {
  prefs_.Error437RejoinInterval = 30;
  prefs_.Error437RejoinCount = 1;
  unit_->SendJoin("#busy", "key");
  EXPECT_TRUE(SentIs({"JOIN #busy key"}));
  Receive(":irc.test 437 me #busy :Nick/channel is temporarily unavailable");
  EXPECT_TRUE(Contains(unit_->Log(), "*Error(437) #busy Nick/channel is temporarily unavailable"));
  // The interval is 30 seconds: after 29 nothing, one more second sends the retry with its key.
  Tick(29);
  EXPECT_TRUE(Sent().empty());
  Tick();
  EXPECT_TRUE(SentIs({"JOIN #busy key"}));
  // Refused more often than Error437RejoinCount: given up.
  Receive(":irc.test 437 me #busy :unavailable");
  Tick(60);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ChannelRepliesTest, AFinalRefusalDropsTheKeyOfAQueuedRetry) {
  prefs_.Error437RejoinInterval = 30;
  unit_->SendJoin("#busy", "key");
  ASSERT_TRUE(SentIs({"JOIN #busy key"}));
  // The 474 after the 437 still leaves the retry queued, but without the key.
  Receive(":irc.test 437 me #busy :unavailable\n:irc.test 474 me #busy :Cannot join channel (+b)");
  Tick(30);
  EXPECT_TRUE(SentIs({"JOIN #busy"}));
}

TEST_F(ChannelRepliesTest, A437ForAChannelIsNotRetriedWhenSwitchedOff) {
  prefs_.RejoinOnError437 = false;
  prefs_.Error437RejoinInterval = 5;
  unit_->SendJoin("#busy", "");
  ASSERT_TRUE(SentIs({"JOIN #busy"}));
  // With RejoinOnError437 off, no retry follows, even after the interval.
  Receive(":irc.test 437 me #busy :unavailable");
  Tick(10);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ChannelRepliesTest, ASafeChannelThatDoesNotExistIsCreated) {
  unit_->SendJoin("!chan", "");
  EXPECT_TRUE(SentIs({"JOIN !chan"}));
  size_t lines = unit_->Log().Count();
  // The first 403 for a "!" channel is answered with "JOIN !!chan" and nothing is printed.
  Receive(":irc.test 403 me !chan :No such channel");
  EXPECT_TRUE(SentIs({"JOIN !!chan"}));
  EXPECT_EQ(unit_->Log().Count(), lines);
  // Asked once: a second 403 is an ordinary error.
  Receive(":irc.test 403 me !chan :No such channel");
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Contains(unit_->Log(), "*Error(403) !chan No such channel"));

  // A refusal removes the name from the request set.
  unit_->SendJoin("!other", "");
  // After the 471 the 403 finds no request and is not answered: the only line sent is the original
  // JOIN.
  Receive(":irc.test 471 me !other :Cannot join channel (+l)\n:irc.test 403 me !other :No such channel");
  EXPECT_TRUE(SentIs({"JOIN !other"}));
}

}  // namespace
}  // namespace zeph
