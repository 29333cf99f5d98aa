#pragma once

#include <ctime>
#include <string>
#include <string_view>

// Local time and time stamps made the same way on every platform.
namespace zeph {

// The local time of a moment; false when the system cannot tell it.
bool LocalTime(std::time_t when, std::tm* out);
// The same in UTC, and back: the moment of a UTC calendar time.
bool UtcTime(std::time_t when, std::tm* out);
std::time_t MomentOfUtc(std::tm* utc);

// Appends a time format of glibc's conversions ("%" flags width letter)
// in the C locale: English names for %a, %b and %p, as the Windows
// client's C runtime gives them, and never bytes of the process's locale
// inside Shift_JIS text. A result longer than 1023 bytes appends nothing.
void AppendCTime(std::string_view format, const std::tm& tm, std::string* out);

}  // namespace zeph
