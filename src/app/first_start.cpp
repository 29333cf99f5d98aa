/*
 * Builds what the first-start wizard offers and what it writes: a fixed list of "host (network)"
 * entries in groups parted by "-", servers.txt seeded from that list, a login name made from the
 * nickname, and a port taken from typed text or chosen from the list. WizardServer ties these
 * together into one TServerConfig with its auto-joined channels. The typed port wins, then a
 * spread port for the first two groups, then 6667. The spread comes from a function the caller
 * passes in, never from a random source of this code.
 */
#include "app/first_start.h"

#include <cstring>

#include "platform/sjis.h"
#include "settings/line_list.h"

namespace zeph {
namespace {

// Servers of the first two groups count for the random port.
constexpr int kRandomPortGroups = 2;
// The entry counter in WizardPort does not restart at "-", so 3 is the fourth server line from the
// top, which lies in the first group.
constexpr int kExceptedEntry = 3;  // the fourth server of those groups

// Only lower-case letters are tested because the nick is lowered first; every byte of 0x80 and
// above fails the test.
bool IsUsernameByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr("[\\]^_{|}~", c) != nullptr;
}

}  // namespace

const std::vector<std::string>& DefaultServerList() {
  static const std::vector<std::string> list = {
      "irc.kasumi.example (KasumiNet)",
      "irc2.kasumi.example (KasumiNet)",
      "irc.tokyo.kasumi.example (KasumiNet)",
      "irc.east.kasumi.example (KasumiNet)",
      "irc.osaka.kasumi.example (KasumiNet)",
      "-",
      "irc.hinode.example (HinodeNet)",
      "irc2.hinode.example (HinodeNet)",
      "irc.sapporo.hinode.example (HinodeNet)",
      "irc.fukuoka.hinode.example (HinodeNet)",
      "-",
      "irc.yuzu.example (YuzuNet)",
      "irc.sakura-chat.example (SakuraChat)",
  };
  return list;
}

std::vector<std::string> LoadServerList(const std::filesystem::path& path) {
  TLineList lines;
  // A missing file is written from the default list and those lines are returned without reading
  // the file back; an existing file is returned as loaded, even when empty.
  if (!std::filesystem::exists(path)) {
    for (const std::string& entry : DefaultServerList()) lines.Add(entry);
    lines.SaveToFile(path);
    return lines.Lines();
  }
  lines.LoadFromFile(path);
  return lines.Lines();
}

// "Taro-2" lowers to "taro-2" and the hyphen fails the byte test, giving "taro_2"; an empty nick
// gives "_".
std::string UsernameOfNick(std::string_view nick) {
  std::string name = AsciiLowerText(nick);
  for (char& c : name)
    if (!IsUsernameByte(static_cast<unsigned char>(c))) c = '_';
  return name.empty() ? "_" : name;
}

// The whole entry text must match, network included. "irc2.hinode.example (HinodeNet)" comes after
// five first-group entries and one of its own group, so entry is 6 and it gets 6660 plus random();
// at the second "-" group reaches 2 and the loop stops, so the YuzuNet and SakuraChat lines get
// 6667.
int WizardPort(std::string_view host_text, const std::function<int()>& random) {
  int group = 0;
  int entry = 0;
  for (const std::string& server : DefaultServerList()) {
    if (server == "-") {
      if (++group == kRandomPortGroups) break;
      continue;
    }
    if (server == host_text && entry != kExceptedEntry) return 6660 + random();
    ++entry;
  }
  return 6667;
}

// "irc.example:6668" cuts at the colon and gives port 6668. "fe80::1" cuts at its last colon, but
// the host part "fe80:" holds a colon, so the text stays whole. "irc.example (Net)" cuts at the
// space and "(Net)" is no number. ":6667" cuts at position 0 and stays whole.
THostAndPort SplitHostAndPort(std::string_view text) {
  size_t cut = text.find_last_of(":/ ");
  if (cut == std::string_view::npos || cut == 0) return {std::string(text), 0};
  std::string_view host = text.substr(0, cut);
  std::string_view digits = text.substr(cut + 1);
  // An address with colons of its own is IPv6; its last group is no port.
  if (text[cut] == ':' && host.find(':') != std::string_view::npos) return {std::string(text), 0};
  // At most five digits keeps stoi far from int overflow; 99999 and 0 then fail the range check
  // below.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return {std::string(text), 0};
  int port = std::stoi(std::string(digits));
  while (!host.empty() && std::strchr(":/ ", host.back()) != nullptr) host.remove_suffix(1);
  if (port < 1 || port > 65535 || host.empty()) return {std::string(text), 0};
  return {std::string(host), port};
}

// Port 0 from the split means none was typed.
int WizardPortOfText(std::string_view text, const std::function<int()>& random) {
  int port = SplitHostAndPort(text).port;
  return port != 0 ? port : WizardPort(text, random);
}

TServerConfig WizardServer(const TWizardChoice& choice, const std::function<int()>& random) {
  TServerConfig server;
  server.nick = choice.nick;
  server.realname = choice.nick;
  server.username = UsernameOfNick(choice.nick);
  server.hostname = SplitHostAndPort(choice.host_text).host;
  // The name is the text between the first "(" and the next ")", so "irc.hinode.example
  // (HinodeNet)" is named "HinodeNet"; without both brackets the nick names the server.
  size_t open = choice.host_text.find('(');
  size_t close = choice.host_text.find(')', open == std::string::npos ? 0 : open);
  server.name = open != std::string::npos && close != std::string::npos
                    ? choice.host_text.substr(open + 1, close - open - 1)
                    : choice.nick;
  server.auto_connect = choice.auto_connect;
  // A non-zero port from the wizard's box wins over every derived one.
  server.port = choice.port != 0 ? choice.port : WizardPortOfText(choice.host_text, random);
  // Empty channel names are skipped; each other channel is set to auto-join with mode "+sn".
  for (const std::string& name : choice.channels) {
    if (name.empty()) continue;
    TChannelConfig channel;
    channel.name = name;
    channel.mode = "+sn";
    channel.auto_join = true;
    server.channels.push_back(channel);
  }
  return server;
}

}  // namespace zeph
