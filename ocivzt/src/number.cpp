// The number engine's conversions for binds, defines and backends: thin
// wrappers over the codec and the canonical text, without heap allocation.
#include "number.h"

#include <cmath>

#include "error.h"
#include "number_codec.h"
#include "number_text.h"

namespace ocivzt::number {

void fromInt64(std::int64_t value, OCINumber& out) {
  Big x;
  std::uint64_t magnitude = value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  setUInt(x, magnitude, value < 0);
  encode(x, out);
}

void fromUInt64(std::uint64_t value, OCINumber& out) {
  Big x;
  setUInt(x, value);
  encode(x, out);
}

void fromDouble(double value, OCINumber& out) {
  Big x;
  if (!fromDoubleShortest(value, x)) throw Failure(Err::NumericOverflow, "NaN or infinity is not a number");
  encode(x, out);
}

Representation representation(const OCINumber& number, std::int64_t& integer, double& real) {
  Big x;
  decode(number, x);
  std::uint64_t magnitude = 0;
  if (toUInt64(x, magnitude) &&
      magnitude <= static_cast<std::uint64_t>(INT64_MAX) + (x.neg ? 1u : 0u)) {
    integer = x.neg ? static_cast<std::int64_t>(0u - magnitude) : static_cast<std::int64_t>(magnitude);
    return Representation::Integer;
  }
  real = toDoubleNearest(x);
  // Up to 15 significant digits always read back from the nearest double;
  // beyond, the double's shortest decimal must be the number itself.
  if (significantDigits(x) <= 15) return Representation::Real;
  Big back;
  if (fromDoubleShortest(real, back) && compare(back, x) == 0) return Representation::Real;
  return Representation::Text;
}

double toDouble(const OCINumber& number) {
  Big x;
  decode(number, x);
  return toDoubleNearest(x);
}

void fromText(std::string_view text, OCINumber& out) {
  Big x;
  parsePlain(text, x);
  encode(x, out);
}

std::size_t toText(const OCINumber& number, char* buffer) {
  Big x;
  decode(number, x);
  return formatCanonical(x, buffer);
}

std::string toString(const OCINumber& number) {
  char buffer[kMaxTextLength + 1];
  std::size_t n = toText(number, buffer);
  return std::string(buffer, n);
}

}  // namespace ocivzt::number
