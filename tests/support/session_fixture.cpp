/*
 * Runs each session test against a scripted loopback server, on a clock the test drives. Build
 * wires the world, the macro recorder and the protocol handlers together, loads one unit from
 * config_ and connects it. Receive and Sent then move lines through the server, and each step ends
 * in Settle so that both sides have caught up. A data hook answers the unit's capability request
 * the way a server without CAP would.
 */
#include "support/session_fixture.h"

namespace zeph::test {

void TMacroRecorder::OnMessageEvent(TUnit&, const TIrcMessage& event) {
  std::string text = event.command;
  // For example, PRIVMSG with the parameters #c and "hi there" is recorded as "PRIVMSG #c hi
  // there".
  for (const std::string& p : event.params) text += " " + p;
  events.push_back(text);
}

SessionTest::SessionTest() {
  config_.name = "test";
  config_.hostname = "127.0.0.1";
  config_.port = server_.Port();
  config_.nick = "me";
  config_.username = "uname";
  config_.realname = "Full Name";
  prefs_.LogRootDir.clear();
  loop_.SetWallTimeMs(1'700'000'000'000);
  server_.on_data = [this](test::TLoopbackPeer&) { AnswerCapAsUnknown(); };
}

void SessionTest::AnswerCapAsUnknown() {
  const std::string& received = server_.Received();
  // A buffer shorter than the scan point means it was cleared, so scanning starts over.
  if (cap_scanned_ > received.size()) cap_scanned_ = 0;
  for (size_t at; (at = received.find("CAP LS 302\r\n", cap_scanned_)) != std::string::npos;) {
    // Moving just past each match answers every CAP LS exactly once, even when later data triggers
    // another scan. It also advances when server_knows_cap_ is set, so requests seen then are
    // never answered later.
    cap_scanned_ = at + 1;
    if (!server_knows_cap_) server_.Send(":irc.test 421 * CAP :Unknown command\r\n");
  }
}

// The world holds raw pointers to handlers_ and macros_, which the default member order would
// destroy before it.
SessionTest::~SessionTest() { world_.reset(); }

void SessionTest::Start() {
  Build();
  ASSERT_TRUE(server_.WaitFor("CAP LS 302\r\n"));
  Settle();
}

void SessionTest::Build() {
  world_ = std::make_unique<TWorld>(loop_, prefs_, formats_);
  world_->SetMacros(&macros_);
  handlers_ = std::make_unique<TProtocol>(*world_);
  world_->SetProtocol(handlers_.get());
  // A fixed random value keeps any random choice repeatable from run to run.
  world_->Random = [] { return 0.0; };
  // The hook runs before LoadUnits, so whatever it installs is in place when the unit is built.
  OnWorldCreated();
  TWorldConfig tree;
  tree.units.push_back(config_);
  world_->LoadUnits(tree);
  world_->Attach();
  unit_ = world_->Units().front().get();
  unit_->Connect();
}

void SessionTest::LogIn() {
  Start();
  Receive(":irc.test 001 me :Welcome");
  ASSERT_TRUE(unit_->IsLoggedIn());
}

void SessionTest::Receive(const std::string& lines) {
  std::string wire;
  std::string rest = lines;
  size_t pos;
  while ((pos = rest.find('\n')) != std::string::npos) {
    wire += rest.substr(0, pos) + "\r\n";
    rest.erase(0, pos + 1);
  }
  // A last line without a newline still gets CR LF, so "A\nB" and "A\nB\n" send the same bytes.
  if (!rest.empty()) wire += rest + "\r\n";
  server_.Send(wire);
  Settle();
}

std::vector<std::string> SessionTest::Sent() {
  Settle();
  std::vector<std::string> lines;
  const std::string& all = server_.Received();
  if (sent_offset_ > all.size()) sent_offset_ = 0;  // the test cleared what the server received
  size_t pos;
  // An incomplete last line stays unread until a later call finds its CR LF.
  while ((pos = all.find("\r\n", sent_offset_)) != std::string::npos) {
    lines.push_back(all.substr(sent_offset_, pos - sent_offset_));
    sent_offset_ = pos + 2;
  }
  return lines;
}

void SessionTest::Tick(int seconds) {
  for (int i = 0; i < seconds; ++i) {
    // Advancing one second at a time and settling after each lets the timers due at each second
    // fire, in order, and flush their output.
    loop_.Advance(1000);
    Settle();
  }
}

void SessionTest::Settle() {
  // EXPECT records a failure but lets the test go on, so the later checks still report.
  EXPECT_TRUE(server_.Sync()) << "the unit and the scripted server did not settle";
}

std::vector<std::string> SessionTest::Texts(const TLineStore& log) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < log.Count(); ++i) texts.push_back(log.At(i).text);
  return texts;
}

bool SessionTest::Contains(const TLineStore& log, const std::string& part) {
  for (size_t i = 0; i < log.Count(); ++i) {
    if (log.At(i).text.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace zeph::test
