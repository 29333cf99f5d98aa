#pragma once

// Cuts a fuzz input into the fields of a record an editor could produce:
// numbers from four bytes, texts of any bytes whose length comes from the
// byte before them. An input that runs out gives zeros and empty texts.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zeph::fuzz {

class TFieldReader {
 public:
  TFieldReader(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  bool Empty() const { return rest_.empty(); }
  int Number() {
    uint32_t value = 0;
    size_t n = rest_.size() < sizeof value ? rest_.size() : sizeof value;
    std::memcpy(&value, rest_.data(), n);
    rest_.remove_prefix(n);
    return static_cast<int>(value);
  }
  bool Flag() { return (Number() & 1) != 0; }
  std::string Text() {
    if (rest_.empty()) return {};
    size_t length = static_cast<unsigned char>(rest_.front());
    rest_.remove_prefix(1);
    if (length > rest_.size()) length = rest_.size();
    std::string text(rest_.substr(0, length));
    rest_.remove_prefix(length);
    return text;
  }

 private:
  std::string_view rest_;
};

// A field as the record writers put it in a file: TAB, CR and LF, which
// the format cannot hold, become blanks.
inline std::string AsWritten(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return text;
}

}  // namespace zeph::fuzz
