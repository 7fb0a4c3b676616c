/*
 * Converts Big values to and from a fixed byte layout: two header bytes holding the sign and the
 * leading-digit exponent biased to 1 through 1999, followed by five big-endian four-byte limbs.
 * Negatives store the header as 0xFFFF minus the bias and every limb bit-inverted. Zero is all
 * zero bytes. This lets compareStored order encodings by header and memcmp without decoding them.
 * decode and isValid share tryDecode, which rejects byte patterns outside that layout.
 */
#include "number_codec.h"

#include <cstring>

#include "error.h"

namespace ocivzt::number {
namespace {

constexpr unsigned kExponentSpan = kMaxExponent - kMinExponent + 1;

inline std::uint32_t loadBE32(const ub1* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

inline void storeBE32(ub1* p, std::uint32_t v) {
  p[0] = static_cast<ub1>(v >> 24);
  p[1] = static_cast<ub1>(v >> 16);
  p[2] = static_cast<ub1>(v >> 8);
  p[3] = static_cast<ub1>(v);
}

// Decodes without throwing; false for a pattern encode never makes.
bool tryDecode(const OCINumber& in, Big& out) {
  const ub1* b = in.OCINumberPart;
  unsigned head = (static_cast<unsigned>(b[0]) << 8) | b[1];
  if (head == 0) {
    for (int i = 2; i < OCI_NUMBER_SIZE; ++i) {
      if (b[i] != 0) return false;
    }
    out.setZero();
    return true;
  }
  bool neg = (head & 0x8000u) != 0;
  // A bias of 1 stands for exponent -999 and 1999 for 999.
  unsigned biased = neg ? (0xFFFFu - head) : head;  // 1 .. kExponentSpan
  if (biased < 1 || biased > kExponentSpan) return false;
  std::uint32_t flip = neg ? 0xFFFFFFFFu : 0u;
  int n = 0;
  for (int i = 0; i < kStoredLimbs; ++i) {
    std::uint32_t v = loadBE32(b + 2 + 4 * i) ^ flip;
    if (v >= kBase) return false;
    out.d[i] = v;
    if (v != 0) n = i + 1;
  }
  // Rejects an all-zero coefficient under a non-zero header, and a leading limb below 10^7, so the
  // decoded Big keeps its invariants.
  if (n == 0 || out.d[0] < kBase / 10) return false;
  out.n = n;
  out.neg = neg;
  out.exp = static_cast<int>(biased) - 1 + kMinExponent;
  return true;
}

}  // namespace

void decode(const OCINumber& in, Big& out) {
  if (!tryDecode(in, out)) throw Failure(Err::InvalidArgument, "the bytes are not a number");
}

bool isValid(const OCINumber& in) {
  Big scratch;
  scratch.n = 0;
  return tryDecode(in, scratch);
}

void encode(const Big& in, OCINumber& out) {
  Big r;
  const Big* x = &in;
  if (in.n > kStoredLimbs) {
    // Rounding comes before the exponent checks because a carry can raise exp, as when more than
    // 40 nines round up to the next power of ten.
    roundTo(in, kStoredLimbs, r);
    x = &r;
  }
  ub1* b = out.OCINumberPart;
  // Magnitudes below 1E-999 are stored as zero, whatever their sign.
  if (x->n == 0 || x->exp < kMinExponent) {
    std::memset(b, 0, OCI_NUMBER_SIZE);
    return;
  }
  if (x->exp > kMaxExponent) throw Failure(Err::NumericOverflow, "the value is too large for a number");
  unsigned biased = static_cast<unsigned>(x->exp - kMinExponent + 1);
  unsigned head = x->neg ? (0xFFFFu - biased) : biased;
  b[0] = static_cast<ub1>(head >> 8);
  b[1] = static_cast<ub1>(head);
  std::uint32_t flip = x->neg ? 0xFFFFFFFFu : 0u;
  // Unused limbs are written as zero limbs, inverted for negatives, so decode recovers the same n.
  for (int i = 0; i < kStoredLimbs; ++i) storeBE32(b + 2 + 4 * i, (i < x->n ? x->d[i] : 0u) ^ flip);
}

int compareStored(const OCINumber& a, const OCINumber& b) {
  // Flipping bit 15 puts negative headers below 0x8000, zero at 0x8000 and positive headers above
  // it. A larger negative magnitude has a smaller header.
  unsigned ha = ((static_cast<unsigned>(a.OCINumberPart[0]) << 8) | a.OCINumberPart[1]) ^ 0x8000u;
  unsigned hb = ((static_cast<unsigned>(b.OCINumberPart[0]) << 8) | b.OCINumberPart[1]) ^ 0x8000u;
  if (ha != hb) return ha < hb ? -1 : 1;
  // With equal headers, the big-endian limbs compare numerically, and their inversion for
  // negatives reverses that order.
  int c = std::memcmp(a.OCINumberPart + 2, b.OCINumberPart + 2, OCI_NUMBER_SIZE - 2);
  return (c > 0) - (c < 0);
}

}  // namespace ocivzt::number
