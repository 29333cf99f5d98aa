#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zeph {

// A server's promise to speak TLS (strict transport security): until the
// expiry, every connection to the host goes to the port with TLS.
struct TStsPolicy {
  std::string host;    // lower-cased
  int port = 0;
  int64_t expiry = 0;  // seconds since 1970

  bool operator==(const TStsPolicy&) const = default;
};

// The policies the servers gave, kept in the profile's config folder
// (sts.ini) so that the next start goes to TLS directly. Without a file
// they live as long as the program.
class TStsPolicies {
 public:
  // Reads the file; a missing or unreadable one gives no policies.
  void Load(const std::filesystem::path& file);
  // The policy of the host that has not expired at `now`, or null.
  const TStsPolicy* Find(std::string_view host, int64_t now) const;
  // Stores or renews the host's policy and saves; a duration of 0 removes it.
  void Set(std::string_view host, int port, int64_t duration, int64_t now);
  const std::vector<TStsPolicy>& All() const { return policies_; }

 private:
  void Save() const;

  std::filesystem::path file_;
  std::vector<TStsPolicy> policies_;
};

}  // namespace zeph
