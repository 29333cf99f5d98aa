#pragma once

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/irc_message.h"
#include "engine/labeled_requests.h"

// What the unit knows of a received line beyond its command: when it was
// said (the server's time tag), whether it is a replay of the past (inside
// a history batch, or much older than its arrival), and its message id.
namespace zeph {

// The batches a server opened ("BATCH +id type") and not yet closed.
class TOpenBatches {
 public:
  // A server could open batches without end; past this many the oldest
  // are forgotten.
  static constexpr size_t kMaxOpen = 64;

  // A BATCH line opens or closes one; false for anything else. The label
  // of a batch it closes goes to closed_label.
  bool Handle(const TIrcMessage& message, std::string* closed_label = nullptr);
  // The type of the open batch; empty when there is none of that id.
  std::string_view TypeOf(std::string_view id) const;
  // The label of the request the open batch answers (labeled-response);
  // a batch inside it answers the same.
  std::string_view LabelOf(std::string_view id) const;
  void Clear() { batches_.clear(); }

 private:
  struct TBatch {
    std::string type;
    std::string label;
  };
  const TBatch* Find(std::string_view id) const;

  std::map<std::string, TBatch, std::less<>> batches_;
};

struct TReceivedEvent {
  // A line older than this when it arrives was replayed from the past.
  static constexpr std::time_t kReplayAge = 60;

  bool active = false;    // a received line is being handled
  std::time_t time = 0;   // the server's time of the line; 0 when it gave none
  bool replay = false;    // shown and logged, but raises nothing
  std::string msgid;
  bool dropped = false;   // its target held the line already: nothing more of it shows
  bool own = false;       // our own message coming back: it was offered to the macros when sent
  TLabeledRequest request = TLabeledRequest::None;  // what of ours it answers, by its label
};

// "2023-11-14T22:13:20.000Z" (fraction and "Z" optional); nothing for
// anything else.
std::optional<std::time_t> ParseServerTime(std::string_view text);

// The same form, in whole seconds.
std::string FormatServerTime(std::time_t time);

TReceivedEvent ClassifyReceived(const TIrcMessage& message, const TOpenBatches& batches, std::time_t now);

}  // namespace zeph
