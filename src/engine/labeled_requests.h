#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>

// Requests sent with a label (labeled-response): the server answers with
// the label on its reply, or on a batch around its replies, which ties the
// answer to what asked for it even when the user asks the same thing.
namespace zeph {

enum class TLabeledRequest {
  None,
  MemberDetails,  // the WHO that fills a channel's member list
};

class TLabeledRequests {
 public:
  // A server that never answers must not grow the list without end; past
  // this many the oldest request is forgotten.
  static constexpr size_t kMaxWaiting = 64;

  // The label to send the request with.
  std::string Add(TLabeledRequest request);
  // The request a label belongs to; None when it is not one of ours.
  TLabeledRequest Find(std::string_view label) const;
  void Answered(std::string_view label);
  void Clear() { waiting_.clear(); }

 private:
  unsigned next_ = 0;
  std::deque<std::pair<std::string, TLabeledRequest>> waiting_;
};

}  // namespace zeph
