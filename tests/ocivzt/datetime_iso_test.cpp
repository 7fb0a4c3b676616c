// The ISO storage form and the range checks every datetime passes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "datetime.h"
#include "error.h"

// Counts allocations so the hot paths can be held to none.
static std::atomic<long> gAllocations{0};
// Every heap allocation in the test binary goes through this replacement and bumps gAllocations. A
// request of zero bytes is rounded up to one, because malloc(0) may return null and would then
// throw bad_alloc for a request that should succeed.
void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// Memory from the replacement new comes from malloc, so both the plain delete and the sized delete
// hand it back with std::free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ocivzt::datetime {
namespace {

// Casts each argument straight into its narrow field without checking it. Out-of-range inputs such
// as month 13, hour 24 or year 10000 still fit those types, so they reach validate unchanged.
DateTimeValue make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, unsigned ns = 0) {
  DateTimeValue v;
  v.year = static_cast<sb2>(y);
  v.month = static_cast<ub1>(mo);
  v.day = static_cast<ub1>(d);
  v.hour = static_cast<ub1>(h);
  v.minute = static_cast<ub1>(mi);
  v.second = static_cast<ub1>(s);
  v.nanos = ns;
  return v;
}

// Sets an offset in minutes on a copy of the value. A positive offset is written with a plus sign,
// so 330 becomes +05:30.
DateTimeValue zoned(DateTimeValue v, int minutes) {
  v.hasZone = true;
  v.zoneMinutes = static_cast<sb2>(minutes);
  return v;
}

// Returns the code carried by the Failure that validate throws. Err::Internal stands for "nothing
// was thrown", so a value that validate accepts shows up as a code mismatch and does not pass
// silently.
Err failureOf(const DateTimeValue& v) {
  try {
    validate(v);
  } catch (const Failure& f) {
    return f.code();
  }
  return Err::Internal;
}

TEST(DatetimeValidate, RefusesEveryFieldOutOfRange) {
  // Each field goes out of range once: month 13 and month 0, 30 February, and 29 February in 2023
  // and in 1900 (divisible by 100 but not by 400). Then come 31 April, day 0, hour 24, minute 60,
  // second 60, a full second of nanos, years -4713 and 10000, and offsets of +15:00 and -13:00.
  const DateTimeValue bad[] = {
      make(2024, 13, 1),        make(2024, 0, 1),          make(2024, 2, 30),         make(2023, 2, 29),
      make(1900, 2, 29),        make(2024, 4, 31),         make(2024, 1, 0),          make(2024, 1, 1, 24),
      make(2024, 1, 1, 0, 60),  make(2024, 1, 1, 0, 0, 60), make(2024, 1, 1, 0, 0, 0, 1000000000u),
      make(-4713, 12, 31),      make(10000, 1, 1),         zoned(make(2024, 1, 1), 15 * 60),
      zoned(make(2024, 1, 1), -13 * 60)};
  for (const DateTimeValue& v : bad) {
    // The unary plus makes the ub1 fields print as numbers rather than as characters.
    EXPECT_EQ(failureOf(v), Err::InvalidDatetime) << v.year << "-" << +v.month << "-" << +v.day << " " << +v.hour << ":"
                                                  << +v.minute << ":" << +v.second << "." << v.nanos;
  }
  // These are the accepted edges. They are the leap days of 2024, of 2000 (divisible by 400) and
  // of year 0, the first and last instants of the year range, and the widest offsets on each side,
  // +14:59 and -12:59.
  for (const DateTimeValue& v : {make(2024, 2, 29), make(2000, 2, 29), make(-4712, 1, 1), make(9999, 12, 31, 23, 59, 59, 999999999u),
                                 make(0, 2, 29), zoned(make(2024, 1, 1), 14 * 60 + 59), zoned(make(2024, 1, 1), -(12 * 60 + 59))}) {
    EXPECT_NO_THROW(validate(v)) << v.year << "-" << +v.month << "-" << +v.day;
  }
}

struct IsoCase {
  DateTimeValue value;
  const char* text;
};

TEST(DatetimeIso, WritesAndReadsTheStorageForm) {
  // The storage form is "YYYY-MM-DD HH:MI:SS" with the year padded to four digits and a minus sign
  // kept for negative years. A fraction follows with its trailing zeros dropped, so 500000000
  // nanos prints as ".5" and 1 as ".000000001". The offset is appended only when hasZone is set.
  const IsoCase cases[] = {
      {make(2024, 3, 7, 8, 5, 9), "2024-03-07 08:05:09"},
      {make(987, 1, 1), "0987-01-01 00:00:00"},
      {make(2024, 3, 7, 8, 5, 9, 500000000u), "2024-03-07 08:05:09.5"},
      {make(2024, 3, 7, 8, 5, 9, 1u), "2024-03-07 08:05:09.000000001"},
      {make(9999, 12, 31, 23, 59, 59, 999999999u), "9999-12-31 23:59:59.999999999"},
      {make(-44, 3, 15), "-0044-03-15 00:00:00"},
      {zoned(make(2024, 3, 7, 8, 5, 9, 120000000u), 330), "2024-03-07 08:05:09.12+05:30"},
      {zoned(make(2024, 3, 7), -30), "2024-03-07 00:00:00-00:30"},
      {zoned(make(2024, 3, 7), 0), "2024-03-07 00:00:00+00:00"},
  };
  for (const IsoCase& c : cases) {
    char buf[kMaxIsoLength + 1];
    // toIso terminates the text and returns its length without the terminator, which is why buf
    // has room for kMaxIsoLength plus one.
    std::size_t n = toIso(c.value, buf);
    EXPECT_STREQ(buf, c.text);
    EXPECT_EQ(n, std::strlen(c.text));
    // Comparing the text written again, rather than the fields, checks that the fraction and the
    // zone survive the round trip as well.
    DateTimeValue back = fromIso(c.text);
    char again[kMaxIsoLength + 1];
    toIso(back, again);
    EXPECT_STREQ(again, c.text) << "round trip";
  }
}

TEST(DatetimeIso, ReadsTheShorterAndAlternativeForms) {
  char buf[kMaxIsoLength + 1];
  // The inputs on the left are the looser forms: a date alone, a T separator, no seconds, Z for
  // +00:00, an offset without a colon, and an offset without minutes. ".120" comes back as ".12"
  // because the writer drops trailing zeros.
  const std::pair<const char*, const char*> cases[] = {
      {"2024-03-07", "2024-03-07 00:00:00"},
      {"2024-03-07T08:05", "2024-03-07 08:05:00"},
      {"2024-03-07 08:05:09.120Z", "2024-03-07 08:05:09.12+00:00"},
      {"2024-03-07 08:05:09-0330", "2024-03-07 08:05:09-03:30"},
      {"2024-03-07 08:05:09+05", "2024-03-07 08:05:09+05:00"},
  };
  for (const auto& [in, out] : cases) {
    toIso(fromIso(in), buf);
    EXPECT_STREQ(buf, out) << in;
  }
  // Each of these must be refused: empty text, a one-digit month or hour, a dot with no digits,
  // ten fraction digits, a space before the offset, a date or hour that cannot exist, trailing
  // text, offset minutes of 60, and an offset beyond +14:59.
  for (const char* bad : {"", "2024-3-07", "2024-03-07 8:05", "2024-03-07 08:05:09.", "2024-03-07 08:05:09.1234567890",
                          "2024-03-07 08:05:09 +05:30", "2024-02-30", "2024-03-07 24:00:00", "2024-03-07x",
                          "2024-03-07 08:05:09+05:60", "2024-03-07 08:05:09+15:00"}) {
    EXPECT_THROW(fromIso(bad), Failure) << bad;
  }
}

TEST(DatetimeIso, ConvertsWithoutAllocating) {
  // An offset of -210 is -03:30. 123456789 nanos use all nine fraction digits, so the longest
  // fraction is exercised.
  DateTimeValue v = zoned(make(2024, 3, 7, 8, 5, 9, 123456789u), -210);
  char buf[kMaxIsoLength + 1];
  // The counter is read before and after the conversions, so any heap allocation inside validate,
  // toIso, fromIso or parseZone changes the count.
  long before = gAllocations.load();
  validate(v);
  std::size_t n = toIso(v, buf);
  // A string_view bounded by n is passed, so the parser has to stop at n itself rather than at the
  // terminator.
  DateTimeValue back = fromIso(std::string_view(buf, n));
  sb2 zone = parseZone("+05:30");
  EXPECT_EQ(gAllocations.load(), before);
  EXPECT_EQ(back.nanos, v.nanos);
  EXPECT_EQ(zone, 330);
}

TEST(DatetimeZone, ReadsOffsetsAndRefusesRegions) {
  // The sign is optional, and no sign means plus. Spaces around the text, the colon-less form and
  // the hours-only form are accepted, and Z or lower-case utc give 0. For example, +14:59 is
  // 14*60+59 = 899.
  const std::pair<const char*, int> cases[] = {{"+05:30", 330}, {"-03:30", -210}, {"05:30", 330}, {" -00:30 ", -30},
                                               {"+0530", 330},  {"-08", -480},    {"Z", 0},        {"utc", 0},
                                               {"+14:59", 899}, {"-12:59", -779}};
  for (const auto& [text, minutes] : cases) EXPECT_EQ(parseZone(text), minutes) << text;
  // Region names are refused, as are one-digit hours, minutes of 60, offsets outside
  // -12:59..+14:59 and trailing text.
  for (const char* bad : {"", "Europe/Berlin", "+5:30", "+05:60", "+15:00", "-13:00", "+05:30x"}) {
    EXPECT_THROW(parseZone(bad), Failure) << bad;
  }
}

}  // namespace
}  // namespace ocivzt::datetime
