// Ordinary messages to channels and to the unit log: the lines with the
// default formats, the keyword flag, unread marks, what the message tells
// of its sender, server notices and the ignore list.
#include <gtest/gtest.h>

#include "platform/sjis.h"
#include "protocol/incoming_fixture.h"

namespace zeph {
namespace {

using Lines = std::vector<std::string>;

// Each test starts logged in, with the echoes of our joins to #c and %jp and a join of "a" to #c,
// with "tea" as the liked keyword and the channel and keyword sounds on. What login and the joins
// sent, the macro events and the marks of #c are then thrown away, so every check sees only what
// the test's own messages cause.
class IncomingChannelTest : public test::IncomingTest {
 protected:
  void SetUp() override {
    config_.channels = {NewChannelConfig("#c", false), NewChannelConfig("%jp", false)};
    prefs_.like_keywords = {"tea"};
    prefs_.EnableChannelMessageSound = true;
    prefs_.ChannelMessageSoundFile = "channel.wav";
    prefs_.EnableKeywordSound = true;
    LogIn();
    // The second echo names the server form "#jp:*.jp", which has to land on the configured "%jp";
    // "a" joins #c so that later messages come from a member.
    Receive(":me!u@h JOIN :#c\n:me!u@h JOIN :#jp:*.jp\n:a!ua@ha JOIN :#c");
    // Sent() hands over and empties what went out, so a later Sent() in a test holds only replies
    // to that test's messages.
    Sent();
    macros_.events.clear();
    C().ClearMarks();
  }
  TChannel& C() { return *unit_->FindChannel("#c"); }
  std::string ChannelLine(const std::string& body) const { return kTimePiece + body; }
  // Expects a log with at least one line, since Count() - 1 is taken as the index.
  std::string LastLine(const TChannel& channel) const {
    return channel.Log().At(channel.Log().Count() - 1).text;
  }
  // rfind with position 0 is a prefix test: "KEYWORD tea" counts, an event merely containing
  // "KEYWORD " further in does not.
  bool KeywordEventRaised() const {
    for (const std::string& event : macros_.events) {
      if (event.rfind("KEYWORD ", 0) == 0) return true;
    }
    return false;
  }
};

TEST_F(IncomingChannelTest, AChannelMessageReachesTheChannelLogAndReportsItsKeyword) {
  // "100%s" must come through literally, and the body lacks the keyword, so only the channel sound
  // plays.
  Receive(":a!ua@ha PRIVMSG #c :hello 100%s");
  EXPECT_EQ(LastLine(C()), ChannelLine("(a) hello 100%s"));
  EXPECT_FALSE(KeywordEventRaised());
  EXPECT_EQ(view_.sounds, (Lines{"channel.wav"}));

  // This body holds "tea": a KEYWORD event, the keyword mark and a second sound that is not
  // channel.wav.
  Receive(":a!ua@ha PRIVMSG #c :some tea?");
  EXPECT_EQ(LastLine(C()), ChannelLine("(a) some tea?"));
  EXPECT_TRUE(KeywordEventRaised());
  EXPECT_TRUE(C().KeywordMark());
  // The keyword sound replaces the message sound.
  EXPECT_EQ(view_.sounds.size(), 2u);
  EXPECT_NE(view_.sounds.back(), "channel.wav");
}

TEST_F(IncomingChannelTest, AKeywordMarksTheSelectedChannelToo) {
  // Even with #c selected in the view, the keyword mark is set.
  world_->Select(unit_, &C());
  Receive(":a!ua@ha PRIVMSG #c :some tea?");
  EXPECT_TRUE(C().KeywordMark());
}

TEST_F(IncomingChannelTest, TheShortAndTheServerFormOfAChannelAreOne) {
  // Sent to the server form, the message ends up in the log of the channel configured as "%jp".
  Receive(":a!ua@ha PRIVMSG #jp:*.jp :konnichiwa");
  EXPECT_TRUE(Contains(unit_->FindChannel("%jp")->Log(), "(a) konnichiwa"));
}

TEST_F(IncomingChannelTest, ActionIsShownLikeAMessage) {
  // The string is split after \x01 because "\x01ACTION" would read the A as a further hex digit of
  // the escape; the \x01 bytes frame the CTCP ACTION.
  Receive(":a!ua@ha PRIVMSG #c :\x01""ACTION has tea\x01");
  EXPECT_EQ(LastLine(C()), ChannelLine("(a) has tea"));
  EXPECT_TRUE(KeywordEventRaised());
}

TEST_F(IncomingChannelTest, NoticesMarkNothingUnreadAndFindNoKeywordWithIgnoreNotice) {
  // IgnoreNotice is left as the fixture has it, so a notice with "tea" is logged but sets neither
  // the update mark nor a keyword event; the PRIVMSG after it shows the mark is still reachable.
  Receive(":a!ua@ha NOTICE #c :tea time");
  EXPECT_EQ(LastLine(C()), ChannelLine("(a) tea time"));
  EXPECT_FALSE(C().UpdateMark());
  EXPECT_FALSE(KeywordEventRaised());

  Receive(":a!ua@ha PRIVMSG #c :hi");
  EXPECT_TRUE(C().UpdateMark());
}

TEST_F(IncomingChannelTest, KeywordsFollowTheSendersGroup) {
  // groups[1] is the group the cases call group 2, switched off just below.
  prefs_.groups[1].masks = {"g2!*@*"};
  prefs_.self_masks = {"*!*@my.other.host"};
  prefs_.EnableGroup2 = false;
  struct Case {
    std::string prefix;
    bool keyword;
  };
  const Case cases[] = {
      {"g2!u@h", false},                // group 2 is switched off
      {"ME!u@h", false},                // our own nick, in any case
      {"twin!u@my.other.host", false},  // a Self mask
      {"a!ua@ha", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    // Events are cleared per case, so each expectation depends on that sender only.
    macros_.events.clear();
    Receive(":" + c.prefix + " PRIVMSG #c :tea");
    EXPECT_EQ(KeywordEventRaised(), c.keyword);
  }
  // With EnableNormal off, even the ordinary sender of the last case raises no keyword.
  prefs_.EnableNormal = false;
  macros_.events.clear();
  Receive(":a!ua@ha PRIVMSG #c :tea");
  EXPECT_FALSE(KeywordEventRaised());
}

TEST_F(IncomingChannelTest, ASelfMaskAloneRecognisesTheUser) {
  prefs_.self_masks = {"*!*@my.other.host"};
  Receive(":twin!u@my.other.host PRIVMSG #c :tea");
  EXPECT_FALSE(KeywordEventRaised());
}

TEST_F(IncomingChannelTest, ANoticeFindsKeywordsWhenNoticesAreNotIgnored) {
  prefs_.IgnoreNotice = false;
  Receive(":a!ua@ha NOTICE #c :tea");
  EXPECT_TRUE(KeywordEventRaised());
}

TEST_F(IncomingChannelTest, AMessageTellsTheSendersAddressAndRunsTheAutoOpCheck) {
  // No auto-op delay, us as operator and b on the auto-op list: once the message tells b's
  // address, MODE +o goes out at once.
  prefs_.EnableAutoOpDelay = false;
  world_->auto_op_masks = {"b!*@b.host"};
  C().SetOperator(true);
  C().AddMember(TMember{"b"}, false);  // from a NAMES reply: no address yet
  Receive(":b!ub@b.host PRIVMSG #c :hi");
  EXPECT_EQ(C().Members().FindMember("b")->host, "b.host");
  EXPECT_EQ(Sent(), (Lines{"MODE #c +o b"}));
  Receive(":b!ub@b.host PRIVMSG #c :again");  // nothing new learnt: no second check
  EXPECT_EQ(Sent(), Lines{});
}

TEST_F(IncomingChannelTest, AMessageForAnUnknownChannelGoesToTheUnitLog) {
  // #other is not joined: the line goes to the unit log headed "<#other>", and no channel is made
  // for it.
  Receive(":a!ua@ha PRIVMSG #other :hi there");
  EXPECT_EQ(LastUnitLine(), UnitLine("<#other> (a) hi there"));
  EXPECT_EQ(unit_->FindChannel("#other"), nullptr);
}

TEST_F(IncomingChannelTest, ServerNotices) {
  struct Case {
    std::string line;
    std::string shown;
  };
  // Notices without a nick sender show their target then the text, e.g. "AUTH *** Looking up your
  // hostname"; one to our nick shows "<me> (irc.test)".
  const Case cases[] = {
      {"NOTICE AUTH :*** Looking up your hostname", "AUTH *** Looking up your hostname"},
      {"NOTICE :just text", "just text"},
      {":irc.test NOTICE * :*** Checking", "* *** Checking"},
      {":irc.test NOTICE me :server says", "<me> (irc.test) server says"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    EXPECT_EQ(LastUnitLine(), UnitLine(c.shown));
  }
  EXPECT_EQ(unit_->Channels().size(), 2u);  // no talk with a server
}

TEST_F(IncomingChannelTest, AnIgnoredUsersMessagesAreDroppedButHisQueriesAnswered) {
  // The mask's host is "HA" while the sender's is "ha"; the test expects the match despite the
  // case.
  world_->ignore_masks = {"*!*@HA"};
  size_t lines = C().Log().Count();
  Receive(":a!ua@ha PRIVMSG #c :tea\n:a!ua@ha PRIVMSG #c :\x01""ACTION tea\x01\n:a!ua@ha NOTICE #c :tea");
  // The private message checks that no talk "a" is opened for an ignored user.
  Receive(":a!ua@ha PRIVMSG me :psst");
  EXPECT_EQ(C().Log().Count(), lines);
  EXPECT_EQ(unit_->FindChannel("a"), nullptr);
  EXPECT_TRUE(view_.sounds.empty());
  EXPECT_FALSE(KeywordEventRaised());
  // Sent() was not called since SetUp, so exactly one line also shows that none of the ignored
  // messages sent anything before the VERSION reply.
  Receive(":a!ua@ha PRIVMSG #c :\x01VERSION\x01");
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(IncomingChannelTest, NoSoundWhileAwayWithMuteOnAway) {
  // MuteOnAway is left as the fixture has it: away, no sound; switched off, the channel sound is
  // back.
  unit_->SetAway(true);
  Receive(":a!ua@ha PRIVMSG #c :hi");
  EXPECT_TRUE(view_.sounds.empty());
  prefs_.MuteOnAway = false;
  Receive(":a!ua@ha PRIVMSG #c :hi");
  EXPECT_EQ(view_.sounds, (Lines{"channel.wav"}));
}

TEST_F(IncomingChannelTest, TheBalloonAndTheTitleFlash) {
  prefs_.EnableBaloon = true;
  prefs_.FlashTitleOnUpdate = true;
  Receive(":a!ua@ha PRIVMSG #c :in front");
  EXPECT_TRUE(view_.balloons.empty());  // the program is in the foreground
  EXPECT_EQ(view_.flashes, 0);

  view_.background = true;
  Receive(":a!ua@ha PRIVMSG #c :behind");
  // The fixture joins title and text with "|": title "<#c> a", text "behind", and no third part
  // because the duration is kMessageBalloonMs.
  EXPECT_EQ(view_.balloons, (Lines{"<#c> a|behind"}));
  EXPECT_EQ(view_.balloon_sources.back(), TLinkKey::ForTarget(unit_->Id(), C().Id()));  // a click leads there
  EXPECT_EQ(view_.flashes, 1);
  // A notice still shows a balloon, but the title flash stays at one, like the missing unread
  // mark.
  Receive(":a!ua@ha NOTICE #c :a notice");  // balloon, but nothing unread
  EXPECT_EQ(view_.balloons.size(), 2u);
  EXPECT_EQ(view_.flashes, 1);

  // With the console copy off, no balloon while BalloonFollowsAllLog holds; turning that off
  // brings the balloon back.
  C().SetConsoleSwitch(false);  // the balloon follows the console copy
  Receive(":a!ua@ha PRIVMSG #c :quiet");
  EXPECT_EQ(view_.balloons.size(), 2u);
  prefs_.BalloonFollowsAllLog = false;
  Receive(":a!ua@ha PRIVMSG #c :loud");
  EXPECT_EQ(view_.balloons.size(), 3u);
}

}  // namespace
}  // namespace zeph
