#include "platform/local_time.h"

#include <locale.h>

namespace zeph {

bool LocalTime(std::time_t when, std::tm* out) { return localtime_r(&when, out) != nullptr; }
bool UtcTime(std::time_t when, std::tm* out) { return gmtime_r(&when, out) != nullptr; }
std::time_t MomentOfUtc(std::tm* utc) { return timegm(utc); }

// strftime returns 0 both for an empty result (%p in some locales) and for
// a result too long for the buffer, leaving the buffer undefined. A blank
// after the format makes every success non-empty, so 0 only means "too
// long", and such a format shows nothing.
void AppendCTime(std::string_view format, const std::tm& tm, std::string* out) {
  constexpr size_t kMaxResult = 1024;
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  if (locale == locale_t{}) return;
  std::string spec(format);
  spec += ' ';
  char buffer[kMaxResult];
  size_t length = strftime_l(buffer, sizeof buffer, spec.c_str(), &tm, locale);
  if (length > 0) out->append(buffer, length - 1);
}

}  // namespace zeph
