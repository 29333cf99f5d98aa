// What each capability that changes the model does to the members and the
// logs, against a scripted server that granted them all.
#include <gtest/gtest.h>

#include <functional>

#include "engine/capabilities.h"
#include "engine/encoding.h"
#include "platform/sjis.h"
#include "protocol/command_line_message.h"
#include "protocol/capability_fixture.h"

namespace zeph {
namespace {

using Lines = std::vector<std::string>;

// Each case starts from a session where every requested capability is granted and bob is in #a, so
// one server line can show what a single capability changes.
class CapabilityEffectsTest : public test::CapabilityTest {
 protected:
  void SetUp() override {
    std::string all;
    // The offer lists every requested name, with a trailing space; LogInWith acknowledges exactly
    // what the client then requests, so the grant matches the request.
    for (const TCapability& capability : RequestedCapabilities()) all += std::string(capability.name) + " ";
    LogInWith(all);
  }
  const TMember& Member(const std::string& nick) {
    const TMember* member = A().Members().FindMember(nick);
    // A nick that is not in #a yields a default member instead of a null pointer, so a failed
    // lookup shows up as wrong field values in the check rather than a crash.
    static const TMember none;
    return member ? *member : none;
  }
  // Lines of every log, to tell that an event printed nothing.
  size_t AllLines() { return A().Log().Count() + unit_->Log().Count() + world_->Console().Count(); }
};

TEST_F(CapabilityEffectsTest, EveryRequestedCapabilityIsGranted) {
  for (const TCapability& capability : RequestedCapabilities()) {
    // SASL is only requested when a login is configured, and this fixture configures none.
    if (capability.name == "sasl") continue;  // asked for only with a login configured
    EXPECT_TRUE(unit_->Capabilities().IsEnabled(capability.name)) << capability.name;
  }
}

// The cases run in order on one session, so later cases build on earlier ones: the "(back)" and
// "(logged out)" cases undo the line before them, and the SETNAME line uses the user and host that
// CHGHOST just set.
TEST_F(CapabilityEffectsTest, TheModelFollowsEachCapability) {
  struct TCase {
    const char* capability;
    const char* lines;
    bool prints;  // whether the event adds a line anywhere
    std::function<void()> check;
  };
  const TCase cases[] = {
      {"multi-prefix", ":irc.test 353 me = #a :@+carol +dave", true,
       [this] {
         EXPECT_TRUE(Member("carol").is_operator && Member("carol").has_voice);
         EXPECT_TRUE(!Member("dave").is_operator && Member("dave").has_voice);
       }},
      {"userhost-in-names", ":irc.test 353 me = #a :@erin!eu@eh frank!fu@fh", true,
       [this] {
         EXPECT_EQ(Member("erin").user, "eu");
         EXPECT_EQ(Member("erin").host, "eh");
         EXPECT_TRUE(Member("erin").is_operator);
         EXPECT_EQ(Member("frank").host, "fh");
       }},
      {"extended-join", ":gina!gu@gh JOIN #a gacct :Gina Real", true,
       [this] {
         EXPECT_EQ(Member("gina").account, "gacct");
         EXPECT_EQ(Member("gina").info2, "Gina Real");
       }},
      {"account-notify", ":bob!u@h ACCOUNT bobacct", false,
       [this] { EXPECT_EQ(Member("bob").account, "bobacct"); }},
      {"account-notify (logged out)", ":bob!u@h ACCOUNT *", false,
       [this] { EXPECT_EQ(Member("bob").account, ""); }},
      {"account-tag", "@account=tagged :bob!u@h PRIVMSG #a :hi", true,
       [this] { EXPECT_EQ(Member("bob").account, "tagged"); }},
      {"away-notify", ":bob!u@h AWAY :lunch", false, [this] { EXPECT_TRUE(Member("bob").away); }},
      {"away-notify (back)", ":bob!u@h AWAY", false, [this] { EXPECT_FALSE(Member("bob").away); }},
      {"chghost", ":bob!u@h CHGHOST newu new.host", false,
       [this] {
         EXPECT_EQ(Member("bob").user, "newu");
         EXPECT_EQ(Member("bob").host, "new.host");
       }},
      {"setname", ":bob!newu@new.host SETNAME :Bob Renamed", false,
       [this] { EXPECT_EQ(Member("bob").info2, "Bob Renamed"); }},
      {"invite-notify", ":bob!u@h INVITE zed #a", true,
       [this] {
         EXPECT_TRUE(Contains(A().Log(), "zed"));
         EXPECT_EQ(Sent(), Lines{});  // not taken as an invitation of ours
       }},
      {"standard-replies", ":irc.test FAIL CHATHISTORY INVALID_TARGET #x :No such target", true,
       [this] { EXPECT_TRUE(Contains(unit_->Log(), "FAIL CHATHISTORY INVALID_TARGET #x: No such target")); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.capability);
    // The baseline is taken per case, so prints records whether this one line added any line to
    // the channel log, the unit log or the console.
    size_t before = AllLines();
    Receive(c.lines);
    c.check();
    EXPECT_EQ(AllLines() > before, c.prints);
  }
}

// Used with an empty offer, so no capability is requested and only the ISO-2022-JP setting and the
// 005 reply decide the encoding.
class Utf8OnlyTest : public test::CapabilityTest {};

TEST_F(Utf8OnlyTest, AUtf8OnlyServerGetsUtf8WhateverTheEncodingSetting) {
  config_.encoding = kEncodingIso2022Jp;
  LogInWith("");
  // Before the server says anything about UTF-8, our text goes out in the configured encoding.
  SendOwnMessage(*unit_, "#a", Sjis("日本語"), TUnit::TMessageType::Privmsg, false);
  EXPECT_EQ(Sent(), Lines{"PRIVMSG #a :\x1b$BF|K\\8l\x1b(B"});

  // UTF8ONLY arrives twice, and the count below expects a single notice in the unit log, so a
  // repeated token must not log it again.
  Receive(":irc.test 005 me UTF8ONLY CHANTYPES=# :are supported by this server\n"
          ":irc.test 005 me UTF8ONLY :are supported by this server");
  SendOwnMessage(*unit_, "#a", Sjis("日本語"), TUnit::TMessageType::Privmsg, false);
  EXPECT_EQ(Sent(), Lines{"PRIVMSG #a :日本語"});
  Receive(":bob!u@h PRIVMSG #a :こんにちは");
  // Incoming text is read as UTF-8 too and shown in the local form that Sjis produces.
  EXPECT_EQ(Messages(A()).back(), "22:13 (bob) " + Sjis("こんにちは"));
  // Only the session's encoding changes; the stored setting is left as configured.
  EXPECT_EQ(unit_->Config().encoding, kEncodingIso2022Jp);
  int told = 0;
  for (const std::string& text : Texts(unit_->Log())) told += text.find(Sjis("UTF-8のみ")) != std::string::npos;
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace zeph
