// Calendar arithmetic of the datetime engine: the proleptic Gregorian
// calendar with astronomical year numbering (year 0 is 1 BC, -1 is 2 BC), as
// ISO 8601 counts years.
#pragma once

namespace ocivzt::datetime::calendar {

constexpr bool isLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Days of `month` (1..12) of `year`; 0 for a month outside 1..12.
constexpr int daysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

constexpr bool isDate(int year, int month, int day) { return day >= 1 && day <= daysInMonth(year, month); }

// Days from 1970-01-01 to a date (negative before it).
constexpr long daysFromCivil(int year, int month, int day) {
  int y = month <= 2 ? year - 1 : year;
  int era = (y >= 0 ? y : y - 399) / 400;
  int yoe = y - era * 400;
  int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<long>(era) * 146097 + doe - 719468;
}

// 0 = Sunday .. 6 = Saturday.
constexpr int dayOfWeek(int year, int month, int day) {
  long days = daysFromCivil(year, month, day);
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

// 1 .. 366.
constexpr int dayOfYear(int year, int month, int day) {
  return static_cast<int>(daysFromCivil(year, month, day) - daysFromCivil(year, 1, 1)) + 1;
}

static_assert(dayOfWeek(1970, 1, 1) == 4);
static_assert(dayOfWeek(2024, 3, 7) == 4);
static_assert(dayOfWeek(1, 1, 1) == 1);
static_assert(dayOfWeek(0, 12, 31) == 0);
static_assert(dayOfYear(2024, 12, 31) == 366);

}  // namespace ocivzt::datetime::calendar
