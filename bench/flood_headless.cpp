// The flood benchmark: a fake IRC server floods `zephlora --headless` with
// channel messages (ISO-2022-JP Japanese with colour codes, rotating nicks,
// a URL per line, the channel's log file on), then sends a PING. A run's
// figure is the time from the first flood byte to the PONG, with the
// client's peak memory and CPU time. The same flood into a bare socket
// reader is the baseline. The client runs twice: with the default
// scrollback, and keeping every line (ChannelLogMaxLines = the flood's
// length); the difference of their peak memory is what kept lines cost.
// A third run takes the default scrollback over TLS, beside the plaintext
// one; a fourth floods lines that each carry a server time and a message
// id tag, beside the untagged ones.
//
// usage: bench_flood_headless [path to zephlora] [lines]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "headless_harness.h"
#include "settings/tree_file.h"
#include "tls_link.h"

namespace {

using namespace zeph::bench;

// With tags, every line carries the time of the flood's making (a live
// line, not a replay) and an id of its own.
std::string Flood(int lines, bool tagged = false) {
  const char* jis = "\x1b$B$3$s$K$A$O!\"F|K\\8l$N%F%9%H$G$9\x1b(B";  // こんにちは、日本語のテストです
  std::string flood;
  flood.reserve(static_cast<size_t>(lines) * 110);
  char line[320];
  char time_tag[32];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  std::strftime(time_tag, sizeof time_tag, "%Y-%m-%dT%H:%M:%S.000Z", &tm);
  for (int i = 0; i < lines; ++i) {
    if (tagged) flood.append("@time=").append(time_tag).append(";msgid=m").append(std::to_string(i)).append(" ");
    int n = std::snprintf(line, sizeof line, ":nick%02d!user%02d@host%02d.example.jp PRIVMSG #flood :\x03%d,%d%s\x0f \x02#%d\x02 http://example.jp/%d\r\n",
                          i % 50, i % 50, i % 50, i % 16, (i + 5) % 16, jis, i, i % 100);
    flood.append(line, static_cast<size_t>(n));
  }
  return flood;
}

// The server's end of a plain connection.
class TPlainLink {
 public:
  explicit TPlainLink(int fd) : fd_(fd) {}
  bool Ok() const { return true; }
  bool Send(const std::string& bytes) { return SendAll(fd_, bytes); }
  bool ReadUntil(std::string& seen, const std::string& text, int timeout_ms) {
    return zeph::bench::ReadUntil(fd_, seen, text, timeout_ms);
  }

 private:
  int fd_;
};

// Plays the server: registration, the join, the flood, the PING. Returns
// the seconds from the first flood byte to the PONG.
template <typename Link>
double Serve(Link& link, const std::string& joins, const std::string& flood, bool* ok) {
  *ok = false;
  std::string seen;
  if (!link.Ok() || !link.ReadUntil(seen, "USER ", 20000)) return 0;
  link.Send(":irc.test 001 me :Welcome\r\n:irc.test 376 me :End of MOTD\r\n");
  if (!link.ReadUntil(seen, "JOIN #flood", 20000)) return 0;
  link.Send(":me!u@h JOIN :#flood\r\n" + joins);
  auto start = Clock::now();
  link.Send(flood);
  link.Send("PING :flood-done\r\n");
  seen.clear();
  if (!link.ReadUntil(seen, "PONG :flood-done", 600000)) return 0;
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  link.Send("ERROR :Closing link\r\n");
  *ok = true;
  return seconds;
}

// Accepts the client, over TLS when an identity is given, and serves it.
double Serve(int listen_fd, const std::string& joins, const std::string& flood,
             const zeph::test::TSelfSignedIdentity* tls, bool* ok) {
  *ok = false;
  int fd = AcceptClient(listen_fd, 20000);
  if (fd < 0) return 0;
  double seconds = 0;
  if (tls) {
    zeph::bench::TTlsLink link(fd, *tls);
    seconds = Serve(link, joins, flood, ok);
  } else {
    TPlainLink link(fd);
    seconds = Serve(link, joins, flood, ok);
  }
  close(fd);
  return seconds;
}

// The profile's entry connects with TLS and trusts the identity.
void UseTls(const std::filesystem::path& home, const zeph::test::TSelfSignedIdentity& identity) {
  std::filesystem::path tree_file = home / "users" / "default" / "config" / "tree.ini";
  zeph::TWorldConfig tree;
  zeph::LoadTree(tree_file, &tree);
  tree.units[0].use_tls = true;
  tree.units[0].tls_fingerprint = identity.fingerprint;
  zeph::SaveTree(tree_file, tree);
}

TResult RunClient(const std::string& binary, const std::filesystem::path& home, const std::string& joins,
                  const std::string& flood, int max_lines, const zeph::test::TSelfSignedIdentity* tls) {
  int port = 0;
  int listen_fd = ListenLoopback(&port);
  WriteProfile(home, port, {zeph::NewChannelConfig("#flood", true)}, [max_lines](zeph::TPreferences& prefs) {
    prefs.EnableChannelLog = true;
    prefs.ChannelLogMaxLines = max_lines;
  });
  if (tls) UseTls(home, *tls);
  pid_t child = StartHeadless(binary, home);
  bool ok = false;
  double seconds = Serve(listen_fd, joins, flood, tls, &ok);
  close(listen_fd);
  return Finish(child, seconds, ok);
}

// The baseline: a process that only reads the socket and answers the PING.
TResult RunBareReader(const std::string& joins, const std::string& flood) {
  int port = 0;
  int listen_fd = ListenLoopback(&port);
  pid_t child = fork();
  if (child == 0) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) _exit(1);
    SendAll(fd, "NICK me\r\nUSER me 0 * :me\r\n");
    std::string seen;
    ReadUntil(fd, seen, "376", 20000);
    SendAll(fd, "JOIN #flood\r\n");
    seen.clear();
    ReadUntil(fd, seen, "PING :flood-done", 600000);
    SendAll(fd, "PONG :flood-done\r\n");
    pause();
    _exit(0);
  }
  bool ok = false;
  double seconds = Serve(listen_fd, joins, flood, nullptr, &ok);
  close(listen_fd);
  return Finish(child, seconds, ok);
}

std::uintmax_t FolderBytes(const std::filesystem::path& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  return bytes;
}

// One client run in a fresh profile; the size of the logs it wrote.
TResult RunClientOnce(const std::string& binary, const std::string& joins, const std::string& flood, int max_lines,
                      std::uintmax_t* log_bytes, const zeph::test::TSelfSignedIdentity* tls = nullptr) {
  std::filesystem::path home = TempHome();
  TResult result = RunClient(binary, home, joins, flood, max_lines, tls);
  *log_bytes = FolderBytes(home / "logs");
  std::filesystem::remove_all(home);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::string binary = argc > 1 ? argv[1] : (std::filesystem::path(argv[0]).parent_path() / "zephlora").string();
  int lines = argc > 2 ? std::atoi(argv[2]) : 200000;
  std::string joins;
  for (int i = 0; i < 50; ++i) {
    char line[128];
    std::snprintf(line, sizeof line, ":nick%02d!user%02d@host%02d.example.jp JOIN :#flood\r\n", i, i, i);
    joins += line;
  }
  std::string flood = Flood(lines);
  const int default_lines = zeph::DefaultPreferences().ChannelLogMaxLines;

  TResult bare = RunBareReader(joins, flood);
  std::uintmax_t log_bytes = 0;
  TResult scrollback = RunClientOnce(binary, joins, flood, default_lines, &log_bytes);
  std::uintmax_t kept_log_bytes = 0;
  TResult kept = RunClientOnce(binary, joins, flood, lines, &kept_log_bytes);
  const zeph::test::TSelfSignedIdentity identity;
  std::uintmax_t tls_log_bytes = 0;
  TResult secure = RunClientOnce(binary, joins, flood, default_lines, &tls_log_bytes, &identity);
  std::uintmax_t tagged_log_bytes = 0;
  TResult tagged = RunClientOnce(binary, joins, Flood(lines, true), default_lines, &tagged_log_bytes);
  if (!bare.ok || !scrollback.ok || !kept.ok || !secure.ok || !tagged.ok) {
    std::fprintf(stderr, "flood benchmark failed (baseline %s, client %s, client keeping all %s, client over TLS %s)\n",
                 bare.ok ? "ok" : "failed", scrollback.ok ? "ok" : "failed", kept.ok ? "ok" : "failed",
                 secure.ok ? "ok" : "failed");
    if (!tagged.ok) std::fprintf(stderr, "flood benchmark failed (client with tagged lines)\n");
    return 1;
  }
  auto rate = [lines](const TResult& r) { return lines / r.seconds; };
  double mib_per_100k = (kept.max_rss_kib - scrollback.max_rss_kib) / 1024.0 / (lines - default_lines) * 100000;
  std::printf("flood: %d channel lines, %.1f MB on the wire, channel log %.1f MB\n", lines, flood.size() / 1e6,
              log_bytes / 1e6);
  std::printf("baseline (bare socket reader):        %.3f s, %.0f lines/s\n", bare.seconds, rate(bare));
  std::printf("1. default scrollback (%d lines):   %.3f s, %.0f lines/s, %.2f of the baseline's rate; "
              "peak memory %.1f MiB, CPU %.2f s\n",
              default_lines, scrollback.seconds, rate(scrollback), rate(scrollback) / rate(bare),
              scrollback.max_rss_kib / 1024.0, scrollback.cpu_seconds);
  std::printf("2. ChannelLogMaxLines=%d:          %.3f s, %.0f lines/s; peak memory %.1f MiB, CPU %.2f s\n", lines,
              kept.seconds, rate(kept), kept.max_rss_kib / 1024.0, kept.cpu_seconds);
  std::printf("3. memory per 100,000 kept lines:     %.1f MiB\n", mib_per_100k);
  std::printf("4. over TLS, default scrollback:       %.3f s, %.0f lines/s, %.2f of the plaintext client's rate; "
              "peak memory %.1f MiB, CPU %.2f s\n",
              secure.seconds, rate(secure), rate(secure) / rate(scrollback), secure.max_rss_kib / 1024.0,
              secure.cpu_seconds);
  std::printf("5. @time and msgid tags on every line: %.3f s, %.0f lines/s, %.2f of the untagged client's rate; "
              "peak memory %.1f MiB, CPU %.2f s\n",
              tagged.seconds, rate(tagged), rate(tagged) / rate(scrollback), tagged.max_rss_kib / 1024.0,
              tagged.cpu_seconds);
  return 0;
}
