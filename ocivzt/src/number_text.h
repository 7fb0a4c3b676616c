// Canonical number text and plain decimal syntax, on the working form.
#pragma once

#include <cstddef>
#include <string_view>

#include "number_big.h"

namespace ocivzt::number {

// Plain decimal syntax: optional sign, digits with an optional point (at
// least one digit), optional exponent (E or e, optional sign, digits);
// surrounding blanks allowed. Rounds half away from zero to the stored
// precision. Throws Failure(InvalidNumberText); the range is checked by
// encode.
void parsePlain(std::string_view text, Big& out);

// The canonical text of a value rounded to the stored precision: the
// shortest exact decimal, no trailing zeros, "0." before a pure fraction;
// exponent form (1.5E+40, 2E-41) only when the plain form would need more
// than 40 digits. Zero-terminated; answers the length (at most 48).
std::size_t formatCanonical(const Big& x, char* out);

// The nearest double of x; ±infinity above the range, ±0 below it.
double toDoubleNearest(const Big& x);
// The nearest float.
float toFloatNearest(const Big& x);
// A finite double through its shortest round-trip decimal (false for NaN or
// infinity).
bool fromDoubleShortest(double value, Big& out);
bool fromFloatShortest(float value, Big& out);

}  // namespace ocivzt::number
