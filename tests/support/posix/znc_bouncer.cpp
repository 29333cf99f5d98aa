/*
 * Starts a ZNC bouncer on loopback with one user, whose network points at a given IRC port and
 * holds one channel. It also builds the unit configuration that logs in through the bouncer. The
 * configuration is written by the command handed to the process runner, using the listening port
 * the runner passes in. The data folder is opened to everyone so that the bouncer can still use it
 * after DropRoot runs as its preparation step.
 */
#include "support/znc_bouncer.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/loopback_peer.h"

namespace zeph::test {
namespace {

constexpr const char* kNetwork = "testnet";
constexpr const char* kPassword = "zncpass";

// Run as root, the bouncer waits half a minute before it starts (a warning
// to interactive users): a test runs it as nobody instead.
bool DropRoot() {
  // Groups are cleared and the group is set before the user, because after setuid to nobody the
  // process can no longer change them. A missing nobody account returns false.
  if (getuid() != 0) return true;
  const passwd* nobody = getpwnam("nobody");
  return nobody && setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0;
}

// What the bouncer writes under its folder must be open to it as nobody.
void OpenToAll(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  // This sets every permission bit on the folder and on each entry beneath it.
  fs::permissions(folder, fs::perms::all);
  for (const auto& entry : fs::recursive_directory_iterator(folder)) fs::permissions(entry.path(), fs::perms::all);
}

}  // namespace

bool TZncBouncer::Start(int irc_port) {
  std::string znc = FindProgram("znc");
  if (znc.empty()) {
    error_ = "znc is not installed";
    return false;
  }
  std::filesystem::create_directories(dir_.Path() / "configs");
  std::string conf_file = (dir_.Path() / "configs" / "znc.conf").string();
  auto command = [&](int port) {
    std::ostringstream conf;
    conf << "Version = 1.8.2\n"
         << "<Listener l>\n  Port = " << port << "\n  IPv4 = true\n  IPv6 = false\n  SSL = false\n"
         << "  Host = 127.0.0.1\n</Listener>\n"
         << "<User " << kUser << ">\n"
         << "  <Pass password>\n    Method = plain\n    Hash = " << kPassword << "\n  </Pass>\n"
         << "  Nick = " << kUser << "\n  AltNick = " << kUser << "_\n  Ident = " << kUser << "\n"
         << "  RealName = Bouncer User\n  Admin = true\n"
         << "  AutoClearChanBuffer = false\n  AutoClearQueryBuffer = false\n  ChanBufferSize = 500\n"
         << "  <Network " << kNetwork << ">\n    Server = 127.0.0.1 " << irc_port << "\n"
         << "    <Chan " << kChannel << ">\n    </Chan>\n  </Network>\n"
         << "</User>\n";
    std::ofstream(conf_file) << conf.str();
    // This runs after the configuration is written, so the new file is opened to everyone too.
    OpenToAll(dir_.Path());
    return std::vector<std::string>{znc, "--foreground", "--datadir=" + dir_.Path().string()};
  };
  if (!process_.StartListening(command, dir_.File("znc.log"), &port_, DropRoot)) {
    error_ = "znc did not start: " + process_.Output();
    return false;
  }
  return true;
}

TServerConfig TZncBouncer::UnitConfig() const {
  TServerConfig config;
  config.name = "bouncer";
  config.hostname = "127.0.0.1";
  config.port = port_;
  config.nick = kUser;
  config.username = kUser;
  config.realname = "Bouncer User";
  config.enable_password = true;
  // The login takes the form user, slash, network, colon, password: kUser followed by
  // "/testnet:zncpass".
  config.password = std::string(kUser) + "/" + kNetwork + ":" + kPassword;
  config.channels = {NewChannelConfig(kChannel, true)};
  return config;
}

}  // namespace zeph::test
