/*
 * Converts between Big values and decimal text, doubles and floats. Parsing and the double/float
 * import both reduce their input to a run of significant digits plus the exponent of the first
 * digit. fromDigits then packs those digits into limbs and hands them to roundInto, which rounds
 * and places them. Formatting and the export to double/float go the other way: roundTo trims extra
 * limbs, and digitsOf spells out the digits. Those digits are then laid out as plain or exponent
 * text, or passed to from_chars.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "error.h"

namespace ocivzt::number {
namespace {

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Eight ASCII digits to their value, all at once.
inline std::uint32_t eightDigits(const char* p) {
  std::uint64_t v;
  // memcpy reads the eight characters into one word whatever the alignment of p; callers must
  // supply eight readable characters, which is why fromDigits pads the last limb before reading
  // it.
  std::memcpy(&v, p, sizeof v);
  v = ((v & 0x0F0F0F0F0F0F0F0FULL) * 2561) >> 8;
  v = ((v & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
  return static_cast<std::uint32_t>(((v & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32);
}

// Builds x from significant digits (first one non-zero) and the exponent of
// the first; digits past the precision round half away from zero. `digits`
// has room for 48 characters.
void fromDigits(char* digits, int count, long exponent, bool neg, Big& out) {
  // Only one digit past the precision is kept, because rounding half away from zero depends on
  // that digit alone; with eight-digit limbs, 11 digits make 2 limbs and 5 padding zeros.
  int take = count < kPrecision + 1 ? count : kPrecision + 1;
  int limbs = (take + kLimbDigits - 1) / kLimbDigits;
  // Zeros after the last digit left-align a partly filled last limb.
  std::memset(digits + take, '0', static_cast<std::size_t>(limbs * kLimbDigits - take));
  std::uint32_t w[kStoredLimbs + 1];
  for (int limb = 0; limb < limbs; ++limb) w[limb] = eightDigits(digits + limb * kLimbDigits);
  // Clamp far outside the range so the int arithmetic below cannot overflow;
  // encode reports the overflow or makes the zero.
  if (exponent > 100000) exponent = 100000;
  if (exponent < -100000) exponent = -100000;
  // The exponent of the last packed position: for "12345678901" with first-digit exponent 3 in two
  // eight-digit limbs, unitExp = 3 - 16 + 1 = -12, and 1234567890100000 × 10^-12 is 1234.5678901.
  int unitExp = static_cast<int>(exponent) - kLimbDigits * limbs + 1;
  roundInto(w, limbs, unitExp, neg, kStoredLimbs, out);
}

}  // namespace

void parsePlain(std::string_view text, Big& out) {
  std::size_t i = 0;
  std::size_t n = text.size();
  while (i < n && isBlank(text[i])) ++i;
  while (n > i && isBlank(text[n - 1])) --n;
  bool neg = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    neg = text[i] == '-';
    ++i;
  }
  char sig[(kStoredLimbs + 1) * kLimbDigits];
  int count = 0;
  long intDigits = 0;        // digits before the point, after leading zeros
  long leadingFraction = 0;  // zeros after the point before the first significant digit
  bool anyDigit = false;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // Leading zeros prove a digit was written but are neither stored nor counted in intDigits, so
  // "007" gives a first-digit exponent of 0.
  while (i < n && text[i] == '0') {
    anyDigit = true;
    ++i;
  }
  for (; i < n && isDigit(text[i]); ++i) {
    // Digits past precision + 1 are counted but not stored; the count passed to fromDigits is
    // clamped to what sig holds.
    if (count < kPrecision + 1) sig[count] = text[i];
    ++count;
    ++intDigits;
  }
  anyDigit = anyDigit || count > 0;
  if (i < n && text[i] == '.') {
    ++i;
    // Zeros after the point only shift the exponent when no significant digit came before them; in
    // "1.05" the zero is significant and goes into sig.
    if (count == 0) {
      for (; i < n && text[i] == '0'; ++i) {
        anyDigit = true;
        ++leadingFraction;
      }
    }
    for (; i < n && isDigit(text[i]); ++i) {
      anyDigit = true;
      if (count < kPrecision + 1) sig[count] = text[i];
      ++count;
    }
  }
  if (!anyDigit) throw Failure(Err::InvalidNumberText, "'" + std::string(text) + "' is not a number");
  long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool eneg = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      eneg = text[i] == '-';
      ++i;
    }
    if (i >= n || text[i] < '0' || text[i] > '9') {
      throw Failure(Err::InvalidNumberText, "'" + std::string(text) + "' is not a number");
    }
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
      // Further exponent digits are consumed but stop growing the value once it reaches a million,
      // so a long exponent cannot overflow; fromDigits clamps it further.
      if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (eneg) exponent = -exponent;
  }
  if (i != n) throw Failure(Err::InvalidNumberText, "'" + std::string(text) + "' is not a number");
  // All-zero text such as "-0.000" gives zero without a sign.
  if (count == 0) {
    out.setZero();
    return;
  }
  // Exponent of the first significant digit: "123.4" gives 3 - 1 = 2, "0.00123" gives -(2 + 1) =
  // -3.
  long lead = intDigits > 0 ? intDigits - 1 : -(leadingFraction + 1);
  fromDigits(sig, count < kPrecision + 1 ? count : kPrecision + 1, lead + exponent, neg, out);
}

std::size_t formatCanonical(const Big& in, char* out) {
  Big r;
  const Big* x = &in;
  // A value with extra limbs is rounded first, so the printed digits are those of the stored
  // value.
  if (in.n > kStoredLimbs) {
    roundTo(in, kStoredLimbs, r);
    x = &r;
  }
  if (x->n == 0) {
    out[0] = '0';
    out[1] = '\0';
    return 1;
  }
  char digits[kStoredLimbs * kLimbDigits];
  int k = digitsOf(*x, digits);
  int e = x->exp;
  char* p = out;
  if (x->neg) *p++ = '-';
  // Length of the plain form without sign and point: digits "25" with e = -3 give 2 + 3 - 1 = 4
  // ("0.0025"), while "15" with e = 40 gives 41 and takes the exponent form 1.5E+40.
  long plainDigits = e >= 0 ? (k > e + 1 ? k : e + 1) : k - e - 1;
  if (plainDigits <= kPrecision) {
    if (e >= 0) {
      int intDigits = e + 1;
      // Positions past the last significant digit are trailing integer zeros: "12" with e = 3
      // prints 1200.
      for (int i = 0; i < intDigits; ++i) *p++ = i < k ? digits[i] : '0';
      if (k > intDigits) {
        *p++ = '.';
        for (int i = intDigits; i < k; ++i) *p++ = digits[i];
      }
    } else {
      *p++ = '0';
      *p++ = '.';
      for (int i = 0; i < -e - 1; ++i) *p++ = '0';
      for (int i = 0; i < k; ++i) *p++ = digits[i];
    }
  } else {
    *p++ = digits[0];
    if (k > 1) {
      *p++ = '.';
      for (int i = 1; i < k; ++i) *p++ = digits[i];
    }
    *p++ = 'E';
    *p++ = e < 0 ? '-' : '+';
    int ae = e < 0 ? -e : e;
    char buf[8];
    int bl = 0;
    do {
      buf[bl++] = static_cast<char>('0' + ae % 10);
      ae /= 10;
    } while (ae > 0);
    // The exponent gets at least two digits; buf holds them lowest first and is copied out
    // reversed.
    if (bl < 2) buf[bl++] = '0';
    while (bl > 0) *p++ = buf[--bl];
  }
  *p = '\0';
  return static_cast<std::size_t>(p - out);
}

namespace {

// "digits" + "e" + exponent of the last digit, for from_chars.
std::size_t scientificText(const Big& x, char* out) {
  Big r;
  const Big* v = &x;
  // Past 40 digits a double cannot tell the difference except at an exact
  // midpoint; 48 digits keep that decision right.
  if (x.n > kStoredLimbs + 1) {
    roundTo(x, kStoredLimbs + 1, r);
    v = &r;
  }
  char* p = out;
  if (v->neg) *p++ = '-';
  int k = digitsOf(*v, p);
  p += k;
  *p++ = 'e';
  // The exponent of the last digit is exp - (k - 1): digits "15" with exp 0 become "15e-1", that
  // is 1.5.
  auto res = std::to_chars(p, p + 12, v->exp - (k - 1));
  return static_cast<std::size_t>(res.ptr - out);
}

template <class T>
T nearest(const Big& x) {
  if (x.n == 0) return T(0);
  char text[kMaxLimbs * kLimbDigits + 32];
  std::size_t len = scientificText(x, text);
  T value{};
  auto res = std::from_chars(text, text + len, value);
  // from_chars leaves value untouched when out of range, so the result is built here: a positive
  // exp means infinity, otherwise zero, each with the sign of x.
  if (res.ec == std::errc::result_out_of_range) {
    T mag = x.exp > 0 ? std::numeric_limits<T>::infinity() : T(0);
    return x.neg ? -mag : mag;
  }
  return value;
}

template <class T>
bool shortest(T value, Big& out) {
  if (!std::isfinite(value)) return false;
  if (value == 0) {
    out.setZero();
    return true;
  }
  // d.ddddde±xx, the fewest digits that read back as the same value.
  char text[64];
  // Scientific format with no precision gives the shortest digits that read back as the same
  // value.
  auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  const char* p = text;
  const char* end = res.ptr;
  bool neg = false;
  if (*p == '-') {
    neg = true;
    ++p;
  }
  char digits[(kStoredLimbs + 1) * kLimbDigits];
  int count = 0;
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  long exponent = 0;
  if (p < end) {
    // from_chars does not accept a leading '+', so it is skipped; a '-' is parsed as part of the
    // number.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  }
  fromDigits(digits, count, exponent, neg, out);
  return true;
}

}  // namespace

double toDoubleNearest(const Big& x) { return nearest<double>(x); }
float toFloatNearest(const Big& x) { return nearest<float>(x); }
bool fromDoubleShortest(double value, Big& out) { return shortest(value, out); }
bool fromFloatShortest(float value, Big& out) { return shortest(value, out); }

}  // namespace ocivzt::number
