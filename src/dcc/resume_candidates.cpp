/*
 * Finds partial files to resume and picks one: FindResumeCandidates lists the folder's regular
 * files that IsIncompleteFileOf matches, with their sizes, and ChooseResumeCandidate keeps the
 * largest strictly between zero and the offered size. TResumeWait counts ticks toward
 * ReceiveOnResumeFailTime.
 */
#include "dcc/resume_candidates.h"

#include <algorithm>

#include "settings/preferences.h"
#include "dcc/received_file_name.h"
#include "platform/file_names.h"

namespace zeph {
namespace fs = std::filesystem;

std::vector<TResumeCandidate> FindResumeCandidates(const fs::path& folder, std::string_view cleaned_name) {
  std::vector<TResumeCandidate> found;
  std::error_code error;
  // An unreadable folder or an iteration error ends the scan with what was found so far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code entry_error;
    // Symbolic links are skipped, so a partial file is never reached through a link.
    if (!it->is_regular_file(entry_error) || it->is_symlink(entry_error)) continue;
    std::string name = Utf8FromPath(it->path().filename());
    if (!IsIncompleteFileOf(name, cleaned_name)) continue;
    uintmax_t size = it->file_size(entry_error);
    if (entry_error) continue;
    found.push_back({std::move(name), static_cast<int64_t>(size)});
  }
  return found;
}

std::optional<TResumeCandidate> ChooseResumeCandidate(const std::vector<TResumeCandidate>& candidates,
                                                      int64_t offered_size) {
  const TResumeCandidate* best = nullptr;
  for (const TResumeCandidate& candidate : candidates) {
    if (candidate.size <= 0 || candidate.size >= offered_size) continue;
    if (best == nullptr || candidate.size > best->size ||
        (candidate.size == best->size && candidate.disk_name < best->disk_name))
      best = &candidate;
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

bool TResumeWait::Tick(const TPreferences& preferences) {
  if (!preferences.ReceiveOnResumeFail) return false;
  ++ticks_;
  return ticks_ >= preferences.ReceiveOnResumeFailTime;
}

std::optional<int> TResumeWait::SecondsLeft(const TPreferences& preferences) const {
  if (!preferences.ReceiveOnResumeFail) return std::nullopt;
  // Never below zero once the count passes the time.
  return std::max(preferences.ReceiveOnResumeFailTime - ticks_, 0);
}

}  // namespace zeph
