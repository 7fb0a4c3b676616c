// Format models in both directions. The bulk of the output rules is held to
// PostgreSQL's to_char by the reference table of the C++ tests; these cases
// cover what that table cannot: elements PostgreSQL lacks, precision, field
// values outside the calendar, errors and reading text back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datetime.h"
#include "datetime_format.h"
#include "error.h"

namespace ocivzt::datetime {
namespace {

// Shared value with all nine fraction digits and no zone.
DateTimeValue sample() {
  DateTimeValue v = fromIso("2024-03-07 08:05:09.123456789");
  return v;
}

// Checks that the returned length matches the terminated string, so format both terminates its
// output and reports the length without the terminator.
std::string fmt(const DateTimeValue& v, std::string_view model, unsigned fsprec = 6) {
  char buf[256];
  std::size_t n = format(v, model, fsprec, buf, sizeof buf);
  EXPECT_EQ(n, std::strlen(buf));
  return std::string(buf, n);
}

// Returns the code of the Failure that body throws. Err::Internal means nothing was thrown, so a
// test that expects a specific code fails if the call succeeds.
Err failure(auto&& body) {
  try {
    body();
  } catch (const Failure& f) {
    return f.code();
  }
  return Err::Internal;
}

// FF prints as many digits as the precision, while FF7 to FF9 use a fixed count. Precision 10
// throws InvalidArgument.
TEST(DatetimeFormat, FractionDigitsFollowTheElementOrThePrecision) {
  DateTimeValue v = sample();
  EXPECT_EQ(fmt(v, "FF7.FF8.FF9"), "1234567.12345678.123456789");
  EXPECT_EQ(fmt(v, "FF", 0), "");
  EXPECT_EQ(fmt(v, "FF", 4), "1234");
  EXPECT_EQ(fmt(v, "FF", 9), "123456789");
  EXPECT_EQ(fmt(v, "ss.ff3", 9), "09.123") << "FFn ignores the precision";
  EXPECT_EQ(failure([&] { fmt(v, "FF", 10); }), Err::InvalidArgument);
}

// FM drops padding and leading zeros from the next element only: DD prints 7 but MM keeps 03, and
// the second Month is padded again. Day pads Thursday before the comma. FMDDD gives 67 for 7 March
// in a leap year (31 + 29 + 7).
TEST(DatetimeFormat, FillModeAppliesToTheNextElementOnly) {
  DateTimeValue v = sample();
  EXPECT_EQ(fmt(v, "FMDD MM"), "7 03");
  EXPECT_EQ(fmt(v, "FMMonth|Month|"), "March|March    |");
  EXPECT_EQ(fmt(v, "Day, \"the\" FMDDD\"th day\""), "Thursday , the 67th day");
}

// Numeric elements print stored fields even when they are out of range; hour 25 gives HH12 01 and
// PM. Elements that need a weekday, a month name or a day of the year throw InvalidDatetime. For
// year -44, YYYY pads to -0044, FM drops the zeros, and YY keeps the last two digits.
TEST(DatetimeFormat, PrintsFieldsOutsideTheCalendarAsTheyAre) {
  DateTimeValue v;
  v.year = 12345;
  v.month = 13;
  v.day = 40;
  v.hour = 25;
  v.minute = 61;
  v.second = 61;
  EXPECT_EQ(fmt(v, "YYYY-MM-DD HH24:MI:SS HH12 AM"), "12345-13-40 25:61:61 01 PM");
  for (const char* needsDate : {"MON", "Month", "DY", "DAY", "D", "DDD"}) {
    EXPECT_EQ(failure([&] { fmt(v, needsDate); }), Err::InvalidDatetime) << needsDate;
  }
  v.year = -44;
  v.month = 3;
  v.day = 15;
  EXPECT_EQ(fmt(v, "YYYY FMYYYY YY Dy"), "-0044 -44 44 Thu");
}

TEST(DatetimeFormat, RefusesBadModelsAndNeverCutsTheText) {
  DateTimeValue v = sample();
  for (const char* bad : {"YYYY-QQ", "HH25", "\"open", "YYYY1"}) {
    EXPECT_EQ(failure([&] { fmt(v, bad); }), Err::InvalidFormatModel) << bad;
  }
  // YYYY-MM-DD writes 10 characters plus a terminator into 10 bytes and is refused, while
  // YYYY-MM-D writes 9 and fits. A zero-size buffer fails even for an empty model, since the
  // terminator has no room.
  char buf[10];
  EXPECT_EQ(failure([&] { format(v, "YYYY-MM-DD", 0, buf, sizeof buf); }), Err::ValueTooLarge);
  EXPECT_EQ(format(v, "YYYY-MM-D", 0, buf, sizeof buf), 9u);
  EXPECT_EQ(failure([&] { format(v, "", 0, buf, 0); }), Err::ValueTooLarge);
}

// Precision 0 omits the fraction, precision 3 cuts it to .123, and a zone of -210 minutes prints
// as -03:30.
TEST(DatetimeFormat, DefaultModelShowsPrecisionAndZone) {
  DateTimeValue v = sample();
  char buf[64];
  formatDefault(v, 0, buf, sizeof buf);
  EXPECT_STREQ(buf, "2024-03-07 08:05:09");
  v.hasZone = true;
  v.zoneMinutes = -210;
  formatDefault(v, 3, buf, sizeof buf);
  EXPECT_STREQ(buf, "2024-03-07 08:05:09.123-03:30");
}

struct ParseCase {
  const char* text;
  const char* model;
  const char* iso;  // the value read, in the storage form
};

// Fields the model lacks default to 0001-01-01 00:00:00. Punctuation in the text need not match
// the model, as 07/03/2024 read with DD.MM.YYYY shows. YY reads 99 as 1999 and 24 as 2024. SSSSS
// 29109 = 8*3600 + 5*60 + 9.
TEST(DatetimeParse, ReadsWhatTheModelsDescribe) {
  const ParseCase cases[] = {
      {"2024-03-07 08:05:09.5", "YYYY-MM-DD HH24:MI:SS.FF", "2024-03-07 08:05:09.5"},
      {"07/03/2024", "DD.MM.YYYY", "2024-03-07 00:00:00"},
      {"Thursday, 7 march 2024", "Day, DD Month YYYY", "2024-03-07 00:00:00"},
      {"7 MAR 24 8:05 pm", "DD MON YY HH12:MI AM", "2024-03-07 20:05:00"},
      {"12:00 A.M.", "HH:MI A.M.", "0001-01-01 00:00:00"},
      {"07-mar-99", "DD-MON-YY", "1999-03-07 00:00:00"},
      {"2024 067", "YYYY DDD", "2024-03-07 00:00:00"},
      {"2024 366", "YYYY DDD", "2024-12-31 00:00:00"},
      {"2024-03-07 29109", "YYYY-MM-DD SSSSS", "2024-03-07 08:05:09"},
      {"20240307080509", "YYYYMMDDHH24MISS", "2024-03-07 08:05:09"},
      {"2024-03-07 08:05 -03:30", "YYYY-MM-DD HH24:MI TZH:TZM", "2024-03-07 08:05:00-03:30"},
      {"at 2024", "\"at\" YYYY", "2024-01-01 00:00:00"},
      {"5 2024-03-07", "D YYYY-MM-DD", "2024-03-07 00:00:00"},
  };
  for (const ParseCase& c : cases) {
    char iso[kMaxIsoLength + 1];
    toIso(parse(c.text, c.model), iso);
    EXPECT_STREQ(iso, c.iso) << c.text << " / " << c.model;
  }
}

// Refused inputs include an impossible date, trailing text, a missing field, hour 13 with HH12,
// day 366 in 2023, a weekday that disagrees with the date, an unknown month, hour 24, a wrong
// literal and a letter in place of a separator. An unknown element in the model gives
// InvalidFormatModel instead.
TEST(DatetimeParse, RefusesTextThatDoesNotMatchOrIsNoDate) {
  const std::pair<const char*, const char*> bad[] = {
      {"2024-02-30", "YYYY-MM-DD"},        {"2024-03-07 extra", "YYYY-MM-DD"}, {"2024-03", "YYYY-MM-DD"},
      {"13:00 PM", "HH12:MI AM"},          {"2023 366", "YYYY DDD"},           {"Friday 2024-03-07", "Day YYYY-MM-DD"},
      {"2024-Foo-07", "YYYY-MON-DD"},      {"24:00", "HH24:MI"},               {"in 2024", "\"at\" YYYY"},
      {"2024x03", "YYYY-MM"},
  };
  for (const auto& [text, model] : bad) {
    EXPECT_EQ(failure([&] { parse(text, model); }), Err::InvalidDatetime) << text << " / " << model;
  }
  EXPECT_EQ(failure([&] { parse("2024", "YYYY QQ"); }), Err::InvalidFormatModel);
}

// Each model is written at precision 9 and read back into the same storage form. This includes a
// year below 1000, a six-digit fraction, a negative zone and the FM and SSSSS elements.
TEST(DatetimeParse, ReadsBackWhatItWrites) {
  DateTimeValue v = fromIso("0987-11-30 23:59:59.999999-03:30");
  for (const char* model : {"YYYY-MM-DD HH24:MI:SS.FF9 TZH:TZM", "Day DD Month YYYY HH12:MI:SS.FF6 P.M. TZH TZM",
                            "FMDD.FMMM.YYYY SSSSS FF6 TZHTZM"}) {
    char text[128];
    format(v, model, 9, text, sizeof text);
    DateTimeValue back = parse(text, model);
    char a[kMaxIsoLength + 1], b[kMaxIsoLength + 1];
    toIso(v, a);
    toIso(back, b);
    EXPECT_STREQ(b, a) << model << " wrote " << text;
  }
}

}  // namespace
}  // namespace ocivzt::datetime
