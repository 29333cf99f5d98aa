/*
 * Holds STS policies in memory and mirrors them in an INI file. Load reads the counted Policy
 * entries of section STS. Find returns the host's first unexpired policy. Set replaces the host's
 * policy, drops the expired ones and rewrites the whole file. Hosts are lowered before they are
 * stored or looked up, so they compare without regard to ASCII case.
 */
#include "settings/sts_policies.h"

#include <algorithm>
#include <cstdlib>

#include "settings/counted_list.h"
#include "settings/ini_file.h"
#include "settings/ini_writer.h"

namespace zeph {
namespace {

const TListKeys kPolicies = TListKeys::Named("Policy", ".");

std::string Lower(std::string_view host) {
  std::string lower(host);
  for (char& c : lower) {
    // Only ASCII letters change; every other byte stays as it is.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

void TStsPolicies::Load(const std::filesystem::path& file) {
  file_ = file;
  policies_.clear();
  TIniFile ini;
  // The old policies are already cleared, so a failed load leaves none, while file_ still names
  // the file for later saves.
  if (!ini.Load(file)) return;
  ini.SetSection("STS");
  int count = CountedKeys(ini, kPolicies);
  for (int i = 0; i < count; ++i) {
    std::string prefix = kPolicies.EntryKey(i);
    TStsPolicy policy;
    policy.host = Lower(ini.ReadString(prefix + "Host", ""));
    policy.port = ini.ReadInteger(prefix + "Port", 0);
    // Seconds since 1970 outgrow an int in 2038: kept as text.
    policy.expiry = std::strtoll(ini.ReadString(prefix + "Expiry", "0").c_str(), nullptr, 10);
    // Entries with no host or a port outside 1 to 65535 are skipped, so they disappear at the next
    // save.
    if (!policy.host.empty() && policy.port > 0 && policy.port <= 65535) policies_.push_back(std::move(policy));
  }
}

const TStsPolicy* TStsPolicies::Find(std::string_view host, int64_t now) const {
  std::string lower = Lower(host);
  for (const TStsPolicy& policy : policies_) {
    if (policy.host == lower && policy.expiry > now) return &policy;
  }
  return nullptr;
}

void TStsPolicies::Set(std::string_view host, int port, int64_t duration, int64_t now) {
  std::string lower = Lower(host);
  // Expired policies of other hosts are removed at the same time.
  std::erase_if(policies_, [&](const TStsPolicy& policy) { return policy.host == lower || policy.expiry <= now; });
  if (duration > 0) policies_.push_back(TStsPolicy{lower, port, now + duration});
  Save();
}

void TStsPolicies::Save() const {
  // With no file, the policies live only in memory.
  if (file_.empty()) return;
  SaveIniFile(file_, TFilePrivacy::OwnerOnly, [this](TIniWriter& writer) {
    writer.WriteSection("STS");
    writer.WriteInteger(kPolicies.count, static_cast<int>(policies_.size()));
    for (size_t i = 0; i < policies_.size(); ++i) {
      std::string prefix = kPolicies.EntryKey(static_cast<int>(i));
      writer.WriteString(prefix + "Host", policies_[i].host);
      writer.WriteInteger(prefix + "Port", policies_[i].port);
      writer.WriteString(prefix + "Expiry", std::to_string(policies_[i].expiry));
    }
  });
}

}  // namespace zeph
