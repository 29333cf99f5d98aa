/*
 * Remembers the last kCapacity lines of a log by two hashed keys. Each key keeps a count, so a key
 * repeated within the window stays held until its last copy is evicted.
 */
#include "engine/recent_lines.h"

#include <functional>

namespace zeph {

std::uint64_t RecentLineKey(std::string_view text) {
  if (text.empty()) return 0;
  std::uint64_t key = std::hash<std::string_view>()(text);
  // A real hash of 0 becomes 1, since 0 is kept for none.
  return key == 0 ? 1 : key;
}

void TRecentLines::Add(std::unordered_map<std::uint64_t, int>& counts, std::uint64_t key) {
  if (key != 0) ++counts[key];
}

void TRecentLines::Remove(std::unordered_map<std::uint64_t, int>& counts, std::uint64_t key) {
  if (key == 0) return;
  auto it = counts.find(key);
  if (it != counts.end() && --it->second == 0) counts.erase(it);
}

void TRecentLines::Note(std::uint64_t id, std::uint64_t text) {
  if (entries_.size() == kCapacity) {
    Remove(ids_, entries_.front().id);
    Remove(texts_, entries_.front().text);
    entries_.pop_front();
  }
  entries_.push_back(TEntry{id, text});
  Add(ids_, id);
  Add(texts_, text);
}

}  // namespace zeph
