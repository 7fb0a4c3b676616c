// The datetime engine's ISO storage form and the range checks every value
// passes. These run for each bound and fetched datetime: no allocation
// except when building a failure's message.
#include "datetime.h"

#include <string>

#include "datetime_calendar.h"
#include "error.h"

namespace ocivzt::datetime {
namespace {

// Year bounds, and zone bounds in minutes: -779 is -12:59 and 899 is +14:59.
constexpr int kMinYear = -4712;
constexpr int kMaxYear = 9999;
constexpr int kMinZone = -(12 * 60 + 59);
constexpr int kMaxZone = 14 * 60 + 59;

// Every range failure goes through here, so its message always names the field and then the
// rejected value.
[[noreturn]] void invalid(const char* what, long value) {
  throw Failure(Err::InvalidDatetime, std::string(what) + " " + std::to_string(value));
}

// Fills the digits from the right, so a short value gets leading zeros: 7 at width 2 gives "07".
// Digits beyond `width` are dropped. Answers the position just past the digits so calls can be
// chained.
char* putDigits(char* p, unsigned value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return p + width;
}

// Reads exactly `width` digits at `at`.
bool readDigits(std::string_view text, std::size_t& at, int width, int& out) {
  // Checks the whole width before reading anything. On any failure `at` is left where it was.
  if (at + static_cast<std::size_t>(width) > text.size()) return false;
  int v = 0;
  for (int i = 0; i < width; ++i) {
    char c = text[at + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  at += static_cast<std::size_t>(width);
  out = v;
  return true;
}

// Answers false past the end, so callers can probe the next character without checking the length
// first.
bool at(std::string_view text, std::size_t i, char c) { return i < text.size() && text[i] == c; }

// Quotes at most 64 characters of the rejected text.
[[noreturn]] void notIso(std::string_view text) {
  throw Failure(Err::InvalidDatetime, "not a date in the form YYYY-MM-DD[ HH:MM[:SS[.f]]][+HH:MM]: '" +
                                          std::string(text.substr(0, 64)) + "'");
}

// A zone at `i`: "Z", or a sign, two digits of hours and optionally two of
// minutes (with or without a colon). Without `signRequired`, a missing sign
// means east. Answers false when the text there is no zone.
bool readZone(std::string_view text, std::size_t& i, int& minutes, bool signRequired = true) {
  // Example: "-03:30" and "-0330" both give -210, and "+05" gives 300. Hours are not range-checked
  // here; a minute above 59 throws instead of answering false.
  if (at(text, i, 'Z')) {
    ++i;
    minutes = 0;
    return true;
  }
  int sign = 1;
  if (at(text, i, '+')) {
    ++i;
  } else if (at(text, i, '-')) {
    sign = -1;
    ++i;
  } else if (signRequired) {
    return false;
  }
  int hh = 0;
  int mm = 0;
  if (!readDigits(text, i, 2, hh)) return false;
  if (at(text, i, ':')) {
    ++i;
    if (!readDigits(text, i, 2, mm)) return false;
  } else if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    if (!readDigits(text, i, 2, mm)) return false;
  }
  if (mm > 59) invalid("time-zone minute", mm);
  minutes = sign * (hh * 60 + mm);
  return true;
}

// The offset bounds are checked apart from readZone, so both fromIso (through validate) and
// parseZone apply them.
void checkZone(int minutes) {
  if (minutes < kMinZone || minutes > kMaxZone) invalid("time-zone offset in minutes", minutes);
}

}  // namespace

// The month is checked before the day, so isDate always gets a month in 1..12.
void validate(const DateTimeValue& v) {
  if (v.year < kMinYear || v.year > kMaxYear) invalid("year", v.year);
  if (v.month < 1 || v.month > 12) invalid("month", v.month);
  if (!calendar::isDate(v.year, v.month, v.day)) {
    throw Failure(Err::InvalidDatetime, "day " + std::to_string(v.day) + " of month " + std::to_string(v.month) +
                                            " of year " + std::to_string(v.year));
  }
  if (v.hour > 23) invalid("hour", v.hour);
  if (v.minute > 59) invalid("minute", v.minute);
  if (v.second > 59) invalid("second", v.second);
  if (v.nanos > 999999999u) invalid("fraction of a second in nanoseconds", static_cast<long>(v.nanos));
  if (v.hasZone) checkZone(v.zoneMinutes);
}

// Example: 2024-03-07 09:05:00 with 120000000 nanoseconds and zone +330 writes "2024-03-07
// 09:05:00.12+05:30", which is 28 characters. Year -44 writes "-0044".
std::size_t toIso(const DateTimeValue& v, char* buffer) {
  char* p = buffer;
  int year = v.year;
  if (year < 0) {
    *p++ = '-';
    year = -year;
  }
  p = putDigits(p, static_cast<unsigned>(year), year > 9999 ? 5 : 4);
  *p++ = '-';
  p = putDigits(p, v.month, 2);
  *p++ = '-';
  p = putDigits(p, v.day, 2);
  *p++ = ' ';
  p = putDigits(p, v.hour, 2);
  *p++ = ':';
  p = putDigits(p, v.minute, 2);
  *p++ = ':';
  p = putDigits(p, v.second, 2);
  if (v.nanos != 0) {
    unsigned nanos = v.nanos % 1000000000u;
    int digits = 9;
    // Trailing zeros are stripped: 120000000 loses seven zeros and leaves 12 at width 2.
    while (nanos % 10 == 0) {
      nanos /= 10;
      --digits;
    }
    *p++ = '.';
    p = putDigits(p, nanos, digits);
  }
  if (v.hasZone) {
    int z = v.zoneMinutes;
    *p++ = z < 0 ? '-' : '+';
    if (z < 0) z = -z;
    // The % 100 keeps the hours part to its two places.
    p = putDigits(p, static_cast<unsigned>(z / 60 % 100), 2);
    *p++ = ':';
    p = putDigits(p, static_cast<unsigned>(z % 60), 2);
  }
  *p = '\0';
  return static_cast<std::size_t>(p - buffer);
}

// A leading '-' belongs to the year only. Seconds, the fraction and the zone default to zero or
// absent. A zone is only accepted after a time part, so "2024-03-07+01:00" fails the end check.
DateTimeValue fromIso(std::string_view text) {
  DateTimeValue v;
  std::size_t i = 0;
  int sign = 1;
  if (at(text, 0, '-')) {
    sign = -1;
    ++i;
  }
  int year = 0;
  int month = 0;
  int day = 0;
  if (!readDigits(text, i, 4, year) || !at(text, i, '-') || !readDigits(text, ++i, 2, month) || !at(text, i, '-') ||
      !readDigits(text, ++i, 2, day)) {
    notIso(text);
  }
  v.year = static_cast<sb2>(sign * year);
  v.month = static_cast<ub1>(month);
  v.day = static_cast<ub1>(day);
  // Both "2024-03-07 09:05" and "2024-03-07T09:05" are read, each with second 0.
  if (at(text, i, ' ') || at(text, i, 'T')) {
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!readDigits(text, ++i, 2, hour) || !at(text, i, ':') || !readDigits(text, ++i, 2, minute)) notIso(text);
    if (at(text, i, ':') && !readDigits(text, ++i, 2, second)) notIso(text);
    if (at(text, i, '.')) {
      ++i;
      unsigned nanos = 0;
      int digits = 0;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        if (++digits > 9) notIso(text);
        nanos = nanos * 10 + static_cast<unsigned>(text[i++] - '0');
      }
      if (digits == 0) notIso(text);
      // Scales the fraction to nanoseconds: ".5" becomes 500000000.
      for (int d = digits; d < 9; ++d) nanos *= 10;
      v.nanos = nanos;
    }
    v.hour = static_cast<ub1>(hour);
    v.minute = static_cast<ub1>(minute);
    v.second = static_cast<ub1>(second);
    // Whatever follows the time must be a complete zone with a sign or "Z".
    if (i < text.size()) {
      int minutes = 0;
      if (!readZone(text, i, minutes)) notIso(text);
      v.hasZone = true;
      v.zoneMinutes = static_cast<sb2>(minutes);
    }
  }
  // Leftover text rejects the whole value, even when its leading part was a valid date.
  if (i != text.size()) notIso(text);
  // Field ranges are checked only after parsing, so "2023-02-29" parses fully and then fails on
  // its day.
  validate(v);
  return v;
}

// Only spaces are trimmed, and "UTC" matches in any letter case. Without a sign, "0530" reads as
// +05:30. An offset like "+15" parses to 900 and then fails checkZone.
sb2 parseZone(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  std::string_view t = text.substr(b, e - b);
  if (t.size() == 3 && (t[0] == 'U' || t[0] == 'u') && (t[1] == 'T' || t[1] == 't') && (t[2] == 'C' || t[2] == 'c')) {
    return 0;
  }
  std::size_t i = 0;
  int minutes = 0;
  if (!readZone(t, i, minutes, false) || i != t.size()) {
    throw Failure(Err::InvalidDatetime, "time zone '" + std::string(text.substr(0, 64)) +
                                            "' is not an offset such as +05:30 (region names are not supported)");
  }
  checkZone(minutes);
  return static_cast<sb2>(minutes);
}

}  // namespace ocivzt::datetime
