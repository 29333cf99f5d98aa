// A unit behind a real bouncer (ZNC in front of ngircd): what was said
// while it was away is replayed on each connection, and the unit shows
// and logs every line exactly once with its original time.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/world.h"
#include "platform/cp932.h"
#include "platform/poll_loop.h"
#include "protocol/command_line_message.h"
#include "protocol/protocol.h"
#include "support/irc_server.h"
#include "support/prerequisite.h"
#include "support/temp_dir.h"
#include "support/znc_bouncer.h"

namespace zeph {
namespace {

using test::TZncBouncer;

// Restarts one character past each hit, so overlapping hits count: "aa" in "aaa" gives 2.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Starts ngircd with ZNC in front of it, and skips or fails when either cannot start. The first
// unit talks to ngircd directly and joins the bouncer's channel. The second is the client behind
// the bouncer, in the order tree.units lists them.
class BouncerReplayTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!ircd_.Start()) ZEPH_SKIP_OR_FAIL(ircd_.Error());
    if (!bouncer_.Start(ircd_.Port())) ZEPH_SKIP_OR_FAIL(bouncer_.Error());
    // The log root is given in code page 932 with a trailing slash.
    prefs_.LogRootDir = cp932::FromUtf8(logs_.Path().string()) + "/";
    prefs_.EnableChannelLog = true;
    world_ = std::make_unique<TWorld>(loop_, prefs_, formats_);
    handlers_ = std::make_unique<TProtocol>(*world_);
    // The handlers are set only after both objects exist.
    world_->SetProtocol(handlers_.get());
    TServerConfig talker = ircd_.UnitConfig("talker");
    talker.channels = {NewChannelConfig(TZncBouncer::kChannel, true)};
    TWorldConfig tree;
    tree.units = {talker, bouncer_.UnitConfig()};
    world_->LoadUnits(tree);
    world_->Attach();
    talker_ = world_->Units()[0].get();
    client_ = world_->Units()[1].get();
  }
  void TearDown() override { world_.reset(); }

  // Waits up to 30000 on the loop for the condition.
  bool RunUntil(const std::function<bool()>& done) { return loop_.RunUntil(done, 30000); }
  static TChannel* Channel(TUnit& unit) {
    TChannel* channel = unit.FindChannel(TZncBouncer::kChannel);
    // Null unless the unit is actually in the channel.
    return channel && channel->IsJoined() ? channel : nullptr;
  }
  int ShownLines(const std::string& text) {
    TChannel* channel = client_->FindChannel(TZncBouncer::kChannel);
    int count = 0;
    // Counts the shown lines containing the text; zero when the channel is missing.
    for (size_t i = 0; channel && i < channel->Log().Count(); ++i)
      count += channel->Log().At(i).text.find(text) != std::string::npos;
    return count;
  }
  std::string LogFileText() {
    TChannel* channel = client_->FindChannel(TZncBouncer::kChannel);
    // Writes out the lines it holds so the file read below is complete.
    channel->LogFile().WriteHeld();
    std::ifstream in(channel->LogFile().Path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Say(const std::string& text) {
    SendOwnMessage(*talker_, TZncBouncer::kChannel, text, TUnit::TMessageType::Privmsg, false);
  }
  // The talker's flood budget comes back with the clock, which the test
  // moves on by hand; then the bouncer has a while to hear the line.
  void LetTheBouncerHear() {
    // Moves the loop's clock on by hand, then runs it for the full 1500, since the condition is
    // never met.
    loop_.Advance(10000);
    loop_.RunUntil([] { return false; }, 1500);
  }
  void ConnectClientAndWaitFor(const std::string& text) {
    client_->Connect();
    // Waits until the client is in the channel and at least one replayed line has been shown.
    ASSERT_TRUE(RunUntil([&] { return Channel(*client_) && ShownLines(text) > 0; }));
    LetTheBouncerHear();  // the rest of the replay
  }

  test::TIrcServer ircd_;
  TZncBouncer bouncer_;
  test::TTempDir logs_;
  TPollLoop loop_;
  TPreferences prefs_;
  TMessageFormat formats_;
  std::unique_ptr<TWorld> world_;
  std::unique_ptr<TProtocol> handlers_;
  TUnit* talker_ = nullptr;
  TUnit* client_ = nullptr;
};

TEST_F(BouncerReplayTest, EachBufferedLineIsShownAndLoggedOnce) {
  talker_->Connect();
  // The bouncer's user must be in the channel before anything is said, or the bouncer would not
  // hear it.
  ASSERT_TRUE(RunUntil([&] {
    return Channel(*talker_) && Channel(*talker_)->Members().FindMember(TZncBouncer::kUser) != nullptr;
  }));
  Say("said before the first connection");
  LetTheBouncerHear();
  ConnectClientAndWaitFor("said before the first connection");
  // One of the two server-time capabilities must be on, so replayed lines carry their original
  // time.
  EXPECT_TRUE(client_->Capabilities().IsEnabled("server-time") ||
              client_->Capabilities().IsEnabled("znc.in/server-time-iso"));

  client_->Disconnect(true, false);
  Say("said while away");
  LetTheBouncerHear();
  ConnectClientAndWaitFor("said while away");

  // After two connections, each with its own replay, every text is shown once and written once.
  for (const char* text : {"said before the first connection", "said while away"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ShownLines(text), 1);
    EXPECT_EQ(Count(LogFileText(), text), 1);
  }
}

}  // namespace
}  // namespace zeph
