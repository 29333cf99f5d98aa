#include "support/environment.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/user_folders.h"

namespace zeph::test {
namespace {

// As if the account had no entry: the home folder comes from HOME alone.
std::optional<TAccount> NoAccount() { return std::nullopt; }

void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

void UnsetVariable(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");  // an empty value removes the variable
#else
  unsetenv(name);
#endif
}

}  // namespace

TScopedEnv::TScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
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
  SetVariable("HOME", home_.Path().string());
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "ZEPHLORA_HOME",
                           "USER", "LOGNAME"})
    UnsetVariable(name);
  std::filesystem::path runtime = home_.Path() / "runtime";
  std::filesystem::create_directory(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  SetVariable("XDG_RUNTIME_DIR", runtime.string());
  SetVariable("TZ", "UTC");
  tzset();
  SetAccountLookup(&NoAccount);
}

TMachineIsolation::~TMachineIsolation() { SetAccountLookup(nullptr); }

}  // namespace zeph::test
