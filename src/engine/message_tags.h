#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The tags a server puts before a line ("@time=...;msgid=... :nick PRIVMSG
// ..."): keys with their values unescaped, in the order sent. Unknown tags
// are kept and ignored by everyone who does not ask for them.
namespace zeph {

struct TMessageTag {
  std::string key;  // with its "+" or vendor prefix, as sent
  std::string value;
};

class TMessageTags {
 public:
  // The largest tag section taken, counting its "@" and the blank after it;
  // a line with a larger one is dropped whole.
  static constexpr size_t kMaxSection = 8191;

  // Parses the tag section without its "@" and the blank after it. The
  // tags' buffers are kept for the next line.
  void Parse(std::string_view section);
  void Clear() { count_ = 0; }
  bool Empty() const { return count_ == 0; }
  size_t Size() const { return count_; }
  const TMessageTag& operator[](size_t index) const { return tags_[index]; }
  // The value of a tag; null when the line has no such tag. Of a key sent
  // twice, the last counts.
  const std::string* Find(std::string_view key) const;
  // The value, or the empty text when missing.
  const std::string& Value(std::string_view key) const;
  void Set(std::string_view key, std::string_view value);

 private:
  std::vector<TMessageTag> tags_;
  size_t count_ = 0;
};

// "\:" ";", "\s" blank, "\\" "\", "\r" CR, "\n" LF; any other escaped byte
// stands for itself, and a lone "\" at the end is dropped.
void UnescapeTagValue(std::string_view escaped, std::string& out);

}  // namespace zeph
