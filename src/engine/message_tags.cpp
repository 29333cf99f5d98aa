/*
 * Parses an IRCv3 tag section into a reusable array of key/value pairs and answers lookups on it.
 * Parse resets the count but keeps the strings already allocated, so each new line reuses the
 * buffers of earlier ones. Find and Set search from the newest tag backward, so a key sent twice
 * resolves to its last value.
 */
#include "engine/message_tags.h"

namespace zeph {

void UnescapeTagValue(std::string_view escaped, std::string& out) {
  out.clear();
  for (size_t i = 0; i < escaped.size(); ++i) {
    char c = escaped[i];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    // A backslash at the very end ends the loop with nothing appended for it.
    if (++i == escaped.size()) break;
    switch (escaped[i]) {
      case ':': out.push_back(';'); break;
      case 's': out.push_back(' '); break;
      case 'r': out.push_back('\r'); break;
      case 'n': out.push_back('\n'); break;
      // Unknown escapes keep the escaped byte, so a doubled backslash gives one backslash, and
      // backslash followed by x gives x.
      default: out.push_back(escaped[i]); break;
    }
  }
}

void TMessageTags::Parse(std::string_view section) {
  count_ = 0;
  while (!section.empty()) {
    size_t end = section.find(';');
    std::string_view item = section.substr(0, end);
    section = end == std::string_view::npos ? std::string_view() : section.substr(end + 1);
    size_t equals = item.find('=');
    std::string_view key = item.substr(0, equals);
    // Items without a key, such as those from ";;" or "=v", are skipped.
    if (key.empty()) continue;
    // The array grows only past its largest size so far; lower slots are overwritten in place.
    if (count_ == tags_.size()) tags_.emplace_back();
    TMessageTag& tag = tags_[count_++];
    tag.key.assign(key);
    // A tag without "=" gets an empty value, the same as "key=".
    if (equals == std::string_view::npos) tag.value.clear();
    else UnescapeTagValue(item.substr(equals + 1), tag.value);
  }
}

const std::string* TMessageTags::Find(std::string_view key) const {
  // Only the live count is searched, so slots left over from a longer earlier line are never
  // found.
  for (size_t i = count_; i-- > 0;) {
    if (tags_[i].key == key) return &tags_[i].value;
  }
  return nullptr;
}

const std::string& TMessageTags::Value(std::string_view key) const {
  // A static empty string gives the caller a reference that stays valid after the call returns.
  static const std::string empty;
  const std::string* value = Find(key);
  return value ? *value : empty;
}

void TMessageTags::Set(std::string_view key, std::string_view value) {
  // Overwrites the last tag with this key; if there is none, a new tag is appended.
  for (size_t i = count_; i-- > 0;) {
    if (tags_[i].key == key) {
      tags_[i].value.assign(value);
      return;
    }
  }
  if (count_ == tags_.size()) tags_.emplace_back();
  tags_[count_].key.assign(key);
  tags_[count_++].value.assign(value);
}

}  // namespace zeph
