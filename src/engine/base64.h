#pragma once

#include <optional>
#include <string>
#include <string_view>

// Base64 (RFC 4648, with padding), as SASL carries its messages.
namespace zeph {

std::string Base64Encode(std::string_view bytes);
// Nothing when the text is not well-formed Base64.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace zeph
