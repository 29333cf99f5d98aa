#include "support/environment.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/file_names.h"
#include "platform/user_folders.h"

namespace zeph::test {
namespace {

// As if the account had no entry: the home folder comes from HOME alone.
std::optional<TAccount> NoAccount() { return std::nullopt; }

#ifdef _WIN32
// Values are UTF-8, set in UTF-16: the narrow calls take the ANSI code
// page, which cannot hold every name (a Japanese folder on a machine of
// another language).
std::wstring Wide(const std::string& utf8) { return PathFromUtf8(utf8).native(); }

std::optional<std::string> Variable(const char* name) {
  const wchar_t* value = _wgetenv(Wide(name).c_str());
  return value ? std::optional<std::string>(Utf8FromPath(value)) : std::nullopt;
}

void SetVariable(const char* name, const std::string& value) { _wputenv_s(Wide(name).c_str(), Wide(value).c_str()); }

void UnsetVariable(const char* name) {
  _wputenv_s(Wide(name).c_str(), L"");  // an empty value removes the variable
}
#else
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetVariable(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

void UnsetVariable(const char* name) { unsetenv(name); }
#endif

}  // namespace

TScopedEnv::TScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
  old_ = Variable(name);
  if (value) {
    SetVariable(name, *value);
  } else {
    UnsetVariable(name);
  }
}

TScopedEnv::~TScopedEnv() {
  if (old_) {
    SetVariable(name_.c_str(), *old_);
  } else {
    UnsetVariable(name_.c_str());
  }
}

TScopedTimeZone::TScopedTimeZone(const char* zone) {
  zone_.emplace("TZ", zone);
  tzset();
}

TScopedTimeZone::~TScopedTimeZone() {
  zone_.reset();
  tzset();
}

TMachineIsolation::TMachineIsolation() {
  SetVariable("HOME", Utf8FromPath(home_.Path()));
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "ZEPHLORA_HOME",
                           "USER", "LOGNAME"})
    UnsetVariable(name);
  std::filesystem::path runtime = home_.Path() / "runtime";
  std::filesystem::create_directory(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  SetVariable("XDG_RUNTIME_DIR", Utf8FromPath(runtime));
  SetVariable("TZ", "UTC");
  tzset();
  SetAccountLookup(&NoAccount);
}

TMachineIsolation::~TMachineIsolation() { SetAccountLookup(nullptr); }

}  // namespace zeph::test
