// The number engine's conversions for the rest of the library (binds,
// defines, backends). OCINumber is the canonical 22-byte exact decimal form:
// at least 38 significant digits, one byte pattern per value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ocivzt.h"

namespace ocivzt::number {

// Longest canonical text: sign, 40 digits, point, exponent.
constexpr std::size_t kMaxTextLength = 64;

void fromInt64(std::int64_t value, OCINumber& out);
void fromUInt64(std::uint64_t value, OCINumber& out);
// A binary floating value through its shortest round-trip decimal, so 0.1
// becomes exactly 0.1. Throws Failure(NumericOverflow) for NaN, infinity or a
// value outside the number range.
void fromDouble(double value, OCINumber& out);

// The nearest double.
double toDouble(const OCINumber& number);

// How a number is best handed to a database that stores 64-bit integers,
// doubles and text: as `integer` when it is an integer in int64's range, as
// `real` when that double's shortest decimal is exactly the number, else as
// its canonical text.
enum class Representation { Integer, Real, Text };
Representation representation(const OCINumber& number, std::int64_t& integer, double& real);

// Plain decimal syntax: optional sign, digits, optional point and fraction,
// optional exponent; surrounding blanks allowed. Throws
// Failure(InvalidNumberText) for other text, Failure(NumericOverflow) for a
// value outside the range; digits beyond the precision are rounded.
void fromText(std::string_view text, OCINumber& out);
// The canonical text (shortest exact decimal, no trailing zeros, exponent
// form only past 40 digits of magnitude); answers its length. `buffer` holds
// at least kMaxTextLength + 1 bytes; the text is zero-terminated.
std::size_t toText(const OCINumber& number, char* buffer);
std::string toString(const OCINumber& number);

}  // namespace ocivzt::number
