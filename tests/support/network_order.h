#pragma once

#include <cstdint>
#include <cstring>

namespace zeph::test {

// An IPv4 address (0x7F000001) in network byte order, as the socket calls
// take it, without a system header.
inline uint32_t NetworkOrder(uint32_t address) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(address >> 24), static_cast<unsigned char>(address >> 16),
                                  static_cast<unsigned char>(address >> 8), static_cast<unsigned char>(address)};
  uint32_t network;
  std::memcpy(&network, bytes, sizeof network);
  return network;
}

}  // namespace zeph::test
