// The datetime engine's conversions for the rest of the library (binds,
// defines, backends).
#pragma once

#include <cstddef>
#include <string_view>

#include "datetime_value.h"

namespace ocivzt::datetime {

// Longest ISO text: "-YYYY-MM-DD HH:MM:SS.fffffffff+HH:MM".
constexpr std::size_t kMaxIsoLength = 40;

// Throws Failure(InvalidDatetime) unless every field is in range (year
// -4712..9999, a real day of its month, hour < 24, minute and second < 60,
// nanoseconds < 10^9, zone within -12:59..+14:59).
void validate(const DateTimeValue& value);

// "YYYY-MM-DD HH:MM:SS", then ".f..." without trailing zeros when there is a
// fraction, then "+HH:MM" when the value has a zone. Answers the length;
// `buffer` holds at least kMaxIsoLength + 1 bytes; zero-terminated.
std::size_t toIso(const DateTimeValue& value, char* buffer);

// Reads "YYYY-MM-DD", optionally followed by " HH:MM", ":SS", ".fraction"
// (up to nine digits) and a zone ("Z", "+HH", "+HH:MM", "+HHMM"); a 'T' may
// stand for the blank. Throws Failure(InvalidDatetime) for other text or
// invalid fields.
DateTimeValue fromIso(std::string_view text);

// A time-zone text as OCIDateTimeConstruct takes it: "+HH:MM", "-HH:MM",
// "+HH", "+HHMM" (sign optional), "Z" or "UTC"; blanks around it allowed.
// Answers the offset in minutes east of UTC; throws Failure(InvalidDatetime)
// for other text or an offset outside -12:59..+14:59.
sb2 parseZone(std::string_view text);

}  // namespace ocivzt::datetime
