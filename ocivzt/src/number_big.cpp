/*
 * Implements arithmetic on Big values, whose coefficient is held as base-10^8 limbs with the
 * exponent of the leading digit. Each operation first builds its exact or truncated result as a
 * plain limb array, together with the decimal exponent of that array's last digit. It then hands
 * the array to roundInto, which strips leading zero limbs, shifts the digits so the leading one
 * opens the first limb, rounds half away from zero to the requested limb count and reports whether
 * anything non-zero was dropped. Addition and subtraction share addSigned, which aligns the
 * smaller operand into a window. Division converts to little-endian limbs for longDivide and back
 * again. Digit-place rounding, integer tests and digit output work directly on the normalized
 * limbs.
 */
#include "number_big.h"

#include <algorithm>
#include <cstring>

namespace ocivzt::number {

// Powers of ten from 10^0 to 10^8, used to move digits within a limb and across limb boundaries.
const std::uint32_t kPow10[9] = {1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u};

namespace {

// Room for the widest intermediate: a product of two full operands, or the
// aligned window of an addition.
constexpr int kWide = 2 * kMaxLimbs + 8;

// x / 10^r for x < 2^27 and 1 <= r <= 7 by a multiplication: m = ceil(2^s / 10^r)
// with s = 27 + ceil(log2 10^r) gives the exact quotient (x * m) >> s.
struct Reciprocal {
  std::uint64_t multiplier;
  unsigned shift;
};

// l is the smallest bit count with 2^l >= divisor. For 1000, l = 10, shift = 37 and multiplier =
// ceil(2^37 / 1000) = 137438954, so (12345678 * 137438954) >> 37 = 12345.
constexpr Reciprocal reciprocalOf(std::uint32_t divisor) {
  unsigned l = 0;
  while ((std::uint64_t{1} << l) < divisor) ++l;
  unsigned shift = 27 + l;
  std::uint64_t pow = std::uint64_t{1} << shift;
  return {(pow + divisor - 1) / divisor, shift};
}

// Indexed by r, the number of digits to drop. Entry 0 is the identity, and divPow10 is only called
// from addSigned, which handles r == 0 on its own path.
constexpr Reciprocal kReciprocal[8] = {{1, 0},
                                       reciprocalOf(10),
                                       reciprocalOf(100),
                                       reciprocalOf(1000),
                                       reciprocalOf(10000),
                                       reciprocalOf(100000),
                                       reciprocalOf(1000000),
                                       reciprocalOf(10000000)};

// x is a limb below 10^8 < 2^27, and the multiplier is at most about 2^28, so the 64-bit product
// cannot overflow.
inline std::uint32_t divPow10(std::uint32_t x, int r) {
  return static_cast<std::uint32_t>((x * kReciprocal[r].multiplier) >> kReciprocal[r].shift);
}

// Restores the no-trailing-zero-limb invariant. If every limb was zero, setZero also clears exp
// and neg, so every zero looks alike.
void trim(Big& x) {
  while (x.n > 0 && x.d[x.n - 1] == 0) --x.n;
  if (x.n == 0) x.setZero();
}

// Adds one unit at limb `at` of x (0 <= at < x.n) and carries; a carry out
// of the top makes x one limb 10^7 with the exponent raised.
void incrementAt(Big& x, int at, std::uint32_t unit) {
  std::uint32_t add = unit;
  // Carries run from limb at toward d[0]; limbs after at are left as they are.
  for (int k = at; k >= 0; --k) {
    std::uint32_t v = x.d[k] + add;
    if (v < kBase) {
      x.d[k] = v;
      return;
    }
    x.d[k] = v - kBase;
    add = 1;
  }
  // Reached when the carry passes d[0], so the kept digits became a power of ten. For example,
  // d[0] = 99999999 at exp 7 plus one unit becomes d[0] = 10^7 at exp 8.
  x.d[0] = kBase / 10;
  x.n = 1;
  ++x.exp;
}

}  // namespace

// A binary split on thresholds answers with at most three comparisons. Any value of 10^7 or more
// answers 8.
int digitCount(std::uint32_t x) {
  if (x >= 10000u) {
    if (x >= 1000000u) return x >= 10000000u ? 8 : 7;
    return x >= 100000u ? 6 : 5;
  }
  if (x >= 100u) return x >= 1000u ? 4 : 3;
  return x >= 10u ? 2 : 1;
}

bool roundInto(const std::uint32_t* w, int m, int unitExp, bool neg, int limbs, Big& out) {
  int i0 = 0;
  while (i0 < m && w[i0] == 0) ++i0;
  if (i0 == m) {
    out.setZero();
    return true;
  }
  // Leading zero limbs carry no digits. Dropping them makes w[0] the limb that holds the leading
  // digit.
  w += i0;
  m -= i0;
  // shift is how many digits the whole integer moves left so that its leading digit starts limb 0.
  // A w[0] of 123 has 3 digits, so shift = 5 and p = 100000.
  int shift = kLimbDigits - digitCount(w[0]);
  std::uint64_t p = kPow10[shift];
  // The limb just below the kept ones, after the shift, decides the rounding;
  // anything non-zero from there down makes the result inexact.
  std::uint32_t roundLimb = 0;
  bool exact = true;
  // Computed before any limb of out is written, because out.d may be the very array w points into,
  // as when roundTo is called with out == x.
  if (m > limbs) {
    std::uint64_t cur = w[limbs];
    std::uint64_t nxt = limbs + 1 < m ? w[limbs + 1] : 0;
    // A shifted limb is the low digits of one limb moved up plus the top digits of the next limb
    // moved down. With shift 5, w = {123, 45678901} gives a dropped limb of 4567890100000 % 10^8 =
    // 90100000.
    roundLimb = static_cast<std::uint32_t>((cur * p) % kBase + (nxt * p) / kBase);
    exact = roundLimb == 0;
    // A non-zero w[limbs + 1] lies partly in roundLimb and partly below it. Either way the result
    // is inexact, so whole limbs are tested.
    for (int k = limbs + 1; exact && k < m; ++k) exact = w[k] == 0;
  }
  // The integer has 8m - shift digits, so its leading digit sits at unitExp + 8m - shift - 1. In
  // the example above that is unitExp + 10, for 11 digits.
  out.exp = unitExp + kLimbDigits * m - shift - 1;
  out.neg = neg;
  int keep = std::min(limbs, m);
  if (shift == 0) {
    // memmove, because out.d and w may share storage.
    std::memmove(out.d, w, sizeof(std::uint32_t) * static_cast<std::size_t>(keep));
  } else {
    // Each step writes only limbs that have already been read. In the example, limb 0 becomes
    // 12300000 + 45678 = 12345678.
    for (int k = 0; k < keep; ++k) {
      std::uint64_t cur = w[k];
      std::uint64_t nxt = k + 1 < m ? w[k + 1] : 0;
      out.d[k] = static_cast<std::uint32_t>((cur * p) % kBase + (nxt * p) / kBase);
    }
  }
  out.n = keep;
  // Rounds half away from zero on the magnitude: a dropped limb of 50000000 or more adds one to
  // the last kept limb. In the example, 12345678 becomes 12345679, and a carry there could raise
  // the exponent.
  if (roundLimb >= kBase / 2) incrementAt(out, keep - 1, 1);
  // Zero limbs at the end of w, or produced by a carry, would otherwise break the invariant.
  trim(out);
  return exact;
}

bool roundTo(const Big& x, int limbs, Big& out) {
  // Already short enough: the result is an exact copy, and the copy is skipped when out is x.
  if (x.n <= limbs) {
    if (&out != &x) {
      out.exp = x.exp;
      out.n = x.n;
      out.neg = x.neg;
      std::memcpy(out.d, x.d, sizeof(std::uint32_t) * static_cast<std::size_t>(x.n));
    }
    return true;
  }
  // The unit exponent is that of the last stored digit, 8n - 1 places below the leading one.
  return roundInto(x.d, x.n, x.exp - kLimbDigits * x.n + 1, x.neg, limbs, out);
}

void setUInt(Big& out, std::uint64_t value, bool neg) {
  static constexpr std::uint64_t kPow10u64[20] = {1ull,
                                                  10ull,
                                                  100ull,
                                                  1000ull,
                                                  10000ull,
                                                  100000ull,
                                                  1000000ull,
                                                  10000000ull,
                                                  100000000ull,
                                                  1000000000ull,
                                                  10000000000ull,
                                                  100000000000ull,
                                                  1000000000000ull,
                                                  10000000000000ull,
                                                  100000000000000ull,
                                                  1000000000000000ull,
                                                  10000000000000000ull,
                                                  100000000000000000ull,
                                                  1000000000000000000ull,
                                                  10000000000000000000ull};
  if (value == 0) {
    out.setZero();
    return;
  }
  // digits ends as the decimal length of value, at most 20, since 2^64 < 10^20.
  int digits = 1;
  while (digits < 20 && value >= kPow10u64[digits]) ++digits;
  // The leading digit opens the first limb: the digits are split from the
  // top into limbs of eight, the last one filled with zeros.
  int limbs = (digits + kLimbDigits - 1) / kLimbDigits;
  int pad = limbs * kLimbDigits - digits;
  std::uint64_t rest = value;
  // For 1234567890: digits = 10, limbs = 2, pad = 6. Limb 0 has below = 2 and takes 12345678. Limb
  // 1 has below = -6 and takes 90 * 10^6 = 90000000.
  for (int i = 0; i < limbs; ++i) {
    int below = kLimbDigits * (limbs - 1 - i) - pad;  // digits of value under this limb
    std::uint64_t top;
    if (below > 0) {
      top = rest / kPow10u64[below];
      rest %= kPow10u64[below];
    } else {
      top = rest * kPow10[-below];
      rest = 0;
    }
    out.d[i] = static_cast<std::uint32_t>(top);
  }
  out.n = limbs;
  while (out.n > 0 && out.d[out.n - 1] == 0) --out.n;
  out.exp = digits - 1;
  out.neg = neg;
}

int significantDigits(const Big& x) {
  if (x.n == 0) return 0;
  // The last limb is non-zero, so only its own trailing zeros are subtracted: d = {12345678,
  // 90000000} gives 16 - 7 = 9.
  int digits = kLimbDigits * x.n;
  for (std::uint32_t last = x.d[x.n - 1]; last % 10 == 0; last /= 10) --digits;  // no trailing zero limb: ends
  return digits;
}

void setOne(Big& out) {
  out.exp = 0;
  out.n = 1;
  out.neg = false;
  // The leading digit 1 opens limb 0, and exp 0 places it at 10^0.
  out.d[0] = kBase / 10;
}

int compareMagnitude(const Big& a, const Big& b) {
  // Zero is below every non-zero value and equal to another zero.
  if (a.n == 0 || b.n == 0) return (a.n != 0) - (b.n != 0);
  // Leading digits always open d[0], so a larger leading exponent means a larger magnitude
  // whatever the limbs hold.
  if (a.exp != b.exp) return a.exp < b.exp ? -1 : 1;
  int n = std::min(a.n, b.n);
  for (int i = 0; i < n; ++i) {
    if (a.d[i] != b.d[i]) return a.d[i] < b.d[i] ? -1 : 1;
  }
  // No trailing zero limbs: the longer one is larger.
  return (a.n > b.n) - (a.n < b.n);
}

int compare(const Big& a, const Big& b) {
  // A zero counts as sign 0 whatever its neg flag holds.
  int sa = a.n == 0 ? 0 : (a.neg ? -1 : 1);
  int sb = b.n == 0 ? 0 : (b.neg ? -1 : 1);
  if (sa != sb) return sa < sb ? -1 : 1;
  if (sa == 0) return 0;
  int m = compareMagnitude(a, b);
  // Among negatives, the larger magnitude is the smaller value.
  return sa > 0 ? m : -m;
}

namespace {

// negateB turns the addition into a subtraction by flipping the sign of b.
bool addSigned(const Big& a, const Big& b, bool negateB, int limbs, Big& out) {
  if (b.n == 0) return roundTo(a, limbs, out);
  if (a.n == 0) {
    bool exact = roundTo(b, limbs, out);
    // The sign is set after the copy so that sub(0, b) gives -b.
    out.neg = b.neg != negateB;
    return exact;
  }
  bool bneg = b.neg != negateB;
  int c = compareMagnitude(a, b);
  const Big* x = &a;
  const Big* y = &b;
  bool xneg = a.neg;
  bool yneg = bneg;
  // Orders the operands so x has the larger or equal magnitude. Because leading digits are
  // normalized, this also makes diff below non-negative.
  if (c < 0) {
    std::swap(x, y);
    std::swap(xneg, yneg);
  }
  bool subtract = xneg != yneg;
  // Equal magnitudes of opposite sign cancel exactly. Past this point a subtraction always has |x|
  // > |y|.
  if (subtract && c == 0) {
    out.setZero();
    return true;
  }
  int diff = x->exp - y->exp;
  // The window: a carry limb, then x whole, then at least two guard limbs
  // below the result. When the operands are close in size y fits whole too,
  // so a cancellation loses nothing; otherwise the part of y below the window
  // only makes the result inexact.
  int width = std::max(x->n + 1, limbs + 3);
  // Worked example: diff = 3 and y.n = 2 need ceil((8 + 3 + 16) / 8) = 4 limbs, which holds all of
  // y.
  if (diff <= kLimbDigits) width = std::max(width, (kLimbDigits + diff + kLimbDigits * y->n + kLimbDigits - 1) / kLimbDigits);
  std::uint32_t xw[kWide];
  std::uint32_t yw[kWide];
  std::fill(xw, xw + width, 0u);
  std::fill(yw, yw + width, 0u);
  // xw[0] stays zero to take the carry out of an addition.
  std::copy(x->d, x->d + x->n, xw + 1);
  // The leading digit of x is digit 8 of the window. The leading digit of y lies diff digits
  // further down, at limb q, digit r.
  int offset = kLimbDigits + diff;
  int q = offset / kLimbDigits;
  int r = offset % kLimbDigits;
  bool lost = false;
  if (r == 0) {
    for (int j = 0; j < y->n; ++j) {
      if (q + j < width) yw[q + j] = y->d[j];
      else if (y->d[j] != 0) lost = true;
    }
  } else {
    std::uint32_t div = kPow10[r];
    std::uint32_t mult = kPow10[kLimbDigits - r];
    for (int j = 0; j < y->n; ++j) {
      // With r = 3, the limb 12345678 splits into hi = 12345 at limb q + j and lo = 678 * 10^5 =
      // 67800000 at the top of limb q + j + 1. A hi and the previous lo occupy disjoint digits, so
      // the sum stays a valid limb.
      std::uint32_t hi = divPow10(y->d[j], r);
      std::uint32_t lo = (y->d[j] - hi * div) * mult;
      if (q + j < width) yw[q + j] += hi;
      else if (hi != 0) lost = true;
      if (q + j + 1 < width) yw[q + j + 1] += lo;
      else if (lo != 0) lost = true;
    }
  }
  if (!subtract) {
    std::uint32_t carry = 0;
    // Because |y| <= |x|, the final carry out of limb 1 lands in xw[0], which started at zero.
    for (int k = width - 1; k >= 0; --k) {
      std::uint32_t v = xw[k] + yw[k] + carry;
      carry = v >= kBase;
      xw[k] = carry ? v - kBase : v;
    }
  } else {
    // |x| > |y|: x - y, less one unit when part of y fell off the window, so
    // the window holds the magnitude rounded toward zero.
    std::uint32_t borrow = lost ? 1u : 0u;
    for (int k = width - 1; k >= 0; --k) {
      std::uint32_t take = yw[k] + borrow;
      if (xw[k] >= take) {
        xw[k] -= take;
        borrow = 0;
      } else {
        xw[k] = xw[k] + kBase - take;
        borrow = 1;
      }
    }
  }
  // The leading digit of x is 8 digits below the window top, and the window holds 8 * width
  // digits, so the last digit sits at x.exp + 9 - 8 * width.
  int unitExp = x->exp + kLimbDigits + 1 - kLimbDigits * width;
  bool exact = roundInto(xw, width, unitExp, xneg, limbs, out);
  return exact && !lost;
}

// Little-endian long division of u (ul limbs) by v (vl limbs, top limb non-zero):
// q gets ul - vl + 1 limbs; answers whether the remainder is non-zero.
__attribute__((noinline)) bool longDivide(const std::uint32_t* u, int ul, const std::uint32_t* v, int vl, std::uint32_t* q) {
  // A one-limb divisor takes plain short division with a 64-bit running remainder.
  if (vl == 1) {
    std::uint64_t rem = 0;
    for (int i = ul - 1; i >= 0; --i) {
      std::uint64_t cur = rem * kBase + u[i];
      q[i] = static_cast<std::uint32_t>(cur / v[0]);
      rem = cur % v[0];
    }
    return rem != 0;
  }
  std::uint32_t un[kWide + 1];
  std::uint32_t vn[kWide];
  // Scaling both operands by f = 10^8 / (top + 1) leaves the quotient unchanged and lifts the top
  // limb of the divisor to at least half the base, which keeps each trial digit close to the true
  // one.
  std::uint64_t f = kBase / (static_cast<std::uint64_t>(v[vl - 1]) + 1);
  std::uint64_t carry = 0;
  for (int i = 0; i < vl; ++i) {
    std::uint64_t p = v[i] * f + carry;
    vn[i] = static_cast<std::uint32_t>(p % kBase);
    carry = p / kBase;
  }
  carry = 0;
  for (int i = 0; i < ul; ++i) {
    std::uint64_t p = u[i] * f + carry;
    un[i] = static_cast<std::uint32_t>(p % kBase);
    carry = p / kBase;
  }
  // The dividend gains one extra limb to hold the carry from scaling.
  un[ul] = static_cast<std::uint32_t>(carry);
  const std::uint64_t vTop = vn[vl - 1];
  const std::uint64_t vNext = vn[vl - 2];
  for (int j = ul - vl; j >= 0; --j) {
    // The trial quotient digit divides the top two limbs of the current remainder by the top limb
    // of the divisor.
    std::uint64_t num = static_cast<std::uint64_t>(un[j + vl]) * kBase + un[j + vl - 1];
    std::uint64_t qhat = num / vTop;
    std::uint64_t rhat = num % vTop;
    // Lowers qhat while the next divisor limb shows it is too large. Once rhat reaches the base,
    // the test can no longer succeed.
    while (qhat >= kBase || qhat * vNext > rhat * kBase + un[j + vl - 2]) {
      --qhat;
      rhat += vTop;
      if (rhat >= kBase) break;
    }
    // un[j .. j+vl] -= qhat * vn
    std::int64_t borrow = 0;
    std::uint64_t mulCarry = 0;
    for (int i = 0; i < vl; ++i) {
      std::uint64_t p = qhat * vn[i] + mulCarry;
      mulCarry = p / kBase;
      std::int64_t t = static_cast<std::int64_t>(un[i + j]) - static_cast<std::int64_t>(p % kBase) - borrow;
      borrow = t < 0;
      un[i + j] = static_cast<std::uint32_t>(t < 0 ? t + kBase : t);
    }
    // A negative top means the multiply-subtract borrowed past the current window.
    std::int64_t top = static_cast<std::int64_t>(un[j + vl]) - static_cast<std::int64_t>(mulCarry) - borrow;
    if (top < 0) {
      // qhat was one too large: add the divisor back.
      --qhat;
      std::uint64_t c = 0;
      for (int i = 0; i < vl; ++i) {
        std::uint64_t s = static_cast<std::uint64_t>(un[i + j]) + vn[i] + c;
        un[i + j] = static_cast<std::uint32_t>(s % kBase);
        c = s / kBase;
      }
      top += static_cast<std::int64_t>(c);
    }
    un[j + vl] = static_cast<std::uint32_t>(top);
    q[j] = static_cast<std::uint32_t>(qhat);
  }
  // The remainder is left in un[0..vl), scaled by f. It is non-zero exactly when the true
  // remainder is.
  for (int i = 0; i < vl; ++i) {
    if (un[i] != 0) return true;
  }
  return false;
}

}  // namespace

bool add(const Big& a, const Big& b, int limbs, Big& out) { return addSigned(a, b, false, limbs, out); }

// sub is add with the sign of b flipped.
bool sub(const Big& a, const Big& b, int limbs, Big& out) { return addSigned(a, b, true, limbs, out); }

bool mul(const Big& a, const Big& b, int limbs, Big& out) {
  if (a.n == 0 || b.n == 0) {
    out.setZero();
    return true;
  }
  // A product of an a.n-limb integer and a b.n-limb integer fits in a.n + b.n limbs.
  int m = a.n + b.n;
  std::uint64_t col[kWide];
  std::fill(col, col + m, 0u);
  for (int i = 0; i < a.n; ++i) {
    std::uint64_t ai = a.d[i];
    // col[0] is reserved for the final carry, so the product of limbs i and j lands in column i +
    // j + 1.
    std::uint64_t* c = col + i + 1;
    // Each column sums at most min(a.n, b.n) products, each below 10^16. With at most 160 limbs
    // that stays below 1.6 * 10^18, inside 64 bits, so carrying waits for the next pass.
    for (int j = 0; j < b.n; ++j) c[j] += ai * b.d[j];
  }
  std::uint32_t w[kWide];
  std::uint64_t carry = 0;
  // A single pass from the last column carries everything into base-10^8 limbs. w[0] takes
  // whatever leaves column 1.
  for (int p = m - 1; p >= 1; --p) {
    std::uint64_t v = col[p] + carry;
    w[p] = static_cast<std::uint32_t>(v % kBase);
    carry = v / kBase;
  }
  w[0] = static_cast<std::uint32_t>(carry);
  // Unit exponents add, and each operand's last digit sits at exp - 8n + 1.
  int unitExp = (a.exp - kLimbDigits * a.n + 1) + (b.exp - kLimbDigits * b.n + 1);
  return roundInto(w, m, unitExp, a.neg != b.neg, limbs, out);
}

bool div(const Big& a, const Big& b, int limbs, Big& out) {
  if (b.n == 0) {  // callers refuse a zero divisor first
    out.setZero();
    return false;
  }
  if (a.n == 0) {
    out.setZero();
    return true;
  }
  // Quotient of a * 10^(8k) by b with limbs + 1 limbs or more, rounded
  // toward zero; the remainder tells exactness.
  int na = a.n;
  // Appending k zero limbs to a makes the quotient limbs + 2 limbs long, and its first limb may be
  // zero. For 1 / 3 with limbs 1, k = 2, and the quotient limbs are {0, 33333333, 33333333}.
  int k = limbs + 1 + b.n - na;
  bool lost = false;
  // When a is already longer than needed, its lowest -k limbs are cut instead. Any non-zero limb
  // among them makes the result inexact.
  if (k < 0) {
    for (int i = na + k; i < na; ++i) lost = lost || a.d[i] != 0;
    na += k;
    k = 0;
  }
  int ul = na + k;
  std::uint32_t u[kWide];
  std::uint32_t v[kWide];
  // little-endian copies
  for (int i = 0; i < k; ++i) u[i] = 0;
  for (int i = 0; i < na; ++i) u[k + i] = a.d[na - 1 - i];
  for (int i = 0; i < b.n; ++i) v[i] = b.d[b.n - 1 - i];
  std::uint32_t qle[kWide];
  int ql = ul - b.n + 1;
  bool remainder = longDivide(u, ul, v, b.n, qle);
  std::uint32_t qbe[kWide];
  for (int i = 0; i < ql; ++i) qbe[i] = qle[ql - 1 - i];
  // ua is the unit exponent of a after the cut, raised by 8 for each dropped limb.
  int ua = a.exp - kLimbDigits * a.n + 1 + kLimbDigits * (a.n - na);
  int ub = b.exp - kLimbDigits * b.n + 1;
  // u holds a * 10^(8k), so the quotient's unit is ua - ub - 8k. For 1 / 3 that is -7 + 7 - 16 =
  // -16, and roundInto gives 33333333 at exp -1.
  int unitExp = ua - ub - kLimbDigits * k;
  bool exact = roundInto(qbe, ql, unitExp, a.neg != b.neg, limbs, out);
  return exact && !remainder && !lost;
}

bool mulSmall(const Big& a, std::uint32_t m, int limbs, Big& out) {
  if (a.n == 0 || m == 0) {
    out.setZero();
    return true;
  }
  std::uint32_t w[kWide];
  std::uint64_t carry = 0;
  // w[i + 1] lines up with a.d[i], leaving w[0] for the carry out of the top, so the unit exponent
  // is the same as a's.
  for (int i = a.n - 1; i >= 0; --i) {
    std::uint64_t v = static_cast<std::uint64_t>(a.d[i]) * m + carry;
    w[i + 1] = static_cast<std::uint32_t>(v % kBase);
    carry = v / kBase;
  }
  w[0] = static_cast<std::uint32_t>(carry);
  return roundInto(w, a.n + 1, a.exp - kLimbDigits * a.n + 1, a.neg, limbs, out);
}

bool divSmall(const Big& a, std::uint32_t m, int limbs, Big& out) {
  if (a.n == 0) {
    out.setZero();
    return true;
  }
  // Padding the dividend with zero limbs to at least limbs + 2 lets the quotient run past the kept
  // limbs. Its limbs line up with those of a, which gives the unit exponent a.exp - 8 * total + 1.
  int total = std::max(a.n, limbs + 2);
  std::uint32_t w[kWide];
  std::uint64_t rem = 0;
  for (int i = 0; i < total; ++i) {
    std::uint64_t cur = rem * kBase + (i < a.n ? a.d[i] : 0u);
    // cur < m * 10^8, so each quotient limb is below 10^8.
    w[i] = static_cast<std::uint32_t>(cur / m);
    rem = cur % m;
  }
  int unitExp = a.exp - kLimbDigits * total + 1;
  bool exact = roundInto(w, total, unitExp, a.neg, limbs, out);
  // The result is exact only when roundInto dropped nothing and the padded division left no
  // remainder.
  return exact && rem == 0;
}

void roundPlace(const Big& x, int place, RoundMode mode, Big& out) {
  if (x.n == 0) {
    out.setZero();
    return;
  }
  // kept counts digits from the leading one down to 10^-place. For 123.456 (exp 2) with place 1,
  // kept is 4.
  long kept = static_cast<long>(x.exp) + place + 1;  // digits kept
  if (kept >= static_cast<long>(kLimbDigits) * x.n) {
    // No stored digit lies below 10^-place, so the value is unchanged.
    roundTo(x, x.n, out);
    return;
  }
  bool neg = x.neg;
  // Every digit is dropped, so the result is zero or one unit at 10^-place. Half away rounds up
  // only when kept is 0, meaning the leading digit is the first dropped one: 0.006 with place 2
  // gives 0.01.
  if (kept <= 0) {
    bool up = false;
    switch (mode) {
      case RoundMode::HalfAway: up = kept == 0 && x.d[0] >= 5 * (kBase / 10); break;
      case RoundMode::TowardZero: up = false; break;
      case RoundMode::Floor: up = neg; break;
      case RoundMode::Ceil: up = !neg; break;
    }
    if (!up) {
      out.setZero();
      return;
    }
    // exp = -place puts the single digit 1 at 10^-place.
    out.exp = -place;
    out.n = 1;
    out.neg = neg;
    out.d[0] = kBase / 10;
    return;
  }
  // li is the limb holding the first dropped digit, and r is the number of that limb's digits that
  // are kept.
  int li = static_cast<int>(kept / kLimbDigits);
  int r = static_cast<int>(kept % kLimbDigits);
  // First dropped digit, and whether anything dropped is non-zero.
  int first;
  bool dropped = false;
  if (r > 0) {
    std::uint32_t below = kPow10[kLimbDigits - r];
    // For 123.456 with place 1: li = 0, r = 4, and the limb 12345600 gives first = 5600 / 1000 =
    // 5, so half away rounds up.
    first = static_cast<int>((x.d[li] % below) / (below / 10));
    dropped = x.d[li] % below != 0;
  } else {
    first = static_cast<int>(x.d[li] / (kBase / 10));
    dropped = x.d[li] != 0;
  }
  for (int j = li + 1; !dropped && j < x.n; ++j) dropped = x.d[j] != 0;
  bool up = false;
  switch (mode) {
    case RoundMode::HalfAway: up = first >= 5; break;
    case RoundMode::TowardZero: up = false; break;
    // Floor and Ceil move away from zero only on the side of their sign, and only when something
    // non-zero was dropped.
    case RoundMode::Floor: up = neg && dropped; break;
    case RoundMode::Ceil: up = !neg && dropped; break;
  }
  // When r is 0, limb li is dropped whole.
  int n = r > 0 ? li + 1 : li;
  out.exp = x.exp;
  out.neg = neg;
  if (&out != &x) std::memcpy(out.d, x.d, sizeof(std::uint32_t) * static_cast<std::size_t>(n));
  out.n = n;
  std::uint32_t unit = 1;
  if (r > 0) {
    unit = kPow10[kLimbDigits - r];
    // Clears the dropped digits of the partial limb, so the unit lands on the last kept digit. In
    // the example, 12340000 becomes 12350000, which is 123.5.
    out.d[li] = out.d[li] / unit * unit;
  }
  if (up) incrementAt(out, n - 1, unit);
  // A cleared limb or a carry can leave trailing zero limbs.
  trim(out);
}

void roundDigits(const Big& x, int digits, Big& out) {
  if (x.n == 0) {
    out.setZero();
    return;
  }
  // place is chosen so that kept equals digits: for exp 2 and 3 digits, place = 0.
  roundPlace(x, digits - x.exp - 1, RoundMode::HalfAway, out);
}

bool isInteger(const Big& x) {
  if (x.n == 0) return true;
  // A negative exp means 0 < |x| < 1, which always has a fraction.
  if (x.exp < 0) return false;
  long kept = static_cast<long>(x.exp) + 1;
  // Every stored digit lies at or above 10^0.
  if (kept >= static_cast<long>(kLimbDigits) * x.n) return true;
  int li = static_cast<int>(kept / kLimbDigits);
  int r = static_cast<int>(kept % kLimbDigits);
  // Uses the same split as roundPlace: the fractional digits start at digit r of limb li and must
  // all be zero.
  if (r > 0 && x.d[li] % kPow10[kLimbDigits - r] != 0) return false;
  if (r == 0 && x.d[li] != 0) return false;
  for (int j = li + 1; j < x.n; ++j) {
    if (x.d[j] != 0) return false;
  }
  return true;
}

bool integerPart(const Big& x, std::uint64_t& magnitude) {
  magnitude = 0;
  if (x.n == 0 || x.exp < 0) return true;
  // An exp above 19 means |x| >= 10^20, which is above 2^64.
  if (x.exp > 19) return false;
  // The exp + 1 integer digits: whole limbs, then the leading digits of one more.
  int digits = x.exp + 1;
  int whole = digits / kLimbDigits;
  int rest = digits % kLimbDigits;
  // 128 bits hold any value of up to 20 digits, so the overflow test can come after the value is
  // assembled.
  unsigned __int128 c = 0;
  for (int i = 0; i < whole; ++i) c = c * kBase + (i < x.n ? x.d[i] : 0u);
  if (rest > 0) {
    // Limbs past n are implicit zeros. For exp 9 and d = {12345678, 90123456}, whole = 1 and rest
    // = 2, giving 12345678 * 100 + 90 = 1234567890.
    std::uint32_t limb = whole < x.n ? x.d[whole] : 0u;
    c = c * kPow10[rest] + limb / kPow10[kLimbDigits - rest];
  }
  if (c > static_cast<unsigned __int128>(UINT64_MAX)) return false;
  magnitude = static_cast<std::uint64_t>(c);
  return true;
}

// The sign is not checked; a negative integer yields its magnitude.
bool toUInt64(const Big& x, std::uint64_t& magnitude) { return isInteger(x) && integerPart(x, magnitude); }

int unitsDigit(const Big& x) {
  if (x.n == 0 || x.exp < 0) return 0;
  long index = x.exp;  // digit index of 10^0 from the leading digit
  // The units digit lies past the stored digits, so it is an implicit trailing zero.
  if (index >= static_cast<long>(kLimbDigits) * x.n) return 0;
  int li = static_cast<int>(index / kLimbDigits);
  int r = static_cast<int>(index % kLimbDigits);
  // 123 is stored as d[0] = 12300000 at exp 2: li = 0, r = 2, and 12300000 / 10^5 = 123, whose
  // last digit is 3.
  return static_cast<int>((x.d[li] / kPow10[kLimbDigits - 1 - r]) % 10);
}

int digitsOf(const Big& x, char* out) {
  // Holds two characters for each value from 00 through 99, so each limb is written as four pairs,
  // inner zeros included.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  int len = 0;
  for (int i = 0; i < x.n; ++i) {
    std::uint32_t hi = x.d[i] / 10000;
    std::uint32_t lo = x.d[i] % 10000;
    std::memcpy(out + len, kPairs + 2 * (hi / 100), 2);
    std::memcpy(out + len + 2, kPairs + 2 * (hi % 100), 2);
    std::memcpy(out + len + 4, kPairs + 2 * (lo / 100), 2);
    std::memcpy(out + len + 6, kPairs + 2 * (lo % 100), 2);
    len += kLimbDigits;
  }
  while (len > 1 && out[len - 1] == '0') --len;
  return len;
}

}  // namespace ocivzt::number
