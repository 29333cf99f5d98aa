#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <string_view>
#include <unordered_map>

// What a log holds of its last lines to know a line it was sent again: a
// bouncer or the server's history replays lines the log may have shown
// before. Each line is remembered by its message id, when it had one, and
// by its log-file text (time, place, sender and body).
namespace zeph {

// A 64-bit hash of a message id or a line's text; 0 stands for none.
std::uint64_t RecentLineKey(std::string_view text);

class TRecentLines {
 public:
  static constexpr size_t kCapacity = 1000;

  bool HoldsId(std::uint64_t id) const { return id != 0 && ids_.contains(id); }
  bool HoldsText(std::uint64_t text) const { return text != 0 && texts_.contains(text); }
  // The newest line; the oldest is forgotten beyond kCapacity.
  void Note(std::uint64_t id, std::uint64_t text);
  // The time of the last line the server sent to the log; 0 while none
  // came in this run. The history asked for after a reconnection starts
  // there.
  std::time_t LastServerTime() const { return last_server_time_; }
  void NoteServerTime(std::time_t time) { last_server_time_ = time; }

  // Whether the memory was filled from the log file yet (after a restart
  // the file's last lines are all that is known).
  bool Loaded() const { return loaded_; }
  void SetLoaded() { loaded_ = true; }

 private:
  struct TEntry {
    std::uint64_t id;
    std::uint64_t text;
  };
  static void Add(std::unordered_map<std::uint64_t, int>& counts, std::uint64_t key);
  static void Remove(std::unordered_map<std::uint64_t, int>& counts, std::uint64_t key);

  std::deque<TEntry> entries_;
  std::unordered_map<std::uint64_t, int> ids_;
  std::unordered_map<std::uint64_t, int> texts_;
  bool loaded_ = false;
  std::time_t last_server_time_ = 0;
};

}  // namespace zeph
