// The number engine's functions. Each result is rounded half away from zero
// to the stored precision, and is the correctly rounded value of the exact
// one: the function is computed with guard digits, and again with more when
// the guard digits cannot decide the rounding. Errors are thrown as Failure:
// ArgumentOutOfDomain (square root of a negative number, logarithm of a
// non-positive one, arc sine outside [-1, 1], ...), DivisionByZero (zero to a
// negative power) and NumericOverflow (a result above the range; one below it
// is zero).
#pragma once

#include "number_big.h"

namespace ocivzt::number {

void sqrtOf(const Big& x, Big& out);
void expOf(const Big& x, Big& out);
void lnOf(const Big& x, Big& out);
// Logarithm of x in the given base.
void logOf(const Big& base, const Big& x, Big& out);
void powerOf(const Big& base, const Big& exponent, Big& out);
void intPowerOf(const Big& base, long exponent, Big& out);
void sinOf(const Big& x, Big& out);
void cosOf(const Big& x, Big& out);
void tanOf(const Big& x, Big& out);
void asinOf(const Big& x, Big& out);
void acosOf(const Big& x, Big& out);
void atanOf(const Big& x, Big& out);
// The angle of the point (x, y), in (-pi, pi]; 0 for the origin.
void atan2Of(const Big& y, const Big& x, Big& out);
void sinhOf(const Big& x, Big& out);
void coshOf(const Big& x, Big& out);
void tanhOf(const Big& x, Big& out);

// The truncated remainder a - b * trunc(a / b), exact; b must not be zero.
void modOf(const Big& a, const Big& b, Big& out);

}  // namespace ocivzt::number
