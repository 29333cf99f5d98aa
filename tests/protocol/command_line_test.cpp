// The input line and the command line against a scripted server: the
// command table, own lines and macro events, long messages in pieces, DCC
// chat targets, pasted blocks.
#include <gtest/gtest.h>

#include "engine/encoding.h"
#include "platform/sjis.h"
#include "protocol/command_line.h"
#include "support/session_fixture.h"

namespace zeph {
namespace {

using Lines = std::vector<std::string>;

// The macro engine's view of our own messages and of unknown commands.
class TOwnEventRecorder : public test::TMacroRecorder {
 public:
  // Each own message is recorded as one string such as "me!u@h|PRIVMSG|#c|plain", so a test can
  // compare the whole sequence at once.
  Lines own_events;  // prefix, command and parameters joined by "|"
  Lines unknown;     // command, target and rest joined by "|"
  // This is the answer OnUnknownCommand gives. When it is true the macros take the command and
  // nothing goes to the server.
  bool takes_unknown = false;

  void OnProgramEvent(TUnit&, const TIrcMessage& event) override {
    std::string text = event.prefix + "|" + event.command;
    for (const std::string& p : event.params) text += "|" + p;
    own_events.push_back(text);
  }
  // Records every offer, including ones that are then declined, so a test can tell an offer that
  // was passed on from one that was never made.
  bool OnUnknownCommand(TUnit&, const std::string& command, const std::string& target,
                        const std::string& rest) override {
    unknown.push_back(command + "|" + target + "|" + rest);
    return takes_unknown;
  }
};

// DCC chats that take every line while connected.
class TChatRecorder : public TDccHooks {
 public:
  // When false, SendChatLine refuses the line, and SubmitInput and SendMultiLine then report
  // failure for chats.
  bool connected = true;
  Lines lines;  // chat name, ":", text
  void RenamePeer(TUnit&, const std::string&, const std::string&) override {}
  bool SendChatLine(TUnit&, TChannel& chat, const std::string& text) override {
    if (!connected) return false;
    lines.push_back(chat.Name() + ":" + text);
    return true;
  }
};

class CommandLineTest : public test::SessionTest {
 protected:
  // "%jp" and "!safe" are short channel names that the command table expects to expand: "%jp" to
  // "#jp:*.jp", and "!safe" to the full "!ABCDEsafe" once the server reports that join.
  CommandLineTest() {
    prefs_.EnableAutoPong = false;
    config_.channels = {NewChannelConfig("#c", false), NewChannelConfig("%jp", false),
                        NewChannelConfig("!safe", false)};
  }
  // The world holds pointers to events_ and chats_. Members of this class are destroyed before the
  // base members, so the world is released first and never outlives the recorders it calls.
  ~CommandLineTest() override { world_.reset(); }

  // The hooks are installed as soon as the world exists, so no event after the world is created
  // can miss the recorders.
  void OnWorldCreated() override {
    world_->SetMacros(&events_);
    world_->SetDcc(&chats_);
  }

  // Logged in and in #c, as the server writes us, with nothing in flight.
  void Enter() {
    LogIn();
    Receive(":me!u@h JOIN :#c");
    Settle();
    // Draining after the join starts each test with an empty queue and no flood penalty, so its
    // Sent() holds only its own lines.
    Drain();
  }
  // Lets everything queued out and the flood budget recover.
  Lines Drain() {
    Settle();
    const TIrcConnection& connection = unit_->Connection();
    // The loop is capped at 60 ticks: a penalty that does not recover by then returns only what
    // has gone out so far instead of looping forever.
    for (int i = 0; i < 60 && (connection.QueuedCount() > 0 || connection.PenaltySum() > 0); ++i) Tick();
    return Sent();
  }
  Lines Run(const std::string& line) {
    // false marks the line as typed by the user. Tests that pass true show that lines from macros
    // are not offered back to them, neither as own events nor as unknown commands.
    ExecuteCommandLine(*unit_, line, false);
    return Drain();
  }
  TChannel& C() { return *unit_->FindChannel("#c"); }
  // The chat channel is named "=" plus the nick, which is the form the chat recorder logs and
  // message targets use.
  TChannel& OpenChat(const std::string& nick) { return *unit_->OpenDccChat(nick, "pu", "ph"); }

  TOwnEventRecorder events_;
  TChatRecorder chats_;
};

TEST_F(CommandLineTest, CommandTable) {
  Enter();
  // The server joins us to the full "!ABCDEsafe", which is what lets the short "!safe" in a later
  // PART case resolve to it.
  Receive(":me!u@h JOIN :!ABCDEsafe");
  Drain();
  struct TCase {
    const char* line;
    Lines sent;
  };
  // An empty list means nothing reached the server. Empty nicks in a kick list are dropped, and an
  // empty list fails. Words after a closing CTCP frame are cut. "<bold>" becomes the control byte.
  // Extra parameters to NICK are discarded.
  const TCase cases[] = {
      {"kick #c x,y,z bye", {"KICK #c x,y,z :bye"}},
      {"kick #c x,,y :two words", {"KICK #c x,y :two words"}},
      {"topic #c :", {"TOPIC #c :"}},
      {"topic #c", {"TOPIC #c"}},
      {"topic #c ::)", {"TOPIC #c ::)"}},
      {"topic #c new topic", {"TOPIC #c :new topic"}},
      {"Msg nick hi there", {"PRIVMSG nick :hi there"}},
      {"notice nick :hi", {"NOTICE nick :hi"}},
      {"action #c waves", {"PRIVMSG #c :\x01" "ACTION waves\x01"}},
      {"privmsg nick :\x01" "ACTION waves\x01", {"PRIVMSG nick :\x01" "ACTION waves\x01"}},
      {"notice nick \x01VERSION v1\x01 tail", {"NOTICE nick :\x01VERSION v1\x01"}},
      {"ctcpquery nick version", {"PRIVMSG nick :\x01version\x01"}},
      {"ctcpreply nick TIME now", {"NOTICE nick :\x01TIME now\x01"}},
      {"ctcpquery nick", {"PRIVMSG nick :\x01\x01"}},
      {"ctcpreply nick", {"NOTICE nick :\x01\x01"}},
      {"nick newnick extra", {"NICK newnick"}},
      {"mode #c +o-v x y", {"MODE #c +o-v x y"}},
      {"mode %jp +t", {"MODE #jp:*.jp +t"}},
      {"part #c", {"PART #c :"}},
      {"part %jp,!safe bye", {"PART #jp:*.jp,!ABCDEsafe :bye"}},
      {"join %jp,#b key", {"JOIN #jp:*.jp,#b key"}},
      {"away gone", {"AWAY :gone"}},
      {"away", {"AWAY"}},
      {"invite bob %jp", {"INVITE bob #jp:*.jp"}},
      {"whois bob", {"WHOIS bob"}},
      {"msg #c <bold>hi", {"PRIVMSG #c :\x02hi"}},
      {"privmsg nick :", {}},
      {"msg", {}},
      {"kick #c", {}},
      {"kick #c ,", {}},
      {"mode", {}},
      {"invite bob", {"INVITE bob"}},
      {"invite", {}},
      {"", {}},
      {"   ", {}},
      {"quit bye", {"QUIT :bye"}},
  };
  // Run drains after each line, so each case sees only its own output.
  for (const TCase& c : cases) EXPECT_EQ(Run(c.line), c.sent) << c.line;
}

TEST_F(CommandLineTest, KickPenaltyGrowsWithTheNicks) {
  Enter();
  ExecuteCommandLine(*unit_, "kick #c x,y,z bye", false);
  Settle();
  // The penalty is read after Settle and before Drain, while the KICK is still counted. Three
  // nicks cost 7.
  EXPECT_EQ(unit_->Connection().PenaltySum(), 7);
  // Draining first lets the penalty fall back, so the five-nick KICK is measured from zero and
  // reads 10.
  Drain();
  ExecuteCommandLine(*unit_, "kick #c a,b,c,d,e", false);
  Settle();
  EXPECT_EQ(unit_->Connection().PenaltySum(), 10);
}

TEST_F(CommandLineTest, CtcpPingCarriesTheTick) {
  Enter();
  // The tick is read before the command runs, and the reply must carry exactly this value.
  std::string tick = std::to_string(loop_.NowMs());
  EXPECT_EQ(Run("ctcpping nick"), (Lines{"PRIVMSG nick :\x01PING " + tick + "\x01"}));
}

TEST_F(CommandLineTest, CtcpByPrivmsgIsAQueryNotAMessage) {
  Enter();
  EXPECT_EQ(Run("privmsg nick \x01VERSION\x01"), (Lines{"PRIVMSG nick :\x01VERSION\x01"}));
  // A CTCP frame in PRIVMSG is a query: it is neither an own-message event nor a line in the unit
  // log.
  EXPECT_TRUE(events_.own_events.empty());
  EXPECT_FALSE(Contains(unit_->Log(), "VERSION"));
}

TEST_F(CommandLineTest, UnknownCommandGoesToTheMacrosOrRaw) {
  Enter();
  // The macros see an unknown command first, with an empty target and the rest as one string. If
  // they decline it, the command is sent uppercased and raw.
  EXPECT_EQ(Run("foo bar baz"), (Lines{"FOO bar baz"}));
  EXPECT_EQ(events_.unknown, (Lines{"FOO||bar baz"}));

  events_.takes_unknown = true;
  EXPECT_EQ(Run("foo bar"), Lines{});
  // Known IRC commands and commands from macros are never offered.
  EXPECT_EQ(Run("lusers"), (Lines{"LUSERS"}));
  // true marks a line from the macros: it is sent raw without being offered again, so an unknown
  // command cannot loop back into them.
  ExecuteCommandLine(*unit_, "bar x", true);
  EXPECT_EQ(Drain(), (Lines{"BAR x"}));
  EXPECT_EQ(events_.unknown, (Lines{"FOO||bar baz", "FOO||bar"}));

  world_->macros_stopped = true;
  // With macros stopped the command is not offered and goes out raw even though takes_unknown is
  // still true.
  EXPECT_EQ(Run("foo"), (Lines{"FOO"}));
}

TEST_F(CommandLineTest, OwnMessagesArePrintedAndOfferedToMacros) {
  Enter();
  Receive(":me!u@h JOIN :#jp:*.jp");
  Drain();
  Run("msg #c,%jp,nick hello");
  // A single event carries the whole target list, with "%jp" already expanded to its server form.
  EXPECT_EQ(events_.own_events, (Lines{"me!u@h|PRIVMSG|#c,#jp:*.jp,nick|hello"}));
  EXPECT_TRUE(Contains(C().Log(), "hello"));
  EXPECT_TRUE(Contains(unit_->FindChannel("%jp")->Log(), "hello"));
  // A nick without a talk: the line goes to the unit log.
  EXPECT_TRUE(Contains(unit_->Log(), "hello"));

  events_.own_events.clear();
  ExecuteCommandLine(*unit_, "notice #c from a macro", true);
  EXPECT_EQ(Drain(), (Lines{"NOTICE #c :from a macro"}));
  // A notice from the macros is still printed in #c but never offered back to them.
  EXPECT_TRUE(events_.own_events.empty());
  EXPECT_TRUE(Contains(C().Log(), "from a macro"));
}

TEST_F(CommandLineTest, MessageToDccChatAndServerTargets) {
  Enter();
  TChannel& chat = OpenChat("b");
  // Targets starting with "=" go to the DCC chat; only "a" reaches the server. The chat's event is
  // recorded before the server message's.
  EXPECT_EQ(Run("msg a,=b hi"), (Lines{"PRIVMSG a :hi"}));
  EXPECT_EQ(chats_.lines, (Lines{"=b:hi"}));
  EXPECT_TRUE(Contains(chat.Log(), "hi"));
  EXPECT_EQ(events_.own_events, (Lines{"me!u@h|DCCCHATMESSAGE|=b|hi", "me!u@h|PRIVMSG|a|hi"}));

  // An unknown or closed chat gets nothing.
  chats_.connected = false;
  // A closed chat and an unknown one both drop the line, and nothing is logged for them.
  EXPECT_EQ(Run("msg =b,=nobody again"), Lines{});
  EXPECT_FALSE(Contains(chat.Log(), "again"));
}

TEST_F(CommandLineTest, CommandsWhileDisconnectedAreDropped) {
  // With reconnecting off, the closed connection leaves the unit idle instead of connecting again.
  prefs_.Reconnect = false;
  Start();  // registering: commands go out
  Sent();
  EXPECT_EQ(Run("nick other"), (Lines{"NICK other"}));
  server_.CloseClient();
  Settle();
  ASSERT_EQ(unit_->State(), TUnitState::Idle);
  events_.takes_unknown = true;
  // While idle a command is dropped before the macros see it, even though they would take it.
  EXPECT_EQ(Run("foo"), Lines{});
  EXPECT_TRUE(events_.unknown.empty());
}

TEST_F(CommandLineTest, SubmittedTextGoesToTheSelectedTarget) {
  Enter();
  // The flags after the text are notice, action, and whether a leading command prefix may run a
  // command.
  EXPECT_TRUE(SubmitInput(*unit_, &C(), "plain", false, false, true));
  EXPECT_TRUE(SubmitInput(*unit_, &C(), "quiet", true, false, true));
  EXPECT_TRUE(SubmitInput(*unit_, &C(), "waves", true, true, true));
  EXPECT_TRUE(SubmitInput(*unit_, &C(), "/join #a", false, false, true));
  // An invitation without a channel is to the channel it was typed in.
  EXPECT_TRUE(SubmitInput(*unit_, &C(), "/invite bob", false, false, true));
  EXPECT_TRUE(SubmitInput(*unit_, &C(), "/invite bob #other", false, false, true));
  // Without a selected target no channel is added, and INVITE goes out with the nick alone.
  EXPECT_TRUE(SubmitInput(*unit_, nullptr, "/invite bob", false, false, true));
  EXPECT_EQ(Drain(), (Lines{"PRIVMSG #c :plain", "NOTICE #c :quiet", "PRIVMSG #c :\x01" "ACTION waves\x01",
                            "JOIN #a", "INVITE bob #c", "INVITE bob #other", "INVITE bob"}));
  // Commands such as /join and /invite raise no own-message events; only plain text, notices and
  // actions do.
  EXPECT_EQ(events_.own_events,
            (Lines{"me!u@h|PRIVMSG|#c|plain", "me!u@h|NOTICE|#c|quiet", "me!u@h|ACTION|#c|waves"}));

  // With commands off, or not allowed by the caller, the prefix is text.
  prefs_.EnableCommand = false;
  EXPECT_TRUE(SubmitInput(*unit_, &C(), "/join #a", false, false, true));
  prefs_.EnableCommand = true;
  EXPECT_TRUE(SubmitInput(*unit_, &C(), "/join #b", false, false, false));
  // An empty command prefix turns command lines off as well, so "/join #c" goes out as text.
  prefs_.CommandPrefix = "";
  EXPECT_TRUE(SubmitInput(*unit_, &C(), "/join #c", false, false, true));
  EXPECT_EQ(Drain(), (Lines{"PRIVMSG #c :/join #a", "PRIVMSG #c :/join #b", "PRIVMSG #c :/join #c"}));
}

TEST_F(CommandLineTest, TextIsNotSentWhileUnregisteredOrToAnInactiveTarget) {
  Start();
  Sent();
  TChannel& c = *unit_->FindChannel("#c");
  // Before 001 nothing is sent, whether typed or pasted.
  EXPECT_FALSE(SubmitInput(*unit_, &c, "too early", false, false, true));
  EXPECT_FALSE(SendMultiLine(*unit_, &c, "a\nb", false));
  Receive(":irc.test 001 me :Welcome");
  // #c is configured but no JOIN for it has arrived, so it is not yet a target.
  EXPECT_FALSE(SubmitInput(*unit_, &c, "not joined", false, false, true));
  EXPECT_FALSE(SubmitInput(*unit_, nullptr, "no target", false, false, true));
  EXPECT_FALSE(SubmitInput(*unit_, &c, "", false, false, true));
  // A command line still runs, whatever is selected.
  EXPECT_TRUE(SubmitInput(*unit_, nullptr, "/whois x", false, false, true));
  EXPECT_EQ(Drain(), (Lines{"WHOIS x"}));
}

TEST_F(CommandLineTest, TypingIntoATalkEndsAway) {
  Enter();
  TChannel& talk = *unit_->OpenTalk("friend", "fu", "fh");
  unit_->SetAway(true);
  EXPECT_TRUE(SubmitInput(*unit_, &talk, "back", false, false, true));
  // Typing into a talk while away first sends AWAY to end it, then the message.
  EXPECT_EQ(Drain(), (Lines{"AWAY", "PRIVMSG friend :back"}));
  EXPECT_TRUE(Contains(talk.Log(), "back"));

  prefs_.UnawayOnSendTalk = false;
  EXPECT_TRUE(SubmitInput(*unit_, &talk, "still", false, false, true));
  EXPECT_TRUE(SubmitInput(*unit_, &C(), "channel", false, false, true));
  // With UnawayOnSendTalk off, no AWAY goes out. Channel text never ends away either.
  EXPECT_EQ(Drain(), (Lines{"PRIVMSG friend :still", "PRIVMSG #c :channel"}));
}

TEST_F(CommandLineTest, DccChatInput) {
  Start();  // the chat needs no server
  TChannel& chat = OpenChat("b");
  EXPECT_TRUE(SubmitInput(*unit_, &chat, "<bold>hi", false, false, true));
  EXPECT_TRUE(SubmitInput(*unit_, &chat, "waves", false, true, true));
  EXPECT_EQ(chats_.lines, (Lines{"=b:\x02hi", "=b:waves"}));
  ASSERT_GE(chat.Log().Count(), 2u);
  // An action typed into a chat is logged with the action category, not as plain text.
  EXPECT_EQ(chat.Log().At(chat.Log().Count() - 1).category, KindCategory(TMessageKind::Action));
  chats_.connected = false;
  // When the chat refuses, the submission is reported as failed. For a pasted block it is reported
  // as failed even though the chat has two lines to send.
  EXPECT_FALSE(SubmitInput(*unit_, &chat, "lost", false, false, true));
  EXPECT_FALSE(SendMultiLine(*unit_, &chat, "lost\nagain", false));
}

TEST_F(CommandLineTest, PastedBlockGoesLineByLine) {
  Enter();
  // CRLF, a lone CR and LF all end a line, and empty lines are skipped, so four notices go out.
  // The last argument true makes them notices.
  EXPECT_TRUE(SendMultiLine(*unit_, &C(), "one\r\ntwo\r\rthree\n\n<bold>four\n", true));
  EXPECT_EQ(Drain(), (Lines{"NOTICE #c :one", "NOTICE #c :two", "NOTICE #c :three", "NOTICE #c :\x02" "four"}));
  // A pasted block never runs commands; a leading "/" is sent as text.
  EXPECT_TRUE(SendMultiLine(*unit_, &C(), "/join #x", false));
  EXPECT_EQ(Drain(), (Lines{"PRIVMSG #c :/join #x"}));
  // A block of nothing but line breaks sends nothing and reports failure.
  EXPECT_FALSE(SendMultiLine(*unit_, &C(), "\r\n\n", false));

  TChannel& chat = OpenChat("b");
  EXPECT_TRUE(SendMultiLine(*unit_, &chat, "a\nb", false));
  EXPECT_EQ(chats_.lines, (Lines{"=b:a", "=b:b"}));
}

// The server relays our line to others with our prefix in front; that
// form must stay within 510 bytes.
class LongMessageTest : public CommandLineTest {
 protected:
  // The relayed form is the line with ":me!u@h " in front, so it is 8 bytes longer than what we
  // send.
  std::string Relayed(const std::string& line) { return ":me!u@h " + line; }
  // The texts of the PRIVMSG lines sent, decoded.
  std::string JoinedTexts(const Lines& sent, const std::string& head) {
    std::string joined;
    for (const std::string& line : sent) {
      // Each piece must carry the same head and must fit in 510 bytes once relayed. Decoding each
      // piece separately shows that no piece ends in the middle of a character.
      EXPECT_TRUE(line.starts_with(head)) << line;
      EXPECT_LE(Relayed(line).size(), 510u) << line;
      joined += unit_->Decode(line.substr(head.size()));
    }
    return joined;
  }
};

TEST_F(LongMessageTest, AsciiLineIsSentInTwoPieces) {
  Enter();
  std::string text;
  for (int i = 0; text.size() < 700; ++i) text += "word" + std::to_string(i) + " ";
  text.resize(700);
  ASSERT_TRUE(SubmitInput(*unit_, &C(), text, false, false, true));
  Lines sent = Drain();
  ASSERT_EQ(sent.size(), 2u);
  // The first piece is cut at the largest size that fits, so 502 bytes are sent and the relayed
  // form is exactly 510.
  EXPECT_EQ(Relayed(sent[0]).size(), 510u);  // the largest piece that fits
  EXPECT_EQ(JoinedTexts(sent, "PRIVMSG #c :"), text);
  // Each piece is offered to the macros as its own message.
  EXPECT_EQ(events_.own_events.size(), 2u);
}

TEST_F(LongMessageTest, KanjiInIsoNeverSplitsACharacter) {
  Enter();
  // A single byte in front shifts every kanji run by one byte.
  std::string text = "a";
  for (int i = 0; i < 400; ++i) text += Sjis("漢");
  text += "tail";
  ASSERT_TRUE(SubmitInput(*unit_, &C(), text, false, true, true));
  std::string head = "PRIVMSG #c :\x01" "ACTION ";
  Lines sent = Drain();
  ASSERT_EQ(sent.size(), 2u);
  std::string joined;
  for (std::string& line : sent) {
    ASSERT_TRUE(line.ends_with("\x01"));
    // The closing CTCP byte is removed so that the piece ends can be compared and each body
    // decoded.
    line.pop_back();
  }
  // The cut falls inside the kanji run: each piece opens and closes a run
  // of its own.
  EXPECT_TRUE(sent[0].ends_with("\x1b(B"));
  EXPECT_TRUE(sent[1].starts_with(head + "\x1b$B"));
  EXPECT_EQ(JoinedTexts(sent, head), text);
  // The own lines show each piece whole.
  EXPECT_TRUE(Contains(C().Log(), "tail"));
}

TEST_F(LongMessageTest, Utf8PiecesEndOnCharacterBoundaries) {
  config_.encoding = kEncodingUtf8;
  Enter();
  ASSERT_EQ(unit_->SessionEncoding(), kEncodingUtf8);
  std::string text = "ab";
  for (int i = 0; i < 300; ++i) text += Sjis("日本");
  ASSERT_TRUE(SubmitInput(*unit_, &C(), text, true, false, true));
  Lines sent = Drain();
  // 602 bytes of text in UTF-8 need four pieces. The joined decode comparing equal to the original
  // shows that no cut splits a multi-byte sequence.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(JoinedTexts(sent, "NOTICE #c :"), text);
}

TEST_F(LongMessageTest, HalfWidthKanaIsShownAsTheServerGetsIt) {
  Enter();
  std::string kana = "\xb6\xde\xc3\xde";  // «ｶﾞﾃﾞ»
  ASSERT_TRUE(SubmitInput(*unit_, &C(), kana, false, false, true));
  EXPECT_EQ(Drain(), (Lines{"PRIVMSG #c :\x1B$B\x25\x2C\x25\x47\x1B(B"}));  // full-width ガデ
  // The log shows the full-width form that was actually sent, not the half-width input.
  EXPECT_TRUE(Contains(C().Log(), Sjis("ガデ")));
  // The macros get the text as typed.
  EXPECT_EQ(events_.own_events, (Lines{"me!u@h|PRIVMSG|#c|" + kana}));
}

TEST_F(LongMessageTest, UnknownPrefixIsCountedAtItsLongest) {
  LogIn();
  Receive(":me JOIN :#c");  // the server has not shown us our host
  Drain();
  std::string text(700, 'x');
  ASSERT_TRUE(SubmitInput(*unit_, &C(), text, false, false, true));
  Lines sent = Drain();
  ASSERT_EQ(sent.size(), 2u);
  // ":me!~uname@" and 63 bytes of host before the line.
  EXPECT_EQ(sent[0].size() + 4 + 6 + 1 + 63 + 1, 510u);
}

TEST_F(LongMessageTest, WhatCannotBeSentIsReported) {
  Enter();
  // A target list that leaves no room for even one character.
  std::string targets = "a";
  while (targets.size() < 500) targets += ",nick" + std::to_string(targets.size());
  // The target list alone leaves no room for text, so nothing is sent.
  EXPECT_EQ(Run("msg " + targets + " lost words"), Lines{});
  // Text that was not sent raises no own-message event either.
  EXPECT_TRUE(events_.own_events.empty());
  // The unit log reports the failure with the text that was lost.
  EXPECT_TRUE(Contains(unit_->Log(), Sjis("一行に収まらないため送信できませんでした: ") + "lost words"));
}

}  // namespace
}  // namespace zeph
