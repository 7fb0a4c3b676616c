// The stored form of OCINumber, 22 bytes, one pattern per value:
//
//   bytes 0-1   sign and exponent, big-endian 16 bits: 0 for zero; for a
//               positive value 1 + (e - kMinExponent), e the exponent of the
//               leading digit; for a negative value the ones' complement of
//               that (so its top bit is set)
//   bytes 2-21  five base-10^8 limbs, big-endian 32-bit each, most
//               significant first, left-aligned (the first digit is not
//               zero), unused digits zero; complemented for a negative value
//
// Zero is 22 zero bytes, so zero-filled memory holds zero. With the top bit of
// byte 0 flipped, the bytes compare as unsigned strings in the order of the
// values. Any other pattern is refused as not a number.
#pragma once

#include "number_big.h"
#include "ocivzt.h"

namespace ocivzt::number {

// Throws Failure(InvalidArgument) for a pattern that is not a number.
void decode(const OCINumber& in, Big& out);
// Rounds to the stored precision first. Throws Failure(NumericOverflow)
// above the range; a value below the range becomes zero.
void encode(const Big& in, OCINumber& out);
// True when the pattern is one that encode makes.
bool isValid(const OCINumber& in);
// Order of two valid patterns: -1, 0, 1.
int compareStored(const OCINumber& a, const OCINumber& b);

}  // namespace ocivzt::number
