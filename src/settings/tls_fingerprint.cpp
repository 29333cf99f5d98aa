/*
 * Strips colons, blanks and tabs, upper-cases the hex digits and regroups exactly 64 of them as
 * colon-joined pairs; any other input yields an empty string.
 */
#include "settings/tls_fingerprint.h"

namespace zeph {
namespace {

constexpr size_t kDigits = 64;

}  // namespace

std::string NormalizeFingerprint(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c == ':' || c == ' ' || c == '\t') continue;
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    // A 65th digit fails at once, before the final length check.
    if (!hex || digits.size() == kDigits) return {};
    digits.push_back(c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  if (digits.size() != kDigits) return {};
  std::string pairs;
  for (size_t i = 0; i < kDigits; i += 2) {
    if (i > 0) pairs.push_back(':');
    pairs.append(digits, i, 2);
  }
  return pairs;
}

}  // namespace zeph
