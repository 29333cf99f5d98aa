/*
 * Finds the user's home, documents and desktop folders and login name on Windows. The home folder
 * comes from USERPROFILE and the login name from the account lookup, each falling back to the
 * other source. The lookup is a replaceable function pointer held atomically. It defaults to
 * SystemAccount, which asks GetUserNameW and the profile known folder.
 */
#include "platform/user_folders.h"

#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <cstdlib>

#include "platform/file_names.h"

// The folders Windows keeps for the user; names in UTF-8, as paths take
// them on every platform.
namespace zeph {
namespace fs = std::filesystem;
namespace {

fs::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  fs::path found;
  // KF_FLAG_DONT_VERIFY returns the path even if the folder does not exist. Any failure gives an
  // empty path, and the buffer is freed either way.
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path))) found = path;
  CoTaskMemFree(path);
  return found;
}

std::string Utf8(const std::wstring& wide) { return Utf8FromPath(wide); }

std::optional<TAccount> SystemAccount() {
  // 257 wide characters: the 256 a user name may have, plus the terminator.
  wchar_t name[257];
  DWORD size = sizeof name / sizeof name[0];
  if (!GetUserNameW(name, &size)) return std::nullopt;
  return TAccount{Utf8(name), KnownFolder(FOLDERID_Profile)};
}

std::atomic<TAccountLookup> account_lookup{&SystemAccount};

std::string Environment(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? Utf8(value) : "";
}

}  // namespace

fs::path PathFromEnvironment(const char* name) {
  std::wstring wide(name, name + std::strlen(name));  // names are ASCII
  const wchar_t* value = _wgetenv(wide.c_str());
  return value ? fs::path(value) : fs::path();
}

fs::path HomeFolder() {
  fs::path home = PathFromEnvironment("USERPROFILE");
  if (!home.empty()) return home;
  auto account = account_lookup.load()();
  return account ? account->home : fs::path();
}

fs::path DocumentsFolder() { return KnownFolder(FOLDERID_Documents); }

fs::path DesktopFolder() { return KnownFolder(FOLDERID_Desktop); }

std::string UserLoginName() {
  auto account = account_lookup.load()();
  if (account && !account->login_name.empty()) return account->login_name;
  return Environment(L"USERNAME");
}

TAccountLookup SetAccountLookup(TAccountLookup lookup) {
  // A null lookup restores SystemAccount. The previous lookup is returned so the caller can put it
  // back.
  return account_lookup.exchange(lookup ? lookup : &SystemAccount);
}

}  // namespace zeph
