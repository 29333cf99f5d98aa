#pragma once

#include <string>
#include <vector>

#include "protocol/incoming_fixture.h"

namespace zeph::test {

// A session whose server offers capabilities, with the channels #a and #b
// joined and bob in #a.
class CapabilityTest : public IncomingTest {
 protected:
  using Lines = std::vector<std::string>;

  CapabilityTest() {
    server_knows_cap_ = true;
    config_.channels = {NewChannelConfig("#a", false), NewChannelConfig("#b", false)};
    prefs_.like_keywords = {"tea"};
    prefs_.EnableChannelMessageSound = prefs_.EnableTalkSound = prefs_.EnableTalkMessageSound = true;
    prefs_.EnableKeywordSound = prefs_.EnableBaloon = true;
  }
  // Logs in with what the server offers granted, and joins #a and #b.
  void LogInWith(const std::string& offer) {
    Start();
    Receive(":irc.test CAP * LS :" + offer);
    Lines sent = Sent();
    if (!sent.empty() && sent.back().rfind("CAP REQ :", 0) == 0)
      Receive(":irc.test CAP me ACK :" + sent.back().substr(9));
    Receive(":irc.test 001 me :Welcome\n:me!u@h JOIN #a\n:me!u@h JOIN #b\n:bob!u@h JOIN #a");
    Sent();
    macros_.events.clear();
    view_.sounds.clear();
    A().ClearMarks();
  }
  // The connection is lost and made again; the server offers this time
  // what it is told to, grants it, and sees us join #a and #b again.
  void Reconnect(const std::string& offer) {
    Sent();
    unit_->Disconnect(false, false);
    size_t before = server_.Received().size();
    unit_->Connect();
    ASSERT_TRUE(loop_.RunUntil([&] { return server_.Received().find("CAP LS 302", before) != std::string::npos; }));
    Settle();
    Receive(":irc.test CAP * LS :" + offer);
    Lines sent = Sent();
    if (!sent.empty() && sent.back().rfind("CAP REQ :", 0) == 0)
      Receive(":irc.test CAP me ACK :" + sent.back().substr(9));
    Receive(":irc.test 001 me :Welcome\n:me!u@h JOIN #a\n:me!u@h JOIN #b");
  }
  TChannel& A() { return *unit_->FindChannel("#a"); }
  TChannel& B() { return *unit_->FindChannel("#b"); }
  static Lines Messages(const TChannel& target) {
    Lines lines;
    for (const std::string& text : Texts(target.Log())) {
      if (text.size() > 6 && text[6] == '(') lines.push_back(text);
    }
    return lines;
  }
};

}  // namespace zeph::test
