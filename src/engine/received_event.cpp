/*
 * Tracks the server's open BATCH blocks and uses them, with the time and msgid tags, to sort each
 * received line into live or replayed. Handle must see each BATCH line before the lines tagged
 * with its id are classified, since ClassifyReceived and the opening of a nested batch both look
 * up the enclosing batch by id. Server times are read and written in the UTC form of the time tag.
 */
#include "engine/received_event.h"

#include <charconv>

#include "platform/local_time.h"

namespace zeph {
namespace {

bool IsHistoryBatch(std::string_view type) {
  return type == "chathistory" || type == "draft/chathistory" || type == "znc.in/playback";
}

// Requires exactly `digits` ASCII digits at pos, so from_chars cannot fail or stop early; a sign,
// a space or text that is too short gives false.
bool ReadNumber(std::string_view text, size_t pos, size_t digits, int* out) {
  if (pos + digits > text.size()) return false;
  for (size_t i = pos; i < pos + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  std::from_chars(text.data() + pos, text.data() + pos + digits, *out);
  return true;
}

}  // namespace

bool TOpenBatches::Handle(const TIrcMessage& message, std::string* closed_label) {
  if (message.command != "BATCH") return false;
  const std::string& reference = message.Param(0);
  // A reference without an id, such as a bare "+", is still a BATCH line and counts as handled.
  if (reference.size() < 2) return true;
  std::string_view id = std::string_view(reference).substr(1);
  if (reference.front() == '-') {
    auto it = batches_.find(id);
    // Closing an id that was never opened, or was already evicted, is ignored.
    if (it == batches_.end()) return true;
    if (closed_label) *closed_label = std::move(it->second.label);
    batches_.erase(it);
  } else if (reference.front() == '+') {
    const std::string& outer = message.tags.Value("batch");
    // A batch nested in a history batch replays too.
    TBatch batch{message.Param(1), message.tags.Value("label")};
    if (!IsHistoryBatch(batch.type) && IsHistoryBatch(TypeOf(outer))) batch.type = "chathistory";
    // A batch without its own label answers the request its enclosing batch answers.
    if (batch.label.empty()) batch.label = LabelOf(outer);
    // Eviction removes the map's first entry, the id smallest in string order.
    if (batches_.size() >= kMaxOpen) batches_.erase(batches_.begin());
    // Reopening an id that is already open replaces its type and label.
    batches_.insert_or_assign(std::string(id), std::move(batch));
  }
  return true;
}

const TOpenBatches::TBatch* TOpenBatches::Find(std::string_view id) const {
  if (id.empty()) return nullptr;
  auto it = batches_.find(id);
  return it == batches_.end() ? nullptr : &it->second;
}

std::string_view TOpenBatches::TypeOf(std::string_view id) const {
  const TBatch* batch = Find(id);
  return batch ? std::string_view(batch->type) : std::string_view();
}

std::string_view TOpenBatches::LabelOf(std::string_view id) const {
  const TBatch* batch = Find(id);
  return batch ? std::string_view(batch->label) : std::string_view();
}

std::optional<std::time_t> ParseServerTime(std::string_view text) {
  std::tm tm{};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Checks the fixed layout YYYY-MM-DDTHH:MM:SS in the first 19 characters; the year read comes
  // before the length test because it checks its own bounds.
  if (!ReadNumber(text, 0, 4, &year) || text.size() < 19 || text[4] != '-' || !ReadNumber(text, 5, 2, &month) ||
      text[7] != '-' || !ReadNumber(text, 8, 2, &day) || text[10] != 'T' || !ReadNumber(text, 11, 2, &hour) ||
      text[13] != ':' || !ReadNumber(text, 14, 2, &minute) || text[16] != ':' || !ReadNumber(text, 17, 2, &second))
    return std::nullopt;
  // Every field is unsigned digits, so only upper bounds and the month and day floors need
  // testing; a second of 60 admits a leap second.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || year < 1970)
    return std::nullopt;
  std::string_view rest = text.substr(19);
  if (!rest.empty() && rest.front() == '.') {
    // Any run of digits after the dot is dropped: ".000Z" leaves "Z" and ".5" leaves nothing,
    // while a zone offset such as "+09:00" fails below.
    size_t digits = rest.find_first_not_of("0123456789", 1);
    rest.remove_prefix(digits == std::string_view::npos ? rest.size() : digits);
  }
  if (!rest.empty() && rest != "Z") return std::nullopt;
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return MomentOfUtc(&tm);
}

std::string FormatServerTime(std::time_t time) {
  std::tm tm{};
  UtcTime(time, &tm);
  char text[32];
  // The fraction is always written as zeros, so parsing the result gives back the same whole
  // second.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &tm);
  return text;
}

TReceivedEvent ClassifyReceived(const TIrcMessage& message, const TOpenBatches& batches, std::time_t now) {
  TReceivedEvent event;
  event.active = true;
  if (message.tags.Empty()) return event;
  // A time tag that does not parse counts as none (0).
  if (const std::string* time = message.tags.Find("time")) event.time = ParseServerTime(*time).value_or(0);
  // Example: with now 1000 and a time of 930, 930 < 940 marks a replay; a time of 0 never does,
  // and a line with no tags at all returned above as live.
  event.replay = IsHistoryBatch(batches.TypeOf(message.tags.Value("batch"))) ||
                 (event.time != 0 && event.time < now - TReceivedEvent::kReplayAge);
  event.msgid = message.tags.Value("msgid");
  return event;
}

}  // namespace zeph
