/*
 * Keeps one process-wide record, guarded by a mutex, of the settings files whose saves are
 * failing, so that a run of failures is reported once. NoteSaveFailed reports only when it adds
 * the file to the record, and NoteSaveWorked removes it, so the next failure of that file is
 * reported again.
 */
#include "platform/save_failures.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/cp932.h"
#include "platform/file_names.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"

namespace zeph {
namespace {

struct TSaveFailures {
  std::mutex mutex;
  std::set<std::filesystem::path> failing;
  std::function<void(const std::string&)> listener;
};

TSaveFailures& Failures() {
  // A function-local static, built on first use.
  static TSaveFailures failures;
  return failures;
}

}  // namespace

void SetSaveFailureListener(std::function<void(const std::string& text)> listener) {
  std::lock_guard lock(Failures().mutex);
  Failures().listener = std::move(listener);
}

void NoteSaveFailed(const std::filesystem::path& file, const char* what, int error) {
  std::function<void(const std::string&)> listener;
  {
    std::lock_guard lock(Failures().mutex);
    // The insert fails when the file is already recorded as failing, and then nothing is reported.
    if (!Failures().failing.insert(file).second) return;
    // The listener is copied so that it can be called after the lock is released.
    listener = Failures().listener;
  }
  // The UTF-8 name goes to standard error unchanged and is converted to code page 932 for the
  // Shift_JIS text the listener gets.
  std::string name = Utf8FromPath(file);
  std::fprintf(stderr, "zephlora: cannot save %s: %s: %s; the old file is kept\n", name.c_str(), what,
               std::strerror(error));
  // Outside the lock: the listener may save a file in turn.
  if (listener)
    listener(StringPrintf(Sjis("設定ファイル %s を保存できません (%s)。元のファイルはそのままです"),
                          cp932::FromUtf8(name).c_str(), std::strerror(error)));
}

void NoteSaveWorked(const std::filesystem::path& file) {
  std::lock_guard lock(Failures().mutex);
  Failures().failing.erase(file);
}

}  // namespace zeph
