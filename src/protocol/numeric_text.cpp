/*
 * Helpers that turn numeric reply parameters into text: trimming and splitting words, reading
 * decimal numbers that saturate instead of wrapping, and formatting server timestamps and idle
 * seconds. ParseDecimal is the base of the others. It stops at the first non-digit and clamps to
 * the 64-bit maximum, and ParseCount narrows that to int. FormatReplyTime returns the raw text
 * whenever the input is not all digits or cannot be shown as a date.
 */
#include "protocol/numeric_text.h"

#include <climits>
#include <ctime>
#include <limits>

#include "engine/irc_text.h"
#include "platform/local_time.h"
#include "platform/string_printf.h"

namespace zeph {
namespace {

// Years above this would print with five or more digits; tm_year counts from 1900, so the check
// below compares against 8099.
constexpr int kLastFourDigitYear = 9999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsPlainNumber(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

}  // namespace

std::string TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  for (std::string_view word = NextToken(text); !word.empty(); word = NextToken(text)) words.emplace_back(word);
  return words;
}

// Reads only the leading digits: "12ab" gives 12, and "" or "x" gives 0.
std::uint64_t ParseDecimal(std::string_view text) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) break;
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying whether value * 10 + digit would pass the maximum; if so the result
    // saturates there, so any string of 21 or more digits gives 18446744073709551615.
    if (value > (kMax - digit) / 10) return kMax;
    value = value * 10 + digit;
  }
  return value;
}

int ParseCount(std::string_view text) {
  std::uint64_t value = ParseDecimal(text);
  // Clamping to INT_MAX keeps a huge count from the server from turning negative in the cast.
  return value > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// localtime fails for times beyond its range, and years past 9999 are no
// date a user could read; both show the number the server sent.
std::string FormatReplyTime(std::string_view seconds) {
  std::string raw(seconds);
  if (!IsPlainNumber(seconds)) return raw;
  std::uint64_t value = ParseDecimal(seconds);
  // A value above time_t's maximum would not survive the cast, so it is shown raw.
  if (value > static_cast<std::uint64_t>(std::numeric_limits<std::time_t>::max())) return raw;
  std::time_t time = static_cast<std::time_t>(value);
  std::tm tm{};
  if (!LocalTime(time, &tm) || tm.tm_year > kLastFourDigitYear - 1900) return raw;
  char buffer[32];
  size_t length = std::strftime(buffer, sizeof buffer, "%Y/%m/%d %H:%M:%S", &tm);
  // strftime returns 0 when the text does not fit the buffer; the raw number is shown then.
  return length == 0 ? raw : std::string(buffer, length);
}

// Hours are not wrapped at 24: 90061 seconds gives 25:01:01.
std::string FormatIdleTime(std::uint64_t seconds) {
  return StringPrintf("%llu:%02llu:%02llu", static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned long long>(seconds / 60 % 60),
                      static_cast<unsigned long long>(seconds % 60));
}

}  // namespace zeph
