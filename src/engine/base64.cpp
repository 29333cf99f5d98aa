/*
 * Base64 through OpenSSL's block functions, which write padding and no line breaks and read input
 * only in whole 4-character groups.
 */
#include "engine/base64.h"

#include <openssl/evp.h>

namespace zeph {

std::string Base64Encode(std::string_view bytes) {
  // Four characters per started 3-byte group: 5 bytes take 8 characters.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                               reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // Checked first, because the block decoder reads only whole 4-character groups.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes(text.size() / 4 * 3, '\0');
  int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                               reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) return std::nullopt;
  // The block decoder counts the padding as zero bytes.
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  // An 8-character text ending in "==" comes back from the decoder as 6 bytes; dropping the 2
  // padding bytes leaves 4.
  bytes.resize(static_cast<size_t>(length) - padding);
  return bytes;
}

}  // namespace zeph
