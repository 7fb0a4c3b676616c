// Datetime to text through a format model.
#include <cstdlib>

#include "datetime_calendar.h"
#include "datetime_elements.h"
#include "datetime_format.h"
#include "error.h"

namespace ocivzt::datetime {
namespace {

// Powers of ten up to 10^9, used to cut nanoseconds down to a given number of digits.
constexpr unsigned kPow10[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Appends to the caller's buffer. Each write checks its room first and always keeps one byte for
// the terminator, so a short buffer throws ValueTooLarge instead of cutting the text.
class Writer {
 public:
  Writer(char* out, std::size_t capacity) : out_(out), capacity_(capacity) {}

  void put(char c) {
    room(1);
    out_[n_++] = c;
  }
  void put(std::string_view text) {
    room(text.size());
    for (char c : text) out_[n_++] = c;
  }
  // `value` in decimal, zero-padded to `width` digits (0: no padding).
  void number(unsigned long value, int width) {
    // Twenty-four places hold any 64-bit unsigned long, which needs at most 20 digits.
    char digits[24];
    int k = 0;
    do {
      digits[k++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    int pad = width > k ? width - k : 0;
    room(static_cast<std::size_t>(pad + k));
    while (pad-- > 0) out_[n_++] = '0';
    while (k > 0) out_[n_++] = digits[--k];
  }
  // Case is applied letter by letter. With padding, "May" under MONTH becomes "MAY" followed by
  // six blanks, filling nine places.
  void name(std::string_view text, Case c, bool pad) {
    room(pad && text.size() < kNameWidth ? kNameWidth : text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      char ch = text[i];
      bool upper = c == Case::Upper || (c == Case::Capital && i == 0);
      if (upper && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      if (!upper && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      out_[n_++] = ch;
    }
    for (std::size_t i = text.size(); pad && i < kNameWidth; ++i) out_[n_++] = ' ';
  }
  std::size_t finish() {
    room(0);
    out_[n_] = '\0';
    return n_;
  }

 private:
  void room(std::size_t more) {
    // Capacity 0 always fails. Otherwise the limit is capacity - 1, which leaves the place for
    // '\0' that finish writes.
    if (capacity_ == 0 || n_ + more > capacity_ - 1) {
      throw Failure(Err::ValueTooLarge, "the formatted datetime needs more than " +
                                            std::to_string(capacity_ == 0 ? 0 : capacity_ - 1) + " bytes");
    }
  }

  char* out_;
  std::size_t capacity_;
  std::size_t n_ = 0;
};

// An out-of-range month also fails here, because daysInMonth answers 0 for it.
void requireDate(const DateTimeValue& v, std::string_view element) {
  if (!calendar::isDate(v.year, v.month, v.day)) {
    throw Failure(Err::InvalidDatetime, std::string(element) + " needs a valid date, not day " + std::to_string(v.day) +
                                            " of month " + std::to_string(v.month));
  }
}

// The sign is printed only for YYYY. Year 2024 gives "2024", "024", "24" and "4" for YYYY, YYY, YY
// and Y; FM drops the zero padding.
void writeYear(Writer& w, int year, int element, bool fm) {
  unsigned magnitude = static_cast<unsigned>(std::abs(year));
  switch (element) {
    case kYYYY:
      if (year < 0) w.put('-');
      w.number(magnitude, fm || magnitude > 9999 ? 0 : 4);
      break;
    case kYYY: w.number(magnitude % 1000, fm ? 0 : 3); break;
    case kYY: w.number(magnitude % 100, fm ? 0 : 2); break;
    default: w.number(magnitude % 10, 1); break;
  }
}

void writeFraction(Writer& w, unsigned nanos, unsigned digits) {
  if (digits == 0) return;
  // Example: nanos 123456789 with three digits is divided by 10^6, giving "123".
  w.number((nanos % kPow10[9]) / kPow10[9 - digits], static_cast<int>(digits));
}

void writeElement(Writer& w, const DateTimeValue& v, const format::TokenView& t, bool fm, unsigned fsprec) {
  switch (t.id) {
    case kYYYY:
    case kYYY:
    case kYY:
    case kY: writeYear(w, v.year, t.id, fm); break;
    case kMM: w.number(v.month, fm ? 0 : 2); break;
    case kMON:
    case kMONTH:
      // Throws before the month indexes kMonthNames when it lies outside 1..12.
      if (v.month < 1 || v.month > 12) requireDate(v, t.text);
      w.name(t.id == kMON ? kMonthNames[v.month - 1].substr(0, 3) : kMonthNames[v.month - 1], caseOf(t.text),
             t.id == kMONTH && !fm);
      break;
    case kDD: w.number(v.day, fm ? 0 : 2); break;
    case kDDD:
      requireDate(v, t.text);
      w.number(static_cast<unsigned>(calendar::dayOfYear(v.year, v.month, v.day)), fm ? 0 : 3);
      break;
    case kD:
      requireDate(v, t.text);
      // dayOfWeek counts from 0 for Sunday, so D prints 1 for Sunday through 7 for Saturday.
      w.number(static_cast<unsigned>(calendar::dayOfWeek(v.year, v.month, v.day) + 1), 0);
      break;
    case kDY:
    case kDAY: {
      requireDate(v, t.text);
      std::string_view day = kDayNames[calendar::dayOfWeek(v.year, v.month, v.day)];
      w.name(t.id == kDY ? day.substr(0, 3) : day, caseOf(t.text), t.id == kDAY && !fm);
      break;
    }
    case kHH:
    // Hour 0 prints 12 and hour 13 prints 1.
    case kHH12: w.number(v.hour % 12 == 0 ? 12u : v.hour % 12u, fm ? 0 : 2); break;
    case kHH24: w.number(v.hour, fm ? 0 : 2); break;
    case kMI: w.number(v.minute, fm ? 0 : 2); break;
    case kSS: w.number(v.second, fm ? 0 : 2); break;
    // Seconds since midnight: 13:05:07 prints 47107.
    case kSSSSS: w.number(v.hour * 3600ul + v.minute * 60ul + v.second, 0); break;
    case kFF: writeFraction(w, v.nanos, fsprec); break;
    case kAM:
    case kPM:
    case kAMDots:
    case kPMDots: {
      bool pm = v.hour >= 12;
      bool dots = t.id == kAMDots || t.id == kPMDots;
      w.name(dots ? (pm ? "P.M." : "A.M.") : (pm ? "PM" : "AM"), caseOf(t.text), false);
      break;
    }
    case kTZH: {
      // A value without a zone prints "+00" here and "00" for TZM.
      int z = v.hasZone ? v.zoneMinutes : 0;
      w.put(z < 0 ? '-' : '+');
      w.number(static_cast<unsigned>(std::abs(z) / 60), 2);
      break;
    }
    case kTZM: w.number(static_cast<unsigned>(std::abs(v.hasZone ? v.zoneMinutes : 0) % 60), 2); break;
    // Relies on kFF1..kFF9 being consecutive in Element: FF3 writes 3 digits.
    default:  // FF1 .. FF9
      writeFraction(w, v.nanos, static_cast<unsigned>(t.id - kFF1 + 1));
      break;
  }
}

void checkPrecision(unsigned fsprec) {
  if (fsprec > 9) throw Failure(Err::InvalidArgument, "fractional-second precision " + std::to_string(fsprec) + " is not 0..9");
}

}  // namespace

std::size_t format(const DateTimeValue& value, std::string_view model, unsigned fsprec, char* out,
                   std::size_t capacity) {
  // The precision is checked before anything is written, so a bad one leaves the buffer untouched.
  checkPrecision(fsprec);
  Writer w(out, capacity);
  format::Scanner scanner(model, elementTable());
  format::TokenView t;
  bool fm = false;  // FM applies to the element right after it
  while (scanner.next(t)) {
    switch (t.kind) {
      // `continue` skips the reset below, so FM carries to the next token. A literal between FM
      // and an element takes the flag instead.
      case format::Token::Kind::FillMode: fm = true; continue;
      case format::Token::Kind::Literal: w.put(t.text); break;
      case format::Token::Kind::Element: writeElement(w, value, t, fm, fsprec); break;
    }
    fm = false;
  }
  // Writes the terminator and answers the length without it.
  return w.finish();
}

std::size_t formatDefault(const DateTimeValue& value, unsigned fsprec, char* out, std::size_t capacity) {
  // Example: with fsprec 3 and no zone, 09:05:00 and 120000000 nanoseconds prints "2024-03-07
  // 09:05:00.120".
  std::string_view model = fsprec > 0 ? (value.hasZone ? "YYYY-MM-DD HH24:MI:SS.FFTZH:TZM" : "YYYY-MM-DD HH24:MI:SS.FF")
                                      : (value.hasZone ? "YYYY-MM-DD HH24:MI:SSTZH:TZM" : "YYYY-MM-DD HH24:MI:SS");
  return format(value, model, fsprec, out, capacity);
}

}  // namespace ocivzt::datetime
