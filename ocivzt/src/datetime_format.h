// Format models for datetimes, in both directions: YYYY YYY YY Y MM MON MONTH
// DD DDD D DY DAY HH HH12 HH24 MI SS SSSSS FF FF1..FF9 AM PM A.M. P.M. TZH
// TZM, the FM prefix, quoted literals and punctuation. Output follows
// PostgreSQL's to_char: numbers are zero-padded to their width and names
// blank-padded to the longest name, unless FM stands right before the
// element; the case of a name follows the element's spelling ("MONTH",
// "Month", "month").
#pragma once

#include <cstddef>
#include <string_view>

#include "datetime_value.h"

namespace ocivzt::datetime {

// Writes `value` as `model` says into `out`, zero-terminated, and answers the
// length. `fsprec` (0..9) is the number of digits of a plain FF. Numeric
// elements print the fields as they are; names, D, DDD and DAY need a real
// calendar date (Failure(InvalidDatetime) otherwise). Throws
// Failure(InvalidFormatModel) for a bad model and Failure(ValueTooLarge) when
// the text and its terminator do not fit `capacity` bytes.
std::size_t format(const DateTimeValue& value, std::string_view model, unsigned fsprec, char* out,
                   std::size_t capacity);

// The model used when the caller gives none: ISO style, with a fraction of
// `fsprec` digits when fsprec > 0 and the zone when the value has one.
std::size_t formatDefault(const DateTimeValue& value, unsigned fsprec, char* out, std::size_t capacity);

// Reads `text` as `model` describes it. Names match without regard to case,
// in full or abbreviated; a number takes up to its element's width in digits;
// blanks in the model match any run of blanks, other punctuation matches any
// one punctuation character, quoted text matches itself. Fields the model
// does not name are 1 for year, month and day and 0 otherwise; YY, YYY and Y
// choose the year nearest 2020 as PostgreSQL does. Throws
// Failure(InvalidDatetime) when the text does not match or gives an invalid
// value, Failure(InvalidFormatModel) for a bad model.
DateTimeValue parse(std::string_view text, std::string_view model);

}  // namespace ocivzt::datetime
