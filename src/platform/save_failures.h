#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Saves of settings files that fail. A file whose saves keep failing (a
// full disk, a folder made read-only) is told of once, not once per save,
// until a save of it works again: on standard error, and to the listener,
// which shows the user a text.
namespace zeph {

// Gets the text for the user (internal text). Unset: standard error only.
void SetSaveFailureListener(std::function<void(const std::string& text)> listener);

// A save of `file` failed at `what` for the system's `error`; the old file
// is still there.
void NoteSaveFailed(const std::filesystem::path& file, const char* what, int error);
// A save of `file` worked: its next failure is told again.
void NoteSaveWorked(const std::filesystem::path& file);

}  // namespace zeph
