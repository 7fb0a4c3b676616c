// Text to datetime through a format model.
#include <string>

#include "datetime.h"
#include "datetime_calendar.h"
#include "datetime_elements.h"
#include "datetime_format.h"
#include "error.h"

namespace ocivzt::datetime {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isAlnum(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// What the text said, before the fields are put together.
struct Fields {
  // Defaults are what a model that never names a field yields: 1 January of year 1 at midnight,
  // with no zone.
  int year = 1;
  int yearDigits = 4;  // fewer: YYY, YY or Y, adjusted toward 2020
  int month = 1;
  int day = 1;
  // 0 means DDD was not read; a DDD of 0 read from the text is treated the same way.
  int dayOfYear = 0;
  int dayOfWeek = 0;  // 1 = Sunday; 0: not given
  int hour = 0;
  bool twelveHour = false;
  int pm = -1;  // -1 not given, 0 AM, 1 PM
  int minute = 0;
  int second = 0;
  // -1 means SSSSS was not read, since 0 is a valid count of seconds.
  int secondsOfDay = -1;
  unsigned nanos = 0;
  bool hasZone = false;
  int zoneHours = 0;
  int zoneMinutes = 0;
  bool zoneNegative = false;
};

// Holds one cursor into the text that only moves forward; the model is kept only for error
// messages.
class Reader {
 public:
  Reader(std::string_view text, std::string_view model) : text_(text), model_(model) {}

  // Both strings are cut to 64 characters in the message, and the position is counted from 1.
  [[noreturn]] void mismatch(std::string_view what) const {
    throw Failure(Err::InvalidDatetime, "'" + std::string(text_.substr(0, 64)) + "' does not match the format model '" +
                                            std::string(model_.substr(0, 64)) + "': " + std::string(what) +
                                            " expected at position " + std::to_string(pos_ + 1));
  }

  // Up to `width` digits (at least one).
  int number(int width, std::string_view element) {
    // Reads digits greedily but stops at `width`, so with width 2 the text "123" gives 12 and
    // leaves 3 for the next element; no sign is taken here.
    int v = 0;
    int n = 0;
    while (n < width && pos_ < text_.size() && isDigit(text_[pos_])) {
      v = v * 10 + (text_[pos_++] - '0');
      ++n;
    }
    if (n == 0) mismatch(element);
    // Kept so YY and FF can tell how many digits were actually present.
    lastDigits_ = n;
    return v;
  }
  int lastDigits() const { return lastDigits_; }

  bool accept(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // One of `names` (or its first three letters, when `abbreviations`),
  // without regard to case; answers its index. Full names are tried first.
  int name(const std::string_view* names, int count, bool abbreviations, std::string_view element) {
    // Every full name is tried before any abbreviation, so "June" consumes four letters while
    // "Junk" falls to the second pass and leaves "k"; a name matches as a prefix, and what follows
    // it is not checked.
    for (int pass = 0; pass < (abbreviations ? 2 : 1); ++pass) {
      for (int i = 0; i < count; ++i) {
        std::string_view n = pass == 0 ? names[i] : names[i].substr(0, 3);
        if (matches(n)) {
          pos_ += n.size();
          return i;
        }
      }
    }
    mismatch(element);
  }

  bool matches(std::string_view word) const {
    if (pos_ + word.size() > text_.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (lower(text_[pos_ + i]) != lower(word[i])) return false;
    }
    return true;
  }

  void literal(std::string_view lit, bool quoted) {
    for (char c : lit) {
      // An unquoted blank matches any run of blanks, including none.
      if (!quoted && isBlank(c)) {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
      } else if (!quoted && !isAlnum(c)) {
        // Unquoted punctuation matches any one character that is neither a letter, a digit nor a
        // blank, so "-" in the model accepts "/" in the text.
        if (pos_ >= text_.size() || isAlnum(text_[pos_]) || isBlank(text_[pos_])) mismatch(std::string(1, c));
        ++pos_;
      } else {
        // Quoted characters and bare letters match one character each, ignoring case.
        if (pos_ >= text_.size() || lower(text_[pos_]) != lower(c)) mismatch(std::string(1, c));
        ++pos_;
      }
    }
  }

  // Trailing blanks are allowed; anything else left over is a mismatch.
  void end() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    if (pos_ != text_.size()) mismatch("end of text");
  }

 private:
  std::string_view text_;
  std::string_view model_;
  std::size_t pos_ = 0;
  int lastDigits_ = 0;
};

int nearest2020(int year, int digits) {
  switch (digits) {
    // Worked: Y gives 7 -> 2007; YY gives 69 -> 2069 and 70 -> 1970; YYY gives 519 -> 2519 and 520
    // -> 1520.
    case 1: return year + 2000;
    case 2: return year < 70 ? year + 2000 : year + 1900;
    case 3: return year < 520 ? year + 2000 : year + 1000;
    default: return year;
  }
}

void readElement(Reader& r, Fields& f, const format::TokenView& t) {
  switch (t.id) {
    case kYYYY: {
      // Only YYYY takes a leading minus, giving a negative year.
      bool negative = r.accept('-');
      f.year = r.number(4, t.text);
      if (negative) f.year = -f.year;
      f.yearDigits = 4;
      break;
    }
    case kYYY:
    case kYY:
    case kY: {
      int width = t.id == kYYY ? 3 : t.id == kYY ? 2 : 1;
      f.year = r.number(width, t.text);
      // Records the digits actually read, so a lone "7" under YY is treated as a one-digit year.
      f.yearDigits = r.lastDigits() < width ? r.lastDigits() : width;
      break;
    }
    case kMM: f.month = r.number(2, t.text); break;
    case kMON:
    case kMONTH: f.month = r.name(kMonthNames, 12, true, t.text) + 1; break;
    case kDD: f.day = r.number(2, t.text); break;
    case kDDD: f.dayOfYear = r.number(3, t.text); break;
    case kD: f.dayOfWeek = r.number(1, t.text); break;
    case kDY:
    case kDAY: f.dayOfWeek = r.name(kDayNames, 7, true, t.text) + 1; break;
    // HH is read like HH12, as a 12-hour clock; assemble then requires 1..12.
    case kHH:
    case kHH12:
      f.hour = r.number(2, t.text);
      f.twelveHour = true;
      break;
    case kHH24: f.hour = r.number(2, t.text); break;
    case kMI: f.minute = r.number(2, t.text); break;
    case kSS: f.second = r.number(2, t.text); break;
    case kSSSSS: f.secondsOfDay = r.number(5, t.text); break;
    case kAM:
    case kPM:
    case kAMDots:
    case kPMDots: {
      static constexpr std::string_view kMarks[4] = {"A.M.", "P.M.", "AM", "PM"};
      // The table holds dotted and plain forms in AM, PM order, so the index modulo 2 is 0 for AM
      // and 1 for PM, whichever element the model used.
      f.pm = r.name(kMarks, 4, false, t.text) % 2;
      break;
    }
    case kTZH:
      f.hasZone = true;
      // The sign is optional; only '-' makes the offset negative.
      if (r.accept('-')) {
        f.zoneNegative = true;
      } else {
        r.accept('+');
      }
      f.zoneHours = r.number(2, t.text);
      break;
    case kTZM:
      f.hasZone = true;
      f.zoneMinutes = r.number(2, t.text);
      break;
    default: {  // FF, FF1 .. FF9
      int width = t.id == kFF ? 9 : t.id - kFF1 + 1;
      unsigned v = static_cast<unsigned>(r.number(width, t.text));
      // Scales the digits read up to nanoseconds: "5" becomes 500000000 and "123" becomes
      // 123000000.
      for (int d = r.lastDigits(); d < 9; ++d) v *= 10;
      f.nanos = v;
      break;
    }
  }
}

[[noreturn]] void invalid(const std::string& what) { throw Failure(Err::InvalidDatetime, what); }

DateTimeValue assemble(const Fields& f) {
  DateTimeValue v;
  // Only years read with fewer than four digits are moved by nearest2020.
  int year = f.yearDigits < 4 ? nearest2020(f.year, f.yearDigits) : f.year;
  int month = f.month;
  int day = f.day;
  // A day of year replaces any month and day read; it subtracts each month's length while the
  // remainder exceeds it, so 60 ends on 1 March when February has 28 days and on 29 February when
  // it has 29.
  if (f.dayOfYear != 0) {
    int days = calendar::isLeap(year) ? 366 : 365;
    if (f.dayOfYear > days) invalid("day of year " + std::to_string(f.dayOfYear) + " of year " + std::to_string(year));
    month = 1;
    int rest = f.dayOfYear;
    while (rest > calendar::daysInMonth(year, month)) rest -= calendar::daysInMonth(year, month++);
    day = rest;
  }
  int hour = f.hour;
  if (f.twelveHour) {
    if (hour < 1 || hour > 12) invalid("hour " + std::to_string(hour) + " is not 1..12");
    // 12 becomes 0, so 12 AM is midnight; the PM step below adds 12 back, so 12 PM is noon.
    hour %= 12;
  }
  // With HH24 a PM mark is allowed on hours up to 12 and lifts hours below 12, so 3 PM gives 15
  // and 12 PM stays 12; an AM mark changes nothing.
  if (f.pm == 1) {
    if (!f.twelveHour && hour > 12) invalid("PM with hour " + std::to_string(hour));
    if (hour < 12) hour += 12;
  }
  int minute = f.minute;
  int second = f.second;
  // SSSSS overrides hour, minute and second: 45296 gives 12:34:56.
  if (f.secondsOfDay >= 0) {
    if (f.secondsOfDay > 86399) invalid("seconds past midnight " + std::to_string(f.secondsOfDay));
    hour = f.secondsOfDay / 3600;
    minute = f.secondsOfDay / 60 % 60;
    second = f.secondsOfDay % 60;
  }
  // Guards the narrowing casts below, so no value wraps when stored into the ub1 and sb2 fields.
  if (month > 255 || day > 255 || hour > 255 || minute > 255 || second > 255 || year > 32767) {
    invalid("field out of range");
  }
  v.year = static_cast<sb2>(year);
  v.month = static_cast<ub1>(month);
  v.day = static_cast<ub1>(day);
  v.hour = static_cast<ub1>(hour);
  v.minute = static_cast<ub1>(minute);
  v.second = static_cast<ub1>(second);
  v.nanos = f.nanos;
  if (f.hasZone) {
    if (f.zoneMinutes > 59) invalid("time-zone minute " + std::to_string(f.zoneMinutes));
    // Offset in minutes: TZH "-05" with TZM "30" gives -330; TZM alone gives an offset of minutes
    // only.
    int z = f.zoneHours * 60 + f.zoneMinutes;
    v.hasZone = true;
    v.zoneMinutes = static_cast<sb2>(f.zoneNegative ? -z : z);
  }
  validate(v);
  // Checked after validate, against the stored date; a D of 8 or 9 is rejected, and a D of 0
  // counts as not given.
  if (f.dayOfWeek != 0) {
    if (f.dayOfWeek > 7 || calendar::dayOfWeek(v.year, v.month, v.day) + 1 != f.dayOfWeek) {
      invalid("the day of the week does not match the date");
    }
  }
  return v;
}

}  // namespace

// Elements and literals are matched strictly in model order, and FM has no effect on reading;
// fields are combined only after the whole text has matched.
DateTimeValue parse(std::string_view text, std::string_view model) {
  Reader r(text, model);
  Fields f;
  format::Scanner scanner(model, elementTable());
  format::TokenView t;
  while (scanner.next(t)) {
    switch (t.kind) {
      case format::Token::Kind::FillMode: break;
      case format::Token::Kind::Literal: r.literal(t.text, t.quoted); break;
      case format::Token::Kind::Element: readElement(r, f, t); break;
    }
  }
  r.end();
  return assemble(f);
}

}  // namespace ocivzt::datetime
