/*
 * Elementary functions on Big values: square root, exp, logarithms, powers, trigonometric, inverse
 * trigonometric and hyperbolic functions, and the remainder. Each public function first settles
 * zeros, domain errors and range limits itself, then hands a core routine to correctlyRounded.
 * correctlyRounded runs that routine at growing working precisions from kSchedule until the guard
 * limbs show how to round to the stored precision; a core that reports an exact result ends the
 * search at once. The cores reduce their argument (by multiples of ln 10, quarter turns of pi, or
 * halvings) and sum Taylor, atan or atanh series until terms become negligible. pi and ln 10 come
 * from arctangent series and are cached per thread. modOf instead works exactly on the integer
 * coefficients of its operands.
 */
#include "number_math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "error.h"
#include "number_text.h"

namespace ocivzt::number {
namespace {

// Working precisions, in limbs, tried one after the other. A computation at P
// limbs is accurate to well within one unit of its last limb but one.
constexpr int kSchedule[] = {7, 10, 16, 28};

// The magnitude is taken in unsigned arithmetic, so the most negative long is converted without
// overflow.
void setInt(Big& out, long v) { setUInt(out, v < 0 ? 0u - static_cast<unsigned long>(v) : static_cast<unsigned long>(v), v < 0); }

// Copies by rounding to kMaxLimbs limbs, the widest width used here.
void copy(const Big& x, Big& out) { roundTo(x, kMaxLimbs, out); }

Big absolute(const Big& x) {
  Big r;
  copy(x, r);
  r.neg = false;
  return r;
}

// Limbs are left-aligned, so exactly 1 is one limb holding kBase / 10 at exponent 0.
bool isOne(const Big& x) { return x.n == 1 && !x.neg && x.exp == 0 && x.d[0] == kBase / 10; }

// Can the value r, computed at P limbs, be rounded to the stored precision
// without knowing it better? Not when its guard digits, less the last limb,
// sit on the half-way point between two stored values.
bool roundingIsSafe(const Big& r, int limbs) {
  // With no guard limb beyond the stored ones there is nothing to test. Otherwise limbs
  // kStoredLimbs through limbs - 2 are examined: the first exactly half a limb with zeros after
  // it, or one less with all nines after it, sits too close to a tie to decide.
  if (limbs - 1 <= kStoredLimbs) return true;
  auto limb = [&](int i) { return i < r.n ? r.d[i] : 0u; };
  bool high = limb(kStoredLimbs) == kBase / 2;
  bool low = limb(kStoredLimbs) == kBase / 2 - 1;
  for (int i = kStoredLimbs + 1; i < limbs - 1; ++i) {
    high = high && limb(i) == 0;
    low = low && limb(i) == kBase - 1;
  }
  return !high && !low;
}

// Runs compute(P, r) at growing precision until the rounding is decided; at
// the last precision an undecided value is taken as the exact half-way point
// and rounded away from zero.
template <class Compute>
void correctlyRounded(Compute compute, Big& out) {
  // The last try always rounds, whatever its guard digits show, so the loop always writes out.
  Big r;
  constexpr int kTries = sizeof kSchedule / sizeof kSchedule[0];
  for (int i = 0; i < kTries; ++i) {
    int limbs = kSchedule[i];
    bool exact = compute(limbs, r);
    if (exact || roundingIsSafe(r, limbs) || i == kTries - 1) {
      roundTo(r, kStoredLimbs, out);
      return;
    }
  }
}

// Is the series term t negligible beside the sum s at P limbs?
bool negligible(const Big& t, const Big& s, int limbs) {
  if (t.isZero()) return true;
  if (s.isZero()) return false;
  // exp is the decimal exponent of the leading digit, so at 7 limbs a term counts as negligible
  // once it is more than 58 places below the sum.
  return t.exp < s.exp - kLimbDigits * limbs - 2;
}

// ------------------------------------------------------------ constants

// atan(1/m) = sum (-1)^k / ((2k+1) m^(2k+1)), and atanh(1/m), the same
// series without the alternating sign.
void inverseSeries(std::uint32_t m, bool alternating, int limbs, Big& out) {
  // p holds 1/m^(2k+1) and each term is p / (2k+1); odd k are subtracted when the series
  // alternates. m squared is formed in 32 bits, and 239 * 239 = 57121 fits.
  Big p;
  setOne(p);
  divSmall(p, m, limbs, p);
  Big sum;
  copy(p, sum);
  std::uint32_t m2 = m * m;
  Big t;
  for (std::uint32_t k = 1;; ++k) {
    divSmall(p, m2, limbs, p);
    divSmall(p, 2 * k + 1, limbs, t);
    if (negligible(t, sum, limbs)) break;
    if (alternating && k % 2 == 1) sub(sum, t, limbs, sum);
    else add(sum, t, limbs, sum);
  }
  copy(sum, out);
}

void atanInverse(std::uint32_t m, int limbs, Big& out) { inverseSeries(m, true, limbs, out); }
void atanhInverse(std::uint32_t m, int limbs, Big& out) { inverseSeries(m, false, limbs, out); }

struct Constant {
  int limbs = 0;
  Big value;
};

// A constant kept per thread at the widest precision asked so far;
// `compute(w, out)` works it out at w limbs.
template <class Compute>
const Big& cached(Constant& cache, int limbs, Compute compute) {
  // A value is computed only when more limbs are asked for than are held: at least 12 and one
  // above the request, capped at kMaxLimbs. The last limb is not counted as accurate, so asking
  // for 8 computes 12 and serves requests up to 11 from the cache. Callers get a reference into
  // the thread's cache, which a later, wider request overwrites.
  if (cache.limbs < limbs) {
    int w = std::min(kMaxLimbs, std::max(limbs + 1, 12));
    compute(w, cache.value);
    cache.limbs = w - 1;
  }
  return cache.value;
}

// pi = 16 atan(1/5) - 4 atan(1/239)
const Big& pi(int limbs) {
  thread_local Constant cache;
  return cached(cache, limbs, [](int w, Big& out) {
    Big a;
    Big b;
    atanInverse(5, w, a);
    atanInverse(239, w, b);
    mulSmall(a, 16, w, a);
    mulSmall(b, 4, w, b);
    sub(a, b, w, out);
  });
}

// ln 10 = 3 ln 2 + ln(5/4) = 6 atanh(1/3) + 2 atanh(1/9)
const Big& ln10(int limbs) {
  thread_local Constant cache;
  return cached(cache, limbs, [](int w, Big& out) {
    Big a;
    Big b;
    atanhInverse(3, w, a);
    atanhInverse(9, w, b);
    mulSmall(a, 6, w, a);
    mulSmall(b, 2, w, b);
    add(a, b, w, out);
  });
}

// ------------------------------------------------------------- exp, ln

// e^x at P limbs, for |x| up to a few thousand; no range check.
bool expCore(const Big& x, int limbs, Big& out) {
  // e^0 is exactly 1, so this is the only case that reports an exact result.
  if (x.isZero()) {
    setOne(out);
    return true;
  }
  int w = limbs + 1;
  double xd = toDoubleNearest(x);
  // k is the nearest integer to x / ln 10, so e^x = e^r * 10^k with |r| about ln 10 / 2 at most.
  // For x = 5: k = 2, r = 5 - 4.605 = 0.395, e^r = 1.484, and the exponent shift below gives
  // 148.4.
  long k = std::lround(xd / 2.302585092994045684);
  Big r;
  if (k != 0) {
    Big kb;
    setInt(kb, k);
    Big t;
    mul(kb, ln10(w + 1), w + 1, t);
    sub(x, t, w + 1, r);
  } else {
    roundTo(x, w + 1, r);
  }
  int s = 0;
  // s halvings shrink r so the series converges quickly, and s squarings undo them. r = 0.395 (exp
  // -1) gives s = 10, r / 1024 = 0.00039; exp -4 or lower gives s = 0, and 16 is the cap.
  if (!r.isZero()) s = std::clamp((r.exp + 4) * 10 / 3, 0, 16);
  if (s > 0) divSmall(r, 1u << s, w + 1, r);
  // Taylor series
  Big sum;
  setOne(sum);
  Big term;
  copy(r, term);
  for (std::uint32_t n = 1;; ++n) {
    if (negligible(term, sum, w)) break;
    add(sum, term, w, sum);
    mul(term, r, w, term);
    divSmall(term, n + 1, w, term);
  }
  for (int i = 0; i < s; ++i) mul(sum, sum, w, sum);
  // Multiplies by 10^k simply by moving the decimal exponent.
  sum.exp += static_cast<int>(k);
  roundTo(sum, limbs, out);
  return false;
}

// ln x for x > 0 at P limbs.
bool lnCore(const Big& x, int limbs, Big& out) {
  // ln 1 = 0 exactly, the only exact case here.
  if (isOne(x)) {
    out.setZero();
    return true;
  }
  int w = limbs + 1;
  // x = m * 10^e with m in [10^-0.5, 10^0.5)
  Big m;
  copy(x, m);
  int e = m.exp;
  m.exp = 0;
  // The first limb is compared with the leading digits of 10^0.5; at or above it, m is divided by
  // ten and e is raised, as the comment above describes.
  if (m.d[0] >= 31622777u) {
    ++e;
    m.exp = -1;
  }
  Big one;
  setOne(one);
  Big lnm;
  Big dm;
  sub(m, one, w + 1, dm);
  Big tenth;
  setUInt(tenth, 1);
  tenth.exp = -1;
  // Near 1 the atanh series is used: for m = 1.05, t is about 0.024, and t^2 about 6e-4 gives some
  // three digits per term.
  if (compareMagnitude(dm, tenth) <= 0) {
    // 2 atanh(t), t = (m - 1) / (m + 1)
    Big den;
    add(m, one, w + 1, den);
    Big t;
    div(dm, den, w + 1, t);
    Big t2;
    mul(t, t, w + 1, t2);
    Big sum;
    copy(t, sum);
    Big p;
    copy(t, p);
    Big term;
    for (std::uint32_t k = 1;; ++k) {
      mul(p, t2, w + 1, p);
      divSmall(p, 2 * k + 1, w + 1, term);
      if (negligible(term, sum, w + 1)) break;
      add(sum, term, w + 1, sum);
    }
    mulSmall(sum, 2, w + 1, lnm);
  } else {
    // Halley's iteration on e^y = m from the double's logarithm.
    double md = toDoubleNearest(m);
    Big y;
    fromDoubleShortest(std::log(md), y);
    int iterations = 1;
    // The double gives about 15 digits, and each Halley step roughly triples them; at 9 limbs (72
    // digits) the count goes 15, 45, 135, so three iterations.
    for (int accurate = 15; accurate < kLimbDigits * (w + 1); accurate *= 3) ++iterations;
    Big ey;
    Big num;
    Big den;
    Big step;
    for (int i = 0; i < iterations; ++i) {
      expCore(y, w + 1, ey);
      sub(m, ey, w + 1, num);
      add(m, ey, w + 1, den);
      div(num, den, w + 1, step);
      mulSmall(step, 2, w + 1, step);
      add(y, step, w + 1, y);
    }
    copy(y, lnm);
  }
  // Adds e ln 10 back for the power of ten taken out of x.
  if (e != 0) {
    Big eb;
    setInt(eb, e);
    Big t;
    mul(eb, ln10(w + 1), w + 1, t);
    add(lnm, t, w, lnm);
  }
  roundTo(lnm, limbs, out);
  return false;
}

// e^x of any size: overflow is an error, underflow zero.
bool expChecked(const Big& x, int limbs, Big& out) {
  // e^2310 > 10^1003: beyond the range; e^-2310 far below it.
  Big limit;
  setUInt(limit, 2310);
  if (compareMagnitude(x, limit) > 0) {
    // A huge positive argument raises NumericOverflow; a huge negative one gives exactly zero,
    // which ends the precision schedule.
    if (!x.neg) throw Failure(Err::NumericOverflow, "the result is too large for a number");
    out.setZero();
    return true;
  }
  return expCore(x, limbs, out);
}

// ------------------------------------------------------------- powers

bool intPowerCore(const Big& x, long n, int limbs, Big& out) {
  // Binary exponentiation with two guard limbs; the result is exact only if every multiply, the
  // final reciprocal and the rounding were all exact, as with 2^10.
  int w = limbs + 2;
  Big result;
  setOne(result);
  Big base;
  copy(x, base);
  bool exact = true;
  // The magnitude is taken in unsigned arithmetic so the most negative long works; the base is not
  // squared after the last bit.
  unsigned long e = n < 0 ? 0ul - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
  while (e != 0) {
    if (e & 1u) exact = mul(result, base, w, result) && exact;
    e >>= 1;
    if (e != 0) exact = mul(base, base, w, base) && exact;
  }
  if (n < 0) {
    Big one;
    setOne(one);
    exact = div(one, result, w, result) && exact;
  }
  exact = roundTo(result, limbs, out) && exact;
  return exact;
}

// log10 |x| from the leading digits, good to a few units of 1e-15.
double log10Magnitude(const Big& x) {
  // The first limb lies in [10^7, 10^8), so lead lies in [1, 10). For 250: lead 2.5 and exp 2 give
  // 2.398.
  double lead = static_cast<double>(x.d[0]) / 1e7 + (x.n > 1 ? static_cast<double>(x.d[1]) / 1e15 : 0.0);
  return x.exp + std::log10(lead);
}

// ------------------------------------------------------------ trigonometry

// The digit of x at 10^place.
int digitAt(const Big& x, int place) {
  // index counts digits from the leading one: in 123.45 (exp 2), place 0 has index 2, the digit 3.
  // Places outside the stored digits read as 0.
  long index = static_cast<long>(x.exp) - place;
  if (x.n == 0 || index < 0 || index >= static_cast<long>(kLimbDigits) * x.n) return 0;
  int li = static_cast<int>(index / kLimbDigits);
  int r = static_cast<int>(index % kLimbDigits);
  return static_cast<int>((x.d[li] / kPow10[kLimbDigits - 1 - r]) % 10);
}

// x = k * pi/2 + r with |r| <= pi/4 (about); answers k mod 4.
int reduceQuarter(const Big& x, int limbs, Big& r) {
  Big quarter;  // pi/4 at low precision is enough for the test
  setUInt(quarter, 785398163);
  quarter.exp = -1;
  if (compareMagnitude(x, quarter) <= 0) {
    roundTo(x, limbs, r);
    return 0;
  }
  int w = limbs + 1;
  int magnitude = std::max(x.exp, 0);
  int extra = 1;
  for (;;) {
    // Working limbs for pi/2 cover the working precision, the integer digits of x and the extra
    // limbs; the quotient only needs the integer digits plus two limbs to be rounded to k.
    int pw = std::min(kMaxLimbs - 2, w + (magnitude + kLimbDigits - 1) / kLimbDigits + extra);
    Big halfPi;
    divSmall(pi(pw), 2, pw, halfPi);
    Big q;
    div(x, halfPi, (magnitude + kLimbDigits - 1) / kLimbDigits + 2, q);
    Big k;
    roundPlace(q, 0, RoundMode::HalfAway, k);
    Big t;
    mul(k, halfPi, pw, t);
    sub(x, t, pw, r);
    // 100 is a multiple of 4, so the last two digits of k give k mod 4. For k = -7: 7 mod 4 = 3,
    // then 4 - 3 = 1, and -7 mod 4 is 1.
    int quadrant = (digitAt(k, 1) * 10 + digitAt(k, 0)) % 4;
    if (k.neg) quadrant = (4 - quadrant) % 4;
    // Digits lost to cancellation must come from the extra limbs of pi.
    int lost = r.isZero() ? kLimbDigits * 4 : std::max(0, magnitude - r.exp);
    // If pi/2 did not carry enough extra digits to cover x's magnitude, the cancellation and one
    // spare limb, the limbs are raised and the reduction is repeated, unless the cap is reached.
    if (kLimbDigits * (pw - w) >= magnitude + lost + kLimbDigits || pw >= kMaxLimbs - 2) {
      roundTo(r, w, r);
      return quadrant;
    }
    extra += (lost + kLimbDigits - 1) / kLimbDigits + 1;
  }
}

// sin r and cos r by their series, |r| <= 1.
void sinSeries(const Big& r, int w, Big& out) {
  Big r2;
  mul(r, r, w, r2);
  Big sum;
  copy(r, sum);
  Big term;
  copy(r, term);
  for (std::uint32_t n = 1;; ++n) {
    mul(term, r2, w, term);
    divSmall(term, (2 * n) * (2 * n + 1), w, term);
    // Each term is the last times -r^2 / ((2n)(2n+1)).
    term.neg = !term.neg;
    if (negligible(term, sum, w)) break;
    add(sum, term, w, sum);
  }
  copy(sum, out);
}

void cosSeries(const Big& r, int w, Big& out) {
  Big r2;
  mul(r, r, w, r2);
  Big sum;
  setOne(sum);
  Big term;
  setOne(term);
  for (std::uint32_t n = 1;; ++n) {
    mul(term, r2, w, term);
    divSmall(term, (2 * n - 1) * (2 * n), w, term);
    // A zero term keeps its sign rather than becoming negative zero.
    if (!term.isZero()) term.neg = !term.neg;
    if (negligible(term, sum, w)) break;
    add(sum, term, w, sum);
  }
  copy(sum, out);
}

// sin (which = 0) or cos (which = 1) of x at P limbs.
bool sinCosCore(const Big& x, int which, int limbs, Big& out) {
  Big r;
  int k = reduceQuarter(x, limbs, r);
  int w = limbs + 1;
  // sin(r + k pi/2) runs through sin r, cos r, -sin r and -cos r. For x = 3: k = 2 and r = 3 - pi
  // = -0.1416, so the result is -sin(-0.1416) = 0.1411.
  int shifted = (k + which) % 4;  // cos x = sin(x + pi/2)
  Big v;
  if (shifted % 2 == 0) sinSeries(r, w, v);
  else cosSeries(r, w, v);
  if (shifted >= 2 && !v.isZero()) v.neg = !v.neg;
  roundTo(v, limbs, out);
  return false;
}

bool tanCore(const Big& x, int limbs, Big& out) {
  Big r;
  int k = reduceQuarter(x, limbs, r);
  int w = limbs + 1;
  Big s;
  Big c;
  sinSeries(r, w, s);
  cosSeries(r, w, c);
  Big v;
  if (k % 2 == 0) {
    div(s, c, w, v);
  } else {
    div(c, s, w, v);
    // For odd k, tan(r + k pi/2) = -cos r / sin r.
    if (!v.isZero()) v.neg = !v.neg;
  }
  roundTo(v, limbs, out);
  return false;
}

bool sqrtCore(const Big& x, int limbs, Big& out);

// atan x at P limbs.
bool atanCore(const Big& x, int limbs, Big& out) {
  int w = limbs + 1;
  Big one;
  setOne(one);
  Big a = absolute(x);
  bool invert = compareMagnitude(a, one) > 0;
  // For |x| > 1, atan(1/|x|) is computed and later taken from pi/2.
  if (invert) div(one, a, w + 1, a);
  // Three halvings, atan a = 2 atan(a / (1 + sqrt(1 + a^2))), bring a
  // below 0.1 so the series gains two digits a term.
  constexpr int kHalvings = 3;
  for (int i = 0; i < kHalvings; ++i) {
    Big a2;
    mul(a, a, w + 1, a2);
    add(a2, one, w + 1, a2);
    Big root;
    sqrtCore(a2, w + 1, root);
    add(root, one, w + 1, root);
    div(a, root, w + 1, a);
  }
  Big a2;
  mul(a, a, w + 1, a2);
  Big sum;
  copy(a, sum);
  Big p;
  copy(a, p);
  Big term;
  for (std::uint32_t k = 1;; ++k) {
    mul(p, a2, w + 1, p);
    divSmall(p, 2 * k + 1, w + 1, term);
    if (negligible(term, sum, w + 1)) break;
    if (k % 2 == 1) sub(sum, term, w + 1, sum);
    else add(sum, term, w + 1, sum);
  }
  // Undoes the three halvings, each of which halved the angle.
  mulSmall(sum, 1u << kHalvings, w + 1, sum);
  if (invert) {
    Big halfPi;
    divSmall(pi(w + 1), 2, w + 1, halfPi);
    sub(halfPi, sum, w + 1, sum);
  }
  // The angle was found for |x|; an odd function takes x's sign back.
  if (x.neg && !sum.isZero()) sum.neg = true;
  roundTo(sum, limbs, out);
  return false;
}

bool sqrtCore(const Big& given, int limbs, Big& out) {
  Big x;
  copy(given, x);  // out may be the argument
  int w = limbs + 1;
  // x = m * 10^(2h), m in [1, 100)
  int h = x.exp >= 0 ? x.exp / 2 : -((-x.exp + 1) / 2);
  Big m;
  copy(x, m);
  m.exp -= 2 * h;
  Big y;
  fromDoubleShortest(std::sqrt(toDoubleNearest(m)), y);
  y.exp += h;
  int iterations = 1;
  // Newton's step y = (y + x/y) / 2 roughly doubles the 15 digits of the double each time; the
  // halving is done as times 5, then one place down.
  for (int accurate = 15; accurate < kLimbDigits * (w + 1); accurate *= 2) ++iterations;
  Big q;
  for (int i = 0; i < iterations; ++i) {
    div(x, y, w + 1, q);
    add(y, q, w + 1, y);
    mulSmall(y, 5, w + 1, y);
    y.exp -= 1;
  }
  roundTo(y, limbs, out);
  // An exact root squares back to x.
  Big square;
  // Squaring out at twice its limbs yields the square in full, so equality with x shows the root
  // is exact, as for 2.25 and 1.5.
  mul(out, out, 2 * out.n, square);
  return compare(square, x) == 0;
}

}  // namespace

// ------------------------------------------------------------ public

void sqrtOf(const Big& x, Big& out) {
  if (x.isZero()) {
    out.setZero();
    return;
  }
  // Zero is handled before the sign check, so a zero marked negative still has the root 0.
  if (x.neg) throw Failure(Err::ArgumentOutOfDomain, "square root of a negative number");
  correctlyRounded([&](int limbs, Big& r) { return sqrtCore(x, limbs, r); }, out);
}

void expOf(const Big& x, Big& out) {
  correctlyRounded([&](int limbs, Big& r) { return expChecked(x, limbs, r); }, out);
}

void lnOf(const Big& x, Big& out) {
  if (x.isZero() || x.neg) throw Failure(Err::ArgumentOutOfDomain, "logarithm of a number that is not positive");
  correctlyRounded([&](int limbs, Big& r) { return lnCore(x, limbs, r); }, out);
}

void logOf(const Big& base, const Big& x, Big& out) {
  if (x.isZero() || x.neg) throw Failure(Err::ArgumentOutOfDomain, "logarithm of a number that is not positive");
  if (base.isZero() || base.neg || isOne(base)) {
    throw Failure(Err::ArgumentOutOfDomain, "the base of a logarithm must be positive and not 1");
  }
  correctlyRounded(
      [&](int limbs, Big& r) {
        // The logarithm of 1 in any base is exactly 0; otherwise ln x / ln base, each at one extra
        // limb.
        if (isOne(x)) {
          r.setZero();
          return true;
        }
        Big lx;
        Big lb;
        lnCore(x, limbs + 1, lx);
        lnCore(base, limbs + 1, lb);
        div(lx, lb, limbs, r);
        return false;
      },
      out);
}

void intPowerOf(const Big& base, long exponent, Big& out) {
  // Any base to the power 0, zero included, is 1.
  if (exponent == 0) {
    setOne(out);
    return;
  }
  if (base.isZero()) {
    if (exponent < 0) throw Failure(Err::DivisionByZero, "zero to a negative power");
    out.setZero();
    return;
  }
  // The decimal magnitude of the result is estimated from the base's leading digits, and values
  // far outside the range are settled before any work.
  double magnitude = log10Magnitude(base) * static_cast<double>(exponent);
  if (magnitude > kMaxExponent + 2) throw Failure(Err::NumericOverflow, "the result is too large for a number");
  if (magnitude < kMinExponent - 2) {
    out.setZero();
    return;
  }
  correctlyRounded([&](int limbs, Big& r) { return intPowerCore(base, exponent, limbs, r); }, out);
}

void powerOf(const Big& base, const Big& exponent, Big& out) {
  if (exponent.isZero()) {
    setOne(out);
    return;
  }
  if (base.isZero()) {
    if (exponent.neg) throw Failure(Err::DivisionByZero, "zero to a negative power");
    out.setZero();
    return;
  }
  bool integral = isInteger(exponent);
  // An integer exponent with fewer than ten integer digits goes through exact binary powering,
  // which also handles a negative base.
  if (integral && exponent.exp < 9) {
    std::uint64_t e = 0;
    toUInt64(exponent, e);
    intPowerOf(base, exponent.neg ? -static_cast<long>(e) : static_cast<long>(e), out);
    return;
  }
  if (base.neg && !integral) {
    throw Failure(Err::ArgumentOutOfDomain, "a negative number to a power that is not an integer");
  }
  // |base|^exponent through e^(exponent ln |base|); an integral exponent this
  // large only keeps the sign of an odd power.
  Big a = absolute(base);
  // Such an integer exponent is at least 10^9, and its parity is read from the units digit.
  bool negative = base.neg && unitsDigit(exponent) % 2 == 1;
  if (isOne(a)) {
    setOne(out);
    out.neg = negative;
    return;
  }
  // The exponent's double is enough to screen out results far outside the range.
  double magnitude = log10Magnitude(a) * toDoubleNearest(exponent);
  if (magnitude > kMaxExponent + 2) throw Failure(Err::NumericOverflow, "the result is too large for a number");
  if (magnitude < kMinExponent - 2) {
    out.setZero();
    return;
  }
  correctlyRounded(
      [&](int limbs, Big& r) {
        Big l;
        // ln |base| gets two extra limbs because multiplying by the exponent magnifies its error.
        lnCore(a, limbs + 2, l);
        mul(l, exponent, limbs + 2, l);
        bool exact = expChecked(l, limbs, r);
        if (negative && !r.isZero()) r.neg = true;
        return exact;
      },
      out);
}

void sinOf(const Big& x, Big& out) {
  if (x.isZero()) {
    out.setZero();
    return;
  }
  correctlyRounded([&](int limbs, Big& r) { return sinCosCore(x, 0, limbs, r); }, out);
}

void cosOf(const Big& x, Big& out) {
  if (x.isZero()) {
    setOne(out);
    return;
  }
  correctlyRounded([&](int limbs, Big& r) { return sinCosCore(x, 1, limbs, r); }, out);
}

void tanOf(const Big& x, Big& out) {
  if (x.isZero()) {
    out.setZero();
    return;
  }
  correctlyRounded([&](int limbs, Big& r) { return tanCore(x, limbs, r); }, out);
}

void atanOf(const Big& x, Big& out) {
  if (x.isZero()) {
    out.setZero();
    return;
  }
  correctlyRounded([&](int limbs, Big& r) { return atanCore(x, limbs, r); }, out);
}

void asinOf(const Big& x, Big& out) {
  Big one;
  setOne(one);
  int c = compareMagnitude(x, one);
  // Anything outside [-1, 1] is refused; at exactly ±1 the answer is ±pi/2.
  if (c > 0) throw Failure(Err::ArgumentOutOfDomain, "arc sine of a number outside [-1, 1]");
  if (x.isZero()) {
    out.setZero();
    return;
  }
  correctlyRounded(
      [&](int limbs, Big& r) {
        int w = limbs + 1;
        if (c == 0) {
          divSmall(pi(w), 2, limbs, r);
          r.neg = x.neg;
          return false;
        }
        // atan(x / sqrt((1 - x)(1 + x)))
        Big a;
        Big b;
        sub(one, x, w + 1, a);
        add(one, x, w + 1, b);
        mul(a, b, w + 1, a);
        sqrtCore(a, w + 1, a);
        div(x, a, w + 1, a);
        return atanCore(a, limbs, r);
      },
      out);
}

void acosOf(const Big& x, Big& out) {
  Big one;
  setOne(one);
  int c = compareMagnitude(x, one);
  if (c > 0) throw Failure(Err::ArgumentOutOfDomain, "arc cosine of a number outside [-1, 1]");
  // acos 1 is exactly 0, and acos -1 is pi, below.
  if (c == 0 && !x.neg) {
    out.setZero();
    return;
  }
  correctlyRounded(
      [&](int limbs, Big& r) {
        int w = limbs + 1;
        if (c == 0) {
          roundTo(pi(w), limbs, r);
          return false;
        }
        // 2 atan(sqrt((1 - x) / (1 + x)))
        Big a;
        Big b;
        sub(one, x, w + 1, a);
        add(one, x, w + 1, b);
        div(a, b, w + 1, a);
        sqrtCore(a, w + 1, a);
        atanCore(a, w, a);
        mulSmall(a, 2, limbs, r);
        return false;
      },
      out);
}

void atan2Of(const Big& y, const Big& x, Big& out) {
  // atan2(0, x) is 0 for x >= 0, atan2(0, 0) included.
  if (y.isZero() && (x.isZero() || !x.neg)) {
    out.setZero();
    return;
  }
  correctlyRounded(
      [&](int limbs, Big& r) {
        int w = limbs + 1;
        if (x.isZero()) {
          divSmall(pi(w), 2, limbs, r);
          r.neg = y.neg;
          return false;
        }
        if (y.isZero()) {  // x < 0
          roundTo(pi(w), limbs, r);
          return false;
        }
        Big q;
        div(y, x, w + 1, q);
        Big a;
        atanCore(q, w, a);
        // For x < 0 the quotient's angle is moved by pi into the right half-plane: y = 1, x = -1
        // gives -pi/4 + pi = 3pi/4.
        if (x.neg) {
          if (y.neg) sub(a, pi(w), limbs, r);
          else add(a, pi(w), limbs, r);
        } else {
          roundTo(a, limbs, r);
        }
        return false;
      },
      out);
}

namespace {

// sinh x by its series, |x| < 1.
void sinhSeries(const Big& x, int w, Big& out) {
  Big x2;
  mul(x, x, w, x2);
  Big sum;
  copy(x, sum);
  Big term;
  copy(x, term);
  for (std::uint32_t n = 1;; ++n) {
    mul(term, x2, w, term);
    divSmall(term, (2 * n) * (2 * n + 1), w, term);
    if (negligible(term, sum, w)) break;
    add(sum, term, w, sum);
  }
  copy(sum, out);
}

// exp is the leading digit's decimal exponent, so a negative one means |x| < 1.
bool belowOne(const Big& x) { return x.exp < 0; }

}  // namespace

void sinhOf(const Big& x, Big& out) {
  if (x.isZero()) {
    out.setZero();
    return;
  }
  correctlyRounded(
      [&](int limbs, Big& r) {
        int w = limbs + 1;
        if (belowOne(x)) {
          sinhSeries(x, w, r);
        } else {
          Big e;
          Big inv;
          Big one;
          setOne(one);
          // sinh |x| = (e^|x| - e^-|x|) / 2, and then x's sign is applied; expChecked throws for
          // |x| above 2310.
          expChecked(absolute(x), w + 1, e);
          div(one, e, w + 1, inv);
          sub(e, inv, w + 1, r);
          divSmall(r, 2, w, r);
          r.neg = x.neg;
        }
        roundTo(r, limbs, r);
        return false;
      },
      out);
}

void coshOf(const Big& x, Big& out) {
  if (x.isZero()) {
    setOne(out);
    return;
  }
  correctlyRounded(
      [&](int limbs, Big& r) {
        int w = limbs + 1;
        Big e;
        Big inv;
        Big one;
        setOne(one);
        // cosh is even, so |x| is used: (e^|x| + e^-|x|) / 2.
        expChecked(absolute(x), w + 1, e);
        div(one, e, w + 1, inv);
        add(e, inv, w + 1, r);
        divSmall(r, 2, limbs, r);
        return false;
      },
      out);
}

void tanhOf(const Big& x, Big& out) {
  if (x.isZero()) {
    out.setZero();
    return;
  }
  correctlyRounded(
      [&](int limbs, Big& r) {
        int w = limbs + 1;
        Big one;
        setOne(one);
        Big big;
        setUInt(big, 1000);
        // Beyond 1000, e^-2000 is far below any working precision, so the result is ±1.
        if (compareMagnitude(x, big) > 0) {
          setOne(r);
          r.neg = x.neg;
          return false;
        }
        // Below 1 the quotient sinh / cosh is used.
        if (belowOne(x)) {
          Big s;
          Big e;
          Big inv;
          Big c;
          sinhSeries(x, w + 1, s);
          expCore(x, w + 1, e);
          div(one, e, w + 1, inv);
          add(e, inv, w + 1, c);
          divSmall(c, 2, w + 1, c);
          div(s, c, limbs, r);
        } else {
          // (1 - e^-2|x|) / (1 + e^-2|x|)
          Big t = absolute(x);
          mulSmall(t, 2, w + 1, t);
          t.neg = true;
          Big e;
          expCore(t, w + 1, e);
          Big a;
          Big b;
          sub(one, e, w + 1, a);
          add(one, e, w + 1, b);
          div(a, b, limbs, r);
          r.neg = x.neg;
        }
        return false;
      },
      out);
}

// ------------------------------------------------------------ remainder

namespace {

// u mod v for non-negative integers (as Big values with no fraction).
void integerMod(const Big& u, const Big& v, Big& out) {
  // A smaller u is its own remainder.
  if (compareMagnitude(u, v) < 0) {
    copy(u, out);
    return;
  }
  // The quotient is divided to cover its integer limbs with spare limbs and then truncated; if it
  // came out one off either way, the remainder is corrected by adding or subtracting v once.
  int intLimbs = (u.exp - v.exp) / kLimbDigits + 2;
  Big q;
  div(u, v, intLimbs + kStoredLimbs + 2, q);
  roundPlace(q, 0, RoundMode::TowardZero, q);
  Big p;
  mul(v, q, v.n + q.n + 1, p);
  sub(u, p, std::max(u.n, p.n) + 2, out);
  if (out.neg && !out.isZero()) add(out, v, std::max(out.n, v.n) + 2, out);
  if (compareMagnitude(out, v) >= 0) sub(out, v, std::max(out.n, v.n) + 2, out);
}

// The integer coefficient of x and its unit exponent: x = C * 10^unit.
int coefficient(const Big& x, Big& c) {
  // For 12.5: the digits are "125", so C = 125 and the unit is 1 - 2 = -1, as 125 * 10^-1.
  char digits[kMaxLimbs * kLimbDigits];
  int k = digitsOf(x, digits);
  copy(x, c);
  c.neg = false;
  c.exp = k - 1;
  return x.exp - (k - 1);
}

}  // namespace

void modOf(const Big& a, const Big& b, Big& out) {
  // A zero a, or one smaller than b in magnitude, is its own remainder.
  if (a.isZero() || compareMagnitude(a, b) < 0) {
    copy(a, out);
    return;
  }
  Big ca;
  Big cb;
  int sa = coefficient(a, ca);
  int sb = coefficient(b, cb);
  Big r;
  // Ca * 10^(sa - sb) mod Cb, in units of 10^sb. For 7 mod 0.3: 7 mod 3 = 1, one shift gives 10
  // mod 3 = 1, and 1 * 10^-1 = 0.1.
  if (sa >= sb) {
    // (Ca * 10^(sa - sb)) mod Cb, eight digits at a time.
    integerMod(ca, cb, r);
    int left = sa - sb;
    while (left > 0 && !r.isZero()) {
      int step = std::min(left, kLimbDigits);
      r.exp += step;
      integerMod(r, cb, r);
      left -= step;
    }
    if (!r.isZero()) r.exp += sb;
  } else {
    // |b| <= |a|, so Cb * 10^(sb - sa) has at most the digits of Ca.
    cb.exp += sb - sa;
    integerMod(ca, cb, r);
    if (!r.isZero()) r.exp += sa;
  }
  // The remainder takes the sign of a, so -7 mod 3 is -1.
  if (!r.isZero()) r.neg = a.neg;
  roundTo(r, kStoredLimbs, out);
}

}  // namespace ocivzt::number
