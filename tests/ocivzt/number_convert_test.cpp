// Conversions of the call library's numbers: integers of every width, binary
// floating values, canonical text, and the internal conversions the rest of
// the library uses.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "error.h"
#include "number.h"
#include "number_fixture.h"

namespace {

// Builds a number from an integer of T's width and returns its text. The value's address and
// sizeof go to OCINumberFromInt, so the width tested is exactly T's. On failure it returns just
// "error", without the code that toIntText adds.
template <class T>
std::string fromIntText(NumberTest& t, T value, uword flag) {
  OCINumber n;
  if (OCINumberFromInt(t.err, &value, sizeof value, flag, &n) != OCI_SUCCESS) return "error";
  return t.str(n);
}

// Number -> integer of T's width, or "error N".
template <class T>
std::string toIntText(NumberTest& t, const std::string& text, uword flag) {
  OCINumber n = t.num(text);
  T value{};
  if (OCINumberToInt(t.err, &n, sizeof value, flag, &value) != OCI_SUCCESS) {
    return "error " + std::to_string(t.lastCode());
  }
  // std::to_string has no overload for one-byte integers, so int8_t and uint8_t promote to int and
  // print as numbers, not characters.
  return std::to_string(value);
}

TEST_F(NumberTest, IntegersOfEveryWidthConvertBothWays) {
  EXPECT_EQ(fromIntText<std::int8_t>(*this, -128, OCI_NUMBER_SIGNED), "-128");
  EXPECT_EQ(fromIntText<std::uint8_t>(*this, 255, OCI_NUMBER_UNSIGNED), "255");
  EXPECT_EQ(fromIntText<std::int16_t>(*this, -32768, OCI_NUMBER_SIGNED), "-32768");
  EXPECT_EQ(fromIntText<std::uint16_t>(*this, 65535, OCI_NUMBER_UNSIGNED), "65535");
  EXPECT_EQ(fromIntText<std::int32_t>(*this, INT32_MIN, OCI_NUMBER_SIGNED), "-2147483648");
  EXPECT_EQ(fromIntText<std::uint32_t>(*this, UINT32_MAX, OCI_NUMBER_UNSIGNED), "4294967295");
  EXPECT_EQ(fromIntText<std::int64_t>(*this, INT64_MIN, OCI_NUMBER_SIGNED), "-9223372036854775808");
  EXPECT_EQ(fromIntText<std::uint64_t>(*this, UINT64_MAX, OCI_NUMBER_UNSIGNED), "18446744073709551615");
  // The same bits read unsigned.
  EXPECT_EQ(fromIntText<std::int32_t>(*this, -1, OCI_NUMBER_UNSIGNED), "4294967295");

  // Conversion to an integer truncates toward zero: 255.9 gives 255, −3.7 gives −3, and −0.5 gives
  // 0, which fits even an unsigned type.
  EXPECT_EQ(toIntText<std::int8_t>(*this, "-128", OCI_NUMBER_SIGNED), "-128");
  EXPECT_EQ(toIntText<std::uint8_t>(*this, "255.9", OCI_NUMBER_UNSIGNED), "255");
  EXPECT_EQ(toIntText<std::int16_t>(*this, "-3.7", OCI_NUMBER_SIGNED), "-3");
  EXPECT_EQ(toIntText<std::uint16_t>(*this, "-0.5", OCI_NUMBER_UNSIGNED), "0");
  EXPECT_EQ(toIntText<std::int32_t>(*this, "2147483647", OCI_NUMBER_SIGNED), "2147483647");
  EXPECT_EQ(toIntText<std::int64_t>(*this, "-9223372036854775808", OCI_NUMBER_SIGNED), "-9223372036854775808");
  EXPECT_EQ(toIntText<std::uint64_t>(*this, "18446744073709551615", OCI_NUMBER_UNSIGNED), "18446744073709551615");
}

TEST_F(NumberTest, IntegerOutOfRangeIsAnError) {
  const std::string overflow = "error " + std::to_string(kNumericOverflow);
  // One past each width's range is an overflow. −1 into an unsigned type is refused rather than
  // wrapped to its maximum.
  EXPECT_EQ(toIntText<std::int8_t>(*this, "128", OCI_NUMBER_SIGNED), overflow);
  EXPECT_EQ(toIntText<std::int8_t>(*this, "-129", OCI_NUMBER_SIGNED), overflow);
  EXPECT_EQ(toIntText<std::uint8_t>(*this, "256", OCI_NUMBER_UNSIGNED), overflow);
  EXPECT_EQ(toIntText<std::uint32_t>(*this, "-1", OCI_NUMBER_UNSIGNED), overflow);
  EXPECT_EQ(toIntText<std::int32_t>(*this, "2147483648", OCI_NUMBER_SIGNED), overflow);
  EXPECT_EQ(toIntText<std::int64_t>(*this, "9223372036854775808", OCI_NUMBER_SIGNED), overflow);
  EXPECT_EQ(toIntText<std::uint64_t>(*this, "18446744073709551616", OCI_NUMBER_UNSIGNED), overflow);
  EXPECT_EQ(toIntText<std::int64_t>(*this, "1E+100", OCI_NUMBER_SIGNED), overflow);

  OCINumber n = num("1");
  std::int32_t v = 0;
  // A length of 3 here, or 16 for FromInt below, is refused, and so is flag 1. Only the first
  // refusal's code is checked.
  EXPECT_EQ(OCINumberToInt(err, &n, 3, OCI_NUMBER_SIGNED, &v), OCI_ERROR);
  EXPECT_EQ(lastCode(), kInvalidArgument);
  EXPECT_EQ(OCINumberToInt(err, &n, 4, 1, &v), OCI_ERROR);
  EXPECT_EQ(OCINumberFromInt(err, &v, 16, OCI_NUMBER_SIGNED, &n), OCI_ERROR);
}

// Each double becomes the shortest decimal that reads back as the same double, so 0.1 prints as
// 0.1 while 0.1 + 0.2 keeps its 17 digits. Converting back must give the exact double. EXPECT_EQ
// treats −0.0 and 0.0 as equal, so the sign of the returned zero is not checked.
TEST_F(NumberTest, BinaryFloatingValuesGoThroughTheirShortestDecimal) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{0.1, "0.1"},
                        {-2.5, "-2.5"},
                        {1e23, "100000000000000000000000"},
                        {0.1 + 0.2, "0.30000000000000004"},
                        {5e-324, "5E-324"},
                        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
                        {-0.0, "0"}};
  for (const Case& c : cases) {
    OCINumber n;
    ASSERT_EQ(OCINumberFromReal(err, &c.value, 8, &n), OCI_SUCCESS);
    EXPECT_EQ(str(n), c.text);
    // Seeded with 1, a value no case expects, so an unwritten result fails.
    double back = 1;
    ASSERT_EQ(OCINumberToReal(err, &n, 8, &back), OCI_SUCCESS);
    EXPECT_EQ(back, c.value) << c.text;
  }
  float f = 0.1f;
  OCINumber n;
  // Length 4 selects float. 0.1f's own shortest text is "0.1", not the longer decimal the same
  // value has as a double.
  ASSERT_EQ(OCINumberFromReal(err, &f, 4, &n), OCI_SUCCESS);
  EXPECT_EQ(str(n), "0.1");
  float fb = 0;
  ASSERT_EQ(OCINumberToReal(err, &n, 4, &fb), OCI_SUCCESS);
  EXPECT_EQ(fb, 0.1f);
}

TEST_F(NumberTest, ToRealRoundsCorrectlyAndRefusesWhatDoesNotFit) {
  // Halfway between two doubles in the 17th digit: round to even bits.
  OCINumber n = num("9007199254740993");  // 2^53 + 1
  double d = 0;
  ASSERT_EQ(OCINumberToReal(err, &n, 8, &d), OCI_SUCCESS);
  // 2^53 + 1 lies exactly halfway between the doubles 2^53 and 2^53 + 2. The tie goes to 2^53,
  // whose last bit is even.
  EXPECT_EQ(d, 9007199254740992.0);
  n = num("0.3333333333333333333333333333333333333333");
  ASSERT_EQ(OCINumberToReal(err, &n, 8, &d), OCI_SUCCESS);
  // The 40-digit third must round to the same double that 1.0 / 3.0 gives.
  EXPECT_EQ(d, 1.0 / 3.0);

  // 1E+309 exceeds the largest double and 1E+39 the largest float, so both fail. −1E-400, below
  // the smallest double, succeeds as zero, though EXPECT_EQ cannot tell −0.0 from 0.0 there.
  n = num("1E+309");
  EXPECT_EQ(OCINumberToReal(err, &n, 8, &d), OCI_ERROR);
  EXPECT_EQ(lastCode(), kNumericOverflow);
  n = num("1E+39");
  float f = 0;
  EXPECT_EQ(OCINumberToReal(err, &n, 4, &f), OCI_ERROR);
  n = num("-1E-400");
  ASSERT_EQ(OCINumberToReal(err, &n, 8, &d), OCI_SUCCESS);
  EXPECT_EQ(d, 0.0);

  // NaN and infinity have no decimal form and are refused. The code is checked only after the
  // infinity.
  double nan = std::nan("");
  double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(OCINumberFromReal(err, &nan, 8, &n), OCI_ERROR);
  EXPECT_EQ(OCINumberFromReal(err, &inf, 8, &n), OCI_ERROR);
  EXPECT_EQ(lastCode(), kNumericOverflow);
}

TEST_F(NumberTest, CanonicalTextRoundTripsAndSwitchesToExponentPastFortyDigits) {
  struct Case {
    const char* in;
    const char* canonical;
  };
  // 1E+39 has 40 digits and prints in full, while 1E+40 would need 41 and switches to exponent
  // form. Likewise, 1E-40 fits in 40 digits after the point but 1E-41 does not. Forty-one digits
  // of nines ending in 5 round away from zero to −1E+41, and 1E-1000 drops to 0.
  const Case cases[] = {
      {"0", "0"},
      {"-0.0", "0"},
      {"007.500", "7.5"},
      {".5", "0.5"},
      {"5.", "5"},
      {"  -12.25e2 ", "-1225"},
      {"+1E0", "1"},
      {"123456789012345678901234567890.1234567891", "123456789012345678901234567890.1234567891"},
      {"1E+39", "1000000000000000000000000000000000000000"},
      {"1E+40", "1E+40"},
      {"-1.25E+100", "-1.25E+100"},
      {"1E-40", "0.0000000000000000000000000000000000000001"},
      {"1E-41", "1E-41"},
      {"0.01234567890123456789012345678901234567891", "1.234567890123456789012345678901234567891E-02"},
      {"9.999999999999999999999999999999999999999E+999", "9.999999999999999999999999999999999999999E+999"},
      {"1E-999", "1E-999"},
      // digits past the 40th round half away from zero
      {"1.00000000000000000000000000000000000000050", "1.000000000000000000000000000000000000001"},
      {"-99999999999999999999999999999999999999995", "-1E+41"},
      {"1E-1000", "0"},
  };
  for (const Case& c : cases) {
    OCINumber n = num(c.in);
    std::string text = str(n);
    EXPECT_EQ(text, c.canonical) << c.in;
    // Parsing the canonical text again must give byte-identical storage, so the text loses nothing
    // of the value.
    OCINumber back = num(text);
    EXPECT_EQ(std::memcmp(&n, &back, sizeof n), 0) << c.in;
  }
}

TEST_F(NumberTest, TextThatIsNotANumberIsAnError) {
  // Each string is malformed in its own way, including empty, lone signs, exponents with no
  // digits, hex and a comma as the point. Each must report kInvalidNumberText.
  for (const char* bad : {"", " ", "abc", "1.2.3", "1e", "1e+", "--1", "+-1", "1 2", "0x10", ".", "1,5", "e5"}) {
    OCINumber n;
    EXPECT_EQ(OCINumberFromText(err, reinterpret_cast<const OCIText*>(bad), static_cast<ub4>(std::strlen(bad)), nullptr,
                                0, nullptr, 0, &n),
              OCI_ERROR)
        << "'" << bad << "'";
    EXPECT_EQ(lastCode(), kInvalidNumberText) << "'" << bad << "'";
  }
  OCINumber n;
  // Well formed but out of range, so the code is kNumericOverflow, not the syntax error above. 7
  // is the string's length.
  const char* huge = "1E+1000";
  EXPECT_EQ(OCINumberFromText(err, reinterpret_cast<const OCIText*>(huge), 7, nullptr, 0, nullptr, 0, &n), OCI_ERROR);
  EXPECT_EQ(lastCode(), kNumericOverflow);
}

TEST_F(NumberTest, ToTextNeverCutsItsText) {
  OCINumber n = num("-12345.678");
  char buf[16];
  // size is the buffer's room on entry and the text's length on return.
  ub4 size = 10;  // the text is 10 characters: no room for the zero
  ASSERT_EQ(OCINumberToText(err, &n, nullptr, 0, nullptr, 0, &size, reinterpret_cast<OCIText*>(buf)), OCI_SUCCESS);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(std::string(buf, size), "-12345.678");
  size = 9;
  // With room for only 9 characters, the call fails with kValueTooLarge instead of writing a
  // shortened text.
  EXPECT_EQ(OCINumberToText(err, &n, nullptr, 0, nullptr, 0, &size, reinterpret_cast<OCIText*>(buf)), OCI_ERROR);
  EXPECT_EQ(lastCode(), kValueTooLarge);
}

// These internal calls throw ocivzt::Failure rather than return codes. representation() fills i
// and reports Integer for a value such as INT64_MIN. It fills d and reports Real when the text is
// exactly a double's shortest text. Otherwise it reports Text.
TEST(NumberInternal, ConversionsForBindsAndDefines) {
  using namespace ocivzt::number;
  OCINumber n;
  std::int64_t i = 0;
  double d = 0;
  fromInt64(INT64_MIN, n);
  ASSERT_EQ(representation(n, i, d), Representation::Integer);
  EXPECT_EQ(i, INT64_MIN);
  fromUInt64(UINT64_MAX, n);
  EXPECT_EQ(representation(n, i, d), Representation::Text);  // no double holds all 20 digits
  EXPECT_EQ(toString(n), "18446744073709551615");
  fromText("2.5", n);
  ASSERT_EQ(representation(n, i, d), Representation::Real);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(toDouble(n), 2.5);
  fromText("0.30000000000000004", n);  // 17 digits, and exactly a double's shortest text
  ASSERT_EQ(representation(n, i, d), Representation::Real);
  EXPECT_EQ(d, 0.1 + 0.2);
  fromText("0.30000000000000003", n);  // reads as the same double, but is not its text
  EXPECT_EQ(representation(n, i, d), Representation::Text);
  fromDouble(0.1, n);
  // The byte past kMaxTextLength holds the terminator EXPECT_STREQ relies on. toText returns the
  // length without it: 3 for "0.1".
  char buf[kMaxTextLength + 1];
  EXPECT_EQ(toText(n, buf), 3u);
  EXPECT_STREQ(buf, "0.1");
  // A negative 40-digit value at the smallest exponent makes a long text, which must still fit
  // within kMaxTextLength.
  fromText("-1.234567890123456789012345678901234567891E-999", n);
  EXPECT_LE(toText(n, buf), kMaxTextLength);
  EXPECT_THROW(fromDouble(std::nan(""), n), ocivzt::Failure);
  EXPECT_THROW(fromText("x", n), ocivzt::Failure);
}

}  // namespace
