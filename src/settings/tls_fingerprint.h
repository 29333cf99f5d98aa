#pragma once

#include <string>
#include <string_view>

namespace zeph {

// A SHA-256 certificate fingerprint as the user types or pastes it, with or
// without colons and blanks, in either case: "AB:CD:..." (64 upper-case hex
// digits in pairs), or empty when it is not 64 hex digits.
std::string NormalizeFingerprint(std::string_view text);

}  // namespace zeph
