/*
 * Formats a broken-down time with a strftime-like pattern built entirely here, and wraps the C
 * runtime's local, UTC and inverse-UTC conversions. AppendFormat walks the pattern and reads each
 * conversion's flags (-, _, 0, ^, #), width and E or O modifier into a TConversion. It then hands
 * the letter to Convert, which builds numeric fields through Number and words through Name. For
 * composite letters such as %F or %c, Convert calls back into AppendFormat through Composite.
 * AppendCTime formats into a scratch string and appends only results of at most kMaxResult
 * characters.
 */
#include "platform/local_time.h"

#include <cstdio>

// The C runtime's strftime knows few of glibc's conversions and ends the
// program on one it does not know, so time formats are made here.
namespace zeph {
namespace {

// The longest result AppendCTime appends. It is also the cap on a parsed width, which is held at
// one more than this, so a field padded to that width is by itself longer than AppendCTime
// accepts.
constexpr size_t kMaxResult = 1023;

// Indexed by tm_wday, Sunday first; %a takes the first three letters.
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// Indexed by tm_mon from January; %b and %h take the first three letters.
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

struct TConversion {
  char pad = 0;  // 0: the conversion's own padding; '-': none; ' ' or '0'
  // Set by the ^ flag; only Name applies it, so numeric fields are unaffected.
  bool upper = false;
  // Digits written after the flags; 0 means the conversion's own default width.
  size_t width = 0;
  // Set when the written width passed kMaxResult, the width then being held at kMaxResult + 1.
  bool too_wide = false;
};

// Writes the magnitude in decimal and pads it to the flag's width, or else to digits, using the
// flag's pad or else own_pad. Zero padding goes after the sign and blank padding before it, so -5
// at width 3 gives "-05" with '0' and " -5" with ' '. The '-' flag, or a text already that wide,
// leaves it unpadded.
std::string Number(long long value, int digits, char own_pad, const TConversion& c) {
  char pad = c.pad == 0 ? own_pad : c.pad;
  size_t width = c.width > 0 ? c.width : static_cast<size_t>(digits);
  std::string text = std::to_string(value < 0 ? -value : value);
  if (pad != '-' && text.size() + (value < 0) < width) {
    size_t fill = width - text.size() - (value < 0);
    text = pad == ' ' ? std::string(fill, ' ') + (value < 0 ? "-" : "") + text
                      : (value < 0 ? "-" : "") + std::string(fill, '0') + text;
  } else if (value < 0) {
    text = "-" + text;
  }
  return text;
}

// Upper-cases only ASCII letters for ^, then left-pads to the width with zeros under the 0 flag
// and blanks otherwise. With no width given nothing is padded, and the text is never cut.
std::string Name(std::string text, const TConversion& c) {
  if (c.upper) {
    for (char& ch : text) ch = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
  }
  if (c.pad != '-' && text.size() < c.width) text.insert(0, c.width - text.size(), c.pad == '0' ? '0' : ' ');
  return text;
}

// Maps hours 0 and 12 to 12, so midnight reads 12 and 13 reads 1.
int Hour12(const std::tm& tm) { return tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12; }

// The ISO 8601 week-based year and week of a date.
void IsoWeek(const std::tm& tm, int* year, int* week) {
  auto is_leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
  int y = tm.tm_year + 1900;
  int weekday = (tm.tm_wday + 6) % 7;  // Monday 0
  // The day of the year of the Thursday in the date's Monday-based week; ISO gives each week to
  // the year that holds its Thursday. For a Friday 1 January (yday 0, weekday 4) this is 0 - 4 + 3
  // = -1, so the date belongs to the previous year.
  int thursday_yday = tm.tm_yday - weekday + 3;
  if (thursday_yday < 0) {
    --y;
    // The previous year's length carries the negative offset into that year, e.g. -1 becomes 364
    // after a 365-day year, which gives week 364 / 7 + 1 = 53.
    thursday_yday += is_leap(y) ? 366 : 365;
  } else if (thursday_yday >= (is_leap(y) ? 366 : 365)) {
    thursday_yday -= is_leap(y) ? 366 : 365;
    ++y;
  }
  *year = y;
  *week = thursday_yday / 7 + 1;
}

// Declared ahead because Convert's composite letters recurse into it.
void AppendFormat(std::string_view format, const std::tm& tm, std::string* out);

// Expands a fixed pattern with the same formatter. The flags and width given to the outer
// conversion are not applied to the combined text.
std::string Composite(const char* format, const std::tm& tm) {
  std::string text;
  AppendFormat(format, tm, &text);
  return text;
}

// Returns the text of one conversion letter. Numeric cases pass their natural width and pad to
// Number, e.g. %e pads the day to two places with a blank and %j pads the year day to three places
// with zeros.
std::string Convert(char letter, const TConversion& c, const std::tm& tm) {
  int iso_year, iso_week;
  switch (letter) {
    case 'a': return Name(std::string(kDays[tm.tm_wday % 7]).substr(0, 3), c);
    case 'A': return Name(kDays[tm.tm_wday % 7], c);
    case 'b': case 'h': return Name(std::string(kMonths[tm.tm_mon % 12]).substr(0, 3), c);
    case 'B': return Name(kMonths[tm.tm_mon % 12], c);
    case 'p': return Name(tm.tm_hour < 12 ? "AM" : "PM", c);
    case 'P': return Name(tm.tm_hour < 12 ? "am" : "pm", c);
    case 'C': return Number((tm.tm_year + 1900) / 100, 2, '0', c);
    case 'd': return Number(tm.tm_mday, 2, '0', c);
    case 'e': return Number(tm.tm_mday, 2, ' ', c);
    case 'H': return Number(tm.tm_hour, 2, '0', c);
    case 'k': return Number(tm.tm_hour, 2, ' ', c);
    case 'I': return Number(Hour12(tm), 2, '0', c);
    case 'l': return Number(Hour12(tm), 2, ' ', c);
    case 'j': return Number(tm.tm_yday + 1, 3, '0', c);
    case 'm': return Number(tm.tm_mon + 1, 2, '0', c);
    case 'M': return Number(tm.tm_min, 2, '0', c);
    case 'S': return Number(tm.tm_sec, 2, '0', c);
    case 'u': return Number(tm.tm_wday == 0 ? 7 : tm.tm_wday, 1, '0', c);
    case 'w': return Number(tm.tm_wday, 1, '0', c);
    // Weeks start on Sunday, and days before the first Sunday are week 0, e.g. yday 0 on a Sunday
    // gives (0 + 7 - 0) / 7 = 1.
    case 'U': return Number((tm.tm_yday + 7 - tm.tm_wday) / 7, 2, '0', c);
    // The same count with Monday as the first day, the weekday shifted so that Monday is 0.
    case 'W': return Number((tm.tm_yday + 7 - (tm.tm_wday + 6) % 7) / 7, 2, '0', c);
    case 'V': IsoWeek(tm, &iso_year, &iso_week); return Number(iso_week, 2, '0', c);
    // Width 1 leaves the year unpadded unless a width is written.
    case 'G': IsoWeek(tm, &iso_year, &iso_week); return Number(iso_year, 1, '0', c);
    case 'g': IsoWeek(tm, &iso_year, &iso_week); return Number(iso_year % 100, 2, '0', c);
    case 'y': return Number((tm.tm_year + 1900) % 100, 2, '0', c);
    case 'Y': return Number(tm.tm_year + 1900, 1, '0', c);
    // mktime reads tm as local time and may normalize its fields, hence the const_cast.
    case 's': return Number(static_cast<long long>(std::mktime(const_cast<std::tm*>(&tm))), 1, '0', c);
    case 'z': {
      // _timezone counts seconds west of UTC, so it is negated, and an hour is added when tm says
      // daylight time is in force. For UTC+9, _timezone is -32400, which gives 540 minutes and the
      // text "+0900".
      long offset = -_timezone + (tm.tm_isdst > 0 ? 3600 : 0);
      std::string text = offset < 0 ? "-" : "+";
      long minutes = (offset < 0 ? -offset : offset) / 60;
      char digits[8];
      std::snprintf(digits, sizeof digits, "%02ld%02ld", minutes / 60, minutes % 60);
      return text + digits;
    }
    // _tzname holds the standard name first and the daylight name second.
    case 'Z': return Name(_tzname[tm.tm_isdst > 0 ? 1 : 0], c);
    case 'n': return "\n";
    case 't': return "\t";
    case '%': return "%";
    // %x and %X use these fixed forms, not a locale's.
    case 'D': case 'x': return Composite("%m/%d/%y", tm);
    case 'F': return Composite("%Y-%m-%d", tm);
    case 'T': case 'X': return Composite("%H:%M:%S", tm);
    case 'R': return Composite("%H:%M", tm);
    case 'r': return Composite("%I:%M:%S %p", tm);
    case 'c': return Composite("%a %b %e %H:%M:%S %Y", tm);
    default: return std::string("%") + letter;  // unknown: shown as written, as glibc does
  }
}

// A '%' as the last character is copied as is. Flags may repeat, with the last of -, _ and 0
// winning, and '#' is accepted and ignored. A pattern that ends inside a conversion stops the
// output there, so "ab%-" yields "ab".
void AppendFormat(std::string_view format, const std::tm& tm, std::string* out) {
  size_t pos = 0;
  while (pos < format.size()) {
    char ch = format[pos++];
    if (ch != '%' || pos >= format.size()) {
      out->push_back(ch);
      continue;
    }
    TConversion c;
    for (; pos < format.size(); ++pos) {
      char flag = format[pos];
      if (flag == '-' || flag == '_' || flag == '0') c.pad = flag == '_' ? ' ' : flag;
      else if (flag == '^') c.upper = true;
      else if (flag != '#') break;
    }
    for (; pos < format.size() && format[pos] >= '0' && format[pos] <= '9'; ++pos) {
      c.width = c.width * 10 + static_cast<size_t>(format[pos] - '0');
      // Holding the width at kMaxResult + 1 keeps a long run of digits from overflowing.
      if (c.width > kMaxResult) c.too_wide = true, c.width = kMaxResult + 1;
    }
    if (pos < format.size() && (format[pos] == 'E' || format[pos] == 'O')) ++pos;
    if (pos >= format.size()) return;
    out->append(Convert(format[pos++], c, tm));
  }
}

}  // namespace

// localtime_s and gmtime_s return zero on success.
bool LocalTime(std::time_t when, std::tm* out) { return localtime_s(out, &when) == 0; }
bool UtcTime(std::time_t when, std::tm* out) { return gmtime_s(out, &when) == 0; }
// _mkgmtime reads the fields as UTC and may normalize them in place.
std::time_t MomentOfUtc(std::tm* utc) { return _mkgmtime(utc); }

// Formatting into a scratch string means an over-long result adds nothing to out, not a partial
// text.
void AppendCTime(std::string_view format, const std::tm& tm, std::string* out) {
  std::string text;
  AppendFormat(format, tm, &text);
  if (text.size() <= kMaxResult) out->append(text);
}

}  // namespace zeph
