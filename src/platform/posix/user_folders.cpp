/*
 * Finds the user's home, login name and Documents and Desktop folders. Home comes from HOME and
 * otherwise from the account lookup, a replaceable atomic function that reads the password
 * database by default. The two folders come from the last matching entry in user-dirs.dirs, under
 * XDG_CONFIG_HOME or ~/.config, and fall back to a folder of that name in home.
 */
#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace zeph {
namespace fs = std::filesystem;
namespace {

std::optional<TAccount> SystemAccount() {
  // sysconf gives -1 when there is no fixed limit, and then 16384 bytes are used.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  // Any failure or a missing entry gives no account; null fields become empty strings.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
  return TAccount{entry.pw_name ? entry.pw_name : "", entry.pw_dir ? entry.pw_dir : ""};
}

// Atomic so one thread can replace the lookup while others call it.
std::atomic<TAccountLookup> account_lookup{&SystemAccount};

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Empty when there is neither a configuration folder nor a home: a
// relative path would read a file of the working folder.
fs::path UserDirsFile(const fs::path& home) {
  std::string config = Environment("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored.
  if (!config.empty() && config.front() == '/') return fs::path(config) / "user-dirs.dirs";
  return home.empty() ? fs::path() : home / ".config" / "user-dirs.dirs";
}

void SkipBlanks(std::string_view* text) {
  while (!text->empty() && (text->front() == ' ' || text->front() == '\t')) text->remove_prefix(1);
}

// One line of user-dirs.dirs: NAME="$HOME/sub" or NAME="/absolute", with
// backslash escapes inside the quotes. Anything else is no entry.
std::optional<fs::path> ParseEntry(std::string_view line, std::string_view name, const fs::path& home) {
  SkipBlanks(&line);
  // A longer name such as XDG_DESKTOP_DIRX passes this test but is then refused by the '=' check.
  if (!line.starts_with(name)) return std::nullopt;
  line.remove_prefix(name.size());
  SkipBlanks(&line);
  if (!line.starts_with('=')) return std::nullopt;
  line.remove_prefix(1);
  SkipBlanks(&line);
  if (!line.starts_with('"')) return std::nullopt;
  line.remove_prefix(1);
  // "$HOME" only counts when followed by the end, '/' or '"', so "$HOMEDIR/x" fails the
  // absolute-path check below.
  bool from_home = line.starts_with("$HOME") && (line.size() == 5 || line[5] == '/' || line[5] == '"');
  if (from_home) {
    line.remove_prefix(5);
  } else if (!line.starts_with('/')) {
    return std::nullopt;
  }
  std::string rest;
  // Copies up to the closing quote, and a backslash takes the next character as it is: "/a\"b"
  // gives /a"b.
  for (size_t i = 0; i < line.size() && line[i] != '"'; ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    rest += line[i];
  }
  if (!from_home) return fs::path(rest);
  // A $HOME entry with no known home is no entry.
  if (home.empty()) return std::nullopt;
  // "$HOME" and "$HOME/" give home itself; "$HOME/Docs" joins as text into home + "/Docs".
  return rest.empty() || rest == "/" ? home : fs::path(home.string() + rest);
}

// The last entry for `name` wins, as when the shell sources the file.
fs::path XdgUserFolder(std::string_view name, const char* fallback) {
  fs::path home = HomeFolder();
  fs::path found;
  // A missing or unreadable file, or an empty path, yields no lines.
  std::ifstream in(UserDirsFile(home));
  std::string line;
  while (std::getline(in, line)) {
    if (auto entry = ParseEntry(line, name, home)) found = *entry;
  }
  // With no entry and no home the result is empty.
  if (!found.empty() || home.empty()) return found;
  return home / fallback;
}

}  // namespace

// An unset variable gives an empty path, as does one set to the empty text.
fs::path PathFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? fs::path(value) : fs::path();
}

fs::path HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  // The account is only asked when HOME is unset or empty.
  auto account = account_lookup.load()();
  return account ? account->home : fs::path();
}

fs::path DocumentsFolder() { return XdgUserFolder("XDG_DOCUMENTS_DIR", "Documents"); }

fs::path DesktopFolder() { return XdgUserFolder("XDG_DESKTOP_DIR", "Desktop"); }

std::string UserLoginName() {
  // The account's login name comes first, then USER, then LOGNAME; the result can be empty.
  auto account = account_lookup.load()();
  if (account && !account->login_name.empty()) return account->login_name;
  std::string name = Environment("USER");
  return name.empty() ? Environment("LOGNAME") : name;
}

TAccountLookup SetAccountLookup(TAccountLookup lookup) {
  // A null lookup brings back the system one; the old lookup is returned so the caller can put it
  // back.
  return account_lookup.exchange(lookup ? lookup : &SystemAccount);
}

}  // namespace zeph
