// The quick conversions between doubles and numbers agree with the general
// ones: shortest round-trip text one way, correct rounding the other.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "number.h"

namespace ocivzt::number {
namespace {

// The number of a double through the general path: its shortest text.
std::string viaShortestText(double value) {
  char text[64];
  // With scientific format and no precision, std::to_chars writes the shortest digits that read
  // back to the same double, so parsing that text gives the reference number that fromDouble must
  // match.
  auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  OCINumber n;
  fromText(std::string_view(text, static_cast<std::size_t>(res.ptr - text)), n);
  return toString(n);
}

TEST(NumberFastPaths, DoublesBecomeTheirShortestDecimal) {
  // A fixed seed makes the same 200000 values each run, so a failure can be reproduced from the
  // printed value.
  std::mt19937_64 random(20261213);
  std::uniform_int_distribution<long long> mantissa(-999999999999LL, 999999999999LL);
  std::uniform_int_distribution<int> scale(0, 16);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 200000; ++i) {
    double value;
    // Each step takes one of three kinds of value in turn: up to 12 significant digits scaled down
    // by 10^0 to 10^16, any bit pattern, or a multiple of 0.25 plus a multiple of 0.1, which is
    // usually inexact in binary.
    switch (i % 3) {
      case 0: value = static_cast<double>(mantissa(random)) / std::pow(10.0, scale(random)); break;
      case 1: {
        std::uint64_t b = bits(random);
        std::memcpy(&value, &b, sizeof value);
        // Random bits can form an infinity or a NaN, which are not compared; such a step is
        // skipped.
        if (!std::isfinite(value)) continue;
        break;
      }
      default: value = static_cast<double>(mantissa(random) % 100000) * 0.25 + 0.1 * (i % 7); break;
    }
    OCINumber n;
    fromDouble(value, n);
    ASSERT_EQ(toString(n), viaShortestText(value)) << value;
    // The number must also read back as exactly the same double, so both directions are checked on
    // one value.
    ASSERT_EQ(toDouble(n), value) << toString(n);
  }
}

TEST(NumberFastPaths, NumbersBecomeTheNearestDouble) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<long long> digits(0, 9007199254740992LL);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 200000; ++i) {
    std::string text = std::to_string(digits(random)) + "e" + std::to_string(exponent(random));
    OCINumber n;
    fromText(text, n);
    ASSERT_EQ(toDouble(n), std::strtod(text.c_str(), nullptr)) << text;
  }
}

}  // namespace
}  // namespace ocivzt::number
