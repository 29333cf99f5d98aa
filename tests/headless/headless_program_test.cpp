// zephlora-headless, the program without Qt, against a real IRC server: a
// prepared profile joins a channel, another client talks there, and the
// channel's log file holds the conversation in Shift_JIS with CR LF. Under
// Wine the server is the Linux machine's ngircd, started for the test
// program by tests/support/with_ngircd.sh, which names its port in
// ZEPH_TEST_IRC_PORT.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_names.h"
#include "platform/net.h"
#include "platform/poll_loop.h"
#include "platform/sjis.h"
#include "settings/preference_file.h"
#include "settings/tree_file.h"
#include "support/channel_log.h"
#include "support/child_process.h"
#include "support/environment.h"
#include "support/irc_server.h"
#include "support/prerequisite.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

// A bare IRC client for the other side of the conversation, on the test's
// own loop.
class TTalker {
 public:
  explicit TTalker(int port) {
    uint32_t loopback = 0;
    int error = 0;
    net::ParseIpv4("127.0.0.1", &loopback);
    net::TNetAddress address = net::TNetAddress::FromIpv4(loopback);
    fd_ = net::CreateStreamSocket(address.family, &error);
    if (fd_ < 0) return;
    error = net::StartConnect(fd_, address, static_cast<uint16_t>(port));
    if (error != 0 && error != net::kErrorWouldBlock && error != net::kErrorInProgress) return;
    bool writable = false;
    int watch = loop_.AddWatch(fd_, false, true, [&](bool, bool) { writable = true; });
    connected_ = loop_.RunUntil([&] { return writable; }, 10000) && net::PendingError(fd_) == 0;
    loop_.RemoveWatch(watch);
  }
  ~TTalker() {
    if (fd_ >= 0) net::ShutdownAndClose(fd_);
  }
  bool Connected() const { return connected_; }
  void Send(const std::string& line) {
    std::string wire = line + "\r\n";
    int error = 0;
    net::SendBytes(fd_, wire.data(), wire.size(), &error);
  }
  // Reads until the text has arrived; answers PINGs on the way.
  bool WaitFor(const std::string& text, int timeout_ms = 10000) {
    int watch = loop_.AddWatch(fd_, true, false, [this](bool, bool) { Read(); });
    bool seen = loop_.RunUntil([&] { return seen_.find(text) != std::string::npos; }, timeout_ms);
    loop_.RemoveWatch(watch);
    return seen;
  }

 private:
  void Read() {
    char chunk[4096];
    int error = 0;
    long n = net::ReceiveBytes(fd_, chunk, sizeof chunk, &error);
    if (n <= 0) return;
    size_t from = seen_.size();
    seen_.append(chunk, static_cast<size_t>(n));
    for (size_t ping = seen_.find("PING ", from); ping != std::string::npos; ping = seen_.find("PING ", ping + 1))
      if (ping == 0 || seen_[ping - 1] == '\n') Send("PONG " + seen_.substr(ping + 5, seen_.find('\r', ping) - ping - 5));
  }

  TPollLoop loop_;
  int fd_ = -1;
  bool connected_ = false;
  std::string seen_;
};

TEST(HeadlessProgram, JoinsTalksAndWritesItsShiftJisLog) {
  test::TIrcServer own_server;
  int port = 0;
  if (const char* given = std::getenv("ZEPH_TEST_IRC_PORT"); given && *given) {
    port = std::atoi(given);
  } else if (own_server.Start()) {
    port = own_server.Port();
  } else {
    ZEPH_SKIP_OR_FAIL(own_server.Error());
  }
  TTalker talker(port);
  ASSERT_TRUE(talker.Connected());
  talker.Send("NICK talker");
  talker.Send("USER talker 0 * :Talker");
  ASSERT_TRUE(talker.WaitFor(" 001 "));
  talker.Send("JOIN #room");
  ASSERT_TRUE(talker.WaitFor("JOIN :#room"));

  // A profile in a folder with a Japanese name, as a Windows user's is.
  test::TTempDir temp;
  std::filesystem::path home = temp.Path() / PathFromUtf8("ユーザー");
  std::filesystem::path config = home / "users" / "default" / "config";
  std::filesystem::create_directories(config);
  TServerConfig unit = test::LoopbackUnitConfig("zeph", port);
  unit.auto_connect = true;
  unit.channels = {NewChannelConfig("#room", true)};
  TWorldConfig tree;
  tree.units = {unit};
  ASSERT_TRUE(SaveTree(config / "tree.ini", tree));
  TPreferences prefs = DefaultPreferences();
  prefs.Installed = true;
  prefs.EnableChannelLog = true;
  prefs.LogRootDir = TextFromFolder(home / "logs", true);
  ASSERT_TRUE(SavePreferences(config / "preference.ini", prefs));

  test::TChildProcess program;
  {
    test::TScopedEnv profile("ZEPHLORA_HOME", Utf8FromPath(home));
    ASSERT_TRUE(program.Start({ZEPH_HEADLESS_PROGRAM}, temp.File("headless.log")));
  }
  ASSERT_TRUE(talker.WaitFor(":zeph!")) << program.Output();
  ASSERT_TRUE(talker.WaitFor("JOIN :#room")) << program.Output();

  // こんにちは in ISO-2022-JP, with a colour code the log file drops.
  talker.Send("PRIVMSG #room :\x1b$B$3$s$K$A$O\x1b(B \x03" "4hello");
  std::string expected = "(talker) " + Sjis("こんにちは") + " hello\r\n";
  std::filesystem::path log = test::WaitForChannelLog(home / "logs", "#room", expected);
  ASSERT_FALSE(log.empty()) << program.Output();
  std::string contents = test::ReadWholeFile(log);
  EXPECT_NE(contents.find(expected), std::string::npos) << program.Output();
  EXPECT_NE(contents.find(Sjis("ログを開始")), std::string::npos);
}

}  // namespace
}  // namespace zeph
