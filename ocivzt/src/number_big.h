// The number engine's working form: a sign, a decimal exponent and a
// coefficient of base-10^8 limbs, with exact arithmetic rounded half away from
// zero to a chosen number of limbs. The stored form (number_codec.h) holds 5
// limbs, 40 digits; the functions compute with more limbs as guard digits.
#pragma once

#include <cstdint>

namespace ocivzt::number {

constexpr int kLimbDigits = 8;
constexpr std::uint32_t kBase = 100000000u;
// Limbs and significant digits of a stored number.
constexpr int kStoredLimbs = 5;
constexpr int kPrecision = kStoredLimbs * kLimbDigits;
// Exponent range of the leading digit of a stored number: 1E-999 is the
// smallest magnitude, 9.99...E+999 the largest. Every finite double fits.
constexpr int kMaxExponent = 999;
constexpr int kMinExponent = -999;
// The largest working precision: 1280 digits, enough to reduce the argument of
// a trigonometric function at the top of the exponent range.
constexpr int kMaxLimbs = 160;

// value = (-1)^neg * C * 10^(exp - 8n + 1), C the n limbs d[0..n-1] read as one
// integer, most significant first. A non-zero value has d[0] >= 10^7 (its
// leading digit is the first digit of the first limb) and no trailing zero
// limb; zero has n == 0.
struct Big {
  int exp;
  int n;
  bool neg;
  std::uint32_t d[kMaxLimbs];

  bool isZero() const { return n == 0; }
  void setZero() {
    n = 0;
    exp = 0;
    neg = false;
  }
};

// Decimal digits of x, 1 <= x < 10^8 (0 gives 1).
int digitCount(std::uint32_t x);
extern const std::uint32_t kPow10[9];

// The integer w[0..m) (base 10^8, most significant first, leading zeros
// allowed) times 10^unitExp, which is the magnitude rounded toward zero,
// rounded half away from zero to `limbs` limbs into out (sign `neg`).
// Answers true when nothing non-zero was dropped.
bool roundInto(const std::uint32_t* w, int m, int unitExp, bool neg, int limbs, Big& out);

// Copies x rounded to `limbs` limbs; answers true when exact.
bool roundTo(const Big& x, int limbs, Big& out);

// The number of significant digits (0 for zero).
int significantDigits(const Big& x);

// Small constructors.
void setUInt(Big& out, std::uint64_t value, bool neg = false);
void setOne(Big& out);

// Magnitude comparison: -1, 0, 1.
int compareMagnitude(const Big& a, const Big& b);
// Signed comparison.
int compare(const Big& a, const Big& b);

// Results rounded half away from zero to `limbs` limbs; each answers true when
// the result is exact. out may alias an operand.
bool add(const Big& a, const Big& b, int limbs, Big& out);
bool sub(const Big& a, const Big& b, int limbs, Big& out);
bool mul(const Big& a, const Big& b, int limbs, Big& out);
// b must not be zero.
bool div(const Big& a, const Big& b, int limbs, Big& out);
bool mulSmall(const Big& a, std::uint32_t m, int limbs, Big& out);
// m must not be zero.
bool divSmall(const Big& a, std::uint32_t m, int limbs, Big& out);

// Digit-place rounding. Keeps the digits down to 10^-place (place may be
// negative); `mode` tells what happens to the dropped part.
enum class RoundMode { HalfAway, TowardZero, Floor, Ceil };
void roundPlace(const Big& x, int place, RoundMode mode, Big& out);
// Keeps `digits` significant digits (>= 1), rounding half away from zero.
void roundDigits(const Big& x, int digits, Big& out);

// True when x has no fractional digits.
bool isInteger(const Big& x);
// The integer value of x when it is an integer of magnitude below 2^64.
bool toUInt64(const Big& x, std::uint64_t& magnitude);
// The magnitude of the integer part (the value cut toward zero); false when
// it is 2^64 or more.
bool integerPart(const Big& x, std::uint64_t& magnitude);
// The digit at 10^0 of an integer x (for odd/even); x must be an integer.
int unitsDigit(const Big& x);

// Decimal digits of |x| into out (no point, no sign, most significant first),
// without trailing zeros; answers their count. out holds 8 * x.n bytes.
int digitsOf(const Big& x, char* out);

}  // namespace ocivzt::number
