/*
 * Hands out labels for outgoing requests and remembers which kind of request each label was for,
 * in a queue of at most kMaxWaiting entries, oldest first. Add issues a label, Find looks up a
 * reply's label without removing it, and Answered removes it.
 */
#include "engine/labeled_requests.h"

#include <algorithm>

namespace zeph {

std::string TLabeledRequests::Add(TLabeledRequest request) {
  // The oldest entry is dropped before the new one is added, so a reply to an evicted label later
  // reads as None.
  if (waiting_.size() == kMaxWaiting) waiting_.pop_front();
  // Labels run z1, z2, z3 in the order Add is called.
  std::string label = "z" + std::to_string(++next_);
  waiting_.emplace_back(label, request);
  return label;
}

TLabeledRequest TLabeledRequests::Find(std::string_view label) const {
  auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& entry) { return entry.first == label; });
  return it == waiting_.end() ? TLabeledRequest::None : it->second;
}

void TLabeledRequests::Answered(std::string_view label) {
  auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& entry) { return entry.first == label; });
  if (it != waiting_.end()) waiting_.erase(it);
}

}  // namespace zeph
