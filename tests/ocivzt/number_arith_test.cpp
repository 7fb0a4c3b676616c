// The stored form and the arithmetic of the call library's numbers.
#include <cstring>
#include <vector>

#include "number_fixture.h"

namespace {

TEST_F(NumberTest, EqualValuesHaveOneBytePatternAndZeroIsAllZeroBytes) {
  // The same value written in different ways, and reached by arithmetic.
  OCINumber a = num("1.50");
  OCINumber b = num("15E-1");
  // c is never initialised, so the Add call must write every byte of it for the memcmp below to
  // match.
  OCINumber c;
  OCINumber half = num("0.5");
  OCINumber one = num("1");
  ASSERT_EQ(OCINumberAdd(err, &one, &half, &c), OCI_SUCCESS);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_EQ(std::memcmp(&a, &c, sizeof a), 0);

  OCINumber zeros;
  // Zero is checked against a buffer cleared by memset. Both the difference of two equal values
  // and a parsed negative zero must come out as all zero bytes, with no sign left over.
  std::memset(&zeros, 0, sizeof zeros);
  OCINumber diff;
  ASSERT_EQ(OCINumberSub(err, &a, &b, &diff), OCI_SUCCESS);
  EXPECT_EQ(std::memcmp(&diff, &zeros, sizeof zeros), 0);
  OCINumber negZero = num("-0.000");
  EXPECT_EQ(std::memcmp(&negZero, &zeros, sizeof zeros), 0);
  boolean isZero = 0;
  // The all-zero pattern, built by hand and not by the library, is accepted as a valid zero.
  ASSERT_EQ(OCINumberIsZero(err, &zeros, &isZero), OCI_SUCCESS);
  EXPECT_TRUE(isZero);
}

TEST_F(NumberTest, CompareOrdersValuesExactly) {
  // In increasing order, neighbours differing in the last of 40 digits.
  std::vector<std::string> ordered = {"-1E+999", "-12345678901234567890.2", "-12345678901234567890.1", "-1",
                                      "-1E-999", "0", "1E-999", "0.1", "0.3333333333333333333333333333333333333333",
                                      "1", "12345678901234567890.1", "12345678901234567890.2",
                                      "9999999999999999999999999999999999999999", "1E+40", "9.999E+999"};
  // Every pair is compared in both orders, and each value against itself, so the 15 values give
  // 225 calls. The result must be exactly -1, 0 or 1, not just any negative or positive number.
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    for (std::size_t j = 0; j < ordered.size(); ++j) {
      OCINumber a = num(ordered[i]);
      OCINumber b = num(ordered[j]);
      // Seeded with 99 so that a call reporting success without writing its result fails the
      // check.
      sword result = 99;
      ASSERT_EQ(OCINumberCmp(err, &a, &b, &result), OCI_SUCCESS);
      EXPECT_EQ(result, i < j ? -1 : (i > j ? 1 : 0)) << ordered[i] << " vs " << ordered[j];
    }
  }
}

TEST_F(NumberTest, DecimalFractionsAddExactly) {
  // The sum is checked twice: as text through the helper, and by OCINumberCmp against a parsed
  // 0.3. It must equal 0.3 in value, not only print like it.
  EXPECT_EQ(binary(OCINumberAdd, "0.1", "0.2"), "0.3");
  OCINumber sum;
  OCINumber a = num("0.1");
  OCINumber b = num("0.2");
  OCINumber expected = num("0.3");
  ASSERT_EQ(OCINumberAdd(err, &a, &b, &sum), OCI_SUCCESS);
  sword cmp = 1;
  ASSERT_EQ(OCINumberCmp(err, &sum, &expected, &cmp), OCI_SUCCESS);
  EXPECT_EQ(cmp, 0);
}

TEST_F(NumberTest, ArithmeticIsExactOrCorrectlyRoundedAtFortyDigits) {
  struct Case {
    const char* op;
    const char* a;
    const char* b;
    const char* expected;
  };
  // Worked rounding: 1/3 keeps forty threes, and 2/3 has more sixes past the 40th, so the 40th
  // becomes 7. Adding 0.5 to a 40-digit integer makes a 41st digit of 5, which rounds the
  // magnitude up for both signs. 1 − 1E-60 is sixty nines after the point, which round at forty
  // digits back to 1.
  const Case cases[] = {
      // 19 digits times 19 digits: a 38-digit product, exact
      {"mul", "1234567890123456789", "9876543210987654321", "12193263113702179522374638011112635269"},
      // a 38-digit dividend over a 19-digit divisor: the exact quotient back
      {"div", "12193263113702179522374638011112635269", "9876543210987654321", "1234567890123456789"},
      {"div", "1", "3", "0.3333333333333333333333333333333333333333"},
      {"div", "2", "3", "0.6666666666666666666666666666666666666667"},
      {"div", "-2", "3", "-0.6666666666666666666666666666666666666667"},
      // 41st digit 5: half away from zero
      {"add", "1234567890123456789012345678901234567890", "5", "1234567890123456789012345678901234567895"},
      {"add", "1234567890123456789012345678901234567890", "0.5", "1234567890123456789012345678901234567891"},
      {"sub", "-1234567890123456789012345678901234567890", "0.5", "-1234567890123456789012345678901234567891"},
      {"add", "1234567890123456789012345678901234567890", "0.4999999999", "1234567890123456789012345678901234567890"},
      // a tiny subtrahend far below the last digit still rounds correctly
      {"sub", "1", "1E-60", "1"},
      {"sub", "1.000000000000000000000000000000000000001", "1E-60", "1.000000000000000000000000000000000000001"},
      // cancellation keeps every digit
      {"sub", "1.000000000000000000000000000000000000001", "1", "0.000000000000000000000000000000000000001"},
      {"sub", "0.3", "0.1", "0.2"},
      // the remainder has the sign of the dividend and is exact at any scale
      {"mod", "10", "3", "1"},
      {"mod", "-10", "3", "-1"},
      {"mod", "10", "-3", "1"},
      {"mod", "5.5", "2", "1.5"},
      {"mod", "1E+999", "7", "6"},
      {"mod", "12345", "1E-20", "0"},
      {"mod", "2", "5", "2"},
  };
  for (const Case& c : cases) {
    // Any op string other than add, sub, mul or div, such as "mod", selects OCINumberMod.
    auto op = std::string(c.op) == "add"   ? OCINumberAdd
              : std::string(c.op) == "sub" ? OCINumberSub
              : std::string(c.op) == "mul" ? OCINumberMul
              : std::string(c.op) == "div" ? OCINumberDiv
                                           : OCINumberMod;
    // binary() returns the result as text, or "error " and the code on failure, as the range test
    // below relies on.
    EXPECT_EQ(binary(op, c.a, c.b), c.expected) << c.op << " " << c.a << " " << c.b;
  }
}

TEST_F(NumberTest, RangeLimitsAndDivisionByZeroAreErrors) {
  // 9E+999 × 10 is 9E+1000, above the largest value these tests use, 9.999…E+999.
  EXPECT_EQ(binary(OCINumberMul, "9E+999", "10"), "error " + std::to_string(kNumericOverflow));
  // The 40-digit maximum has its last digit at the E+960 place. Adding 1E+960 therefore carries
  // all the way to 1E+1000 and overflows.
  EXPECT_EQ(binary(OCINumberAdd, "9.999999999999999999999999999999999999999E+999", "1E+960"),
            "error " + std::to_string(kNumericOverflow));
  EXPECT_EQ(binary(OCINumberDiv, "1", "0"), "error " + std::to_string(kDivisionByZero));
  EXPECT_EQ(binary(OCINumberMod, "1", "0"), "error " + std::to_string(kDivisionByZero));
  // Below the range the result is zero.
  EXPECT_EQ(binary(OCINumberMul, "1E-999", "1E-10"), "0");
  // 3E-999 / 3 lands exactly on 1E-999, the smallest value used here. 1E-999 / 3, about 3.3E-1000,
  // falls below it and comes back as 0.
  EXPECT_EQ(binary(OCINumberDiv, "3E-999", "3"), "1E-999");
  EXPECT_EQ(binary(OCINumberDiv, "1E-999", "3"), "0");

  // A failed call leaves its result untouched.
  OCINumber a = num("9E+999");
  OCINumber b = num("10");
  // Seeded with 42 so the text check shows that the failed multiply wrote nothing.
  OCINumber r = num("42");
  EXPECT_EQ(OCINumberMul(err, &a, &b, &r), OCI_ERROR);
  EXPECT_EQ(str(r), "42");
}

TEST_F(NumberTest, RoundingFamily) {
  struct Case {
    const char* value;
    int place;
    const char* round;
    const char* trunc;
  };
  // place counts digits right of the point, and negative places count to its left. 1234.5678 at −2
  // keeps hundreds, giving 1200. Halves round away from zero while trunc goes toward zero, so −5
  // at place −1 rounds to −10 and truncates to 0. 9.99 at place 1 carries to 10.
  const Case cases[] = {
      {"2.5", 0, "3", "2"},          {"-2.5", 0, "-3", "-2"},       {"2.4999", 0, "2", "2"},
      {"1234.5678", 2, "1234.57", "1234.56"}, {"1234.5678", -2, "1200", "1200"}, {"1250", -2, "1300", "1200"},
      {"0.5", -1, "0", "0"},         {"5", -1, "10", "0"},          {"-5", -1, "-10", "0"},
      {"9.99", 1, "10", "9.9"},      {"0.000123", 2, "0", "0"},     {"123", 5, "123", "123"},
  };
  for (const Case& c : cases) {
    OCINumber x = num(c.value);
    OCINumber r;
    ASSERT_EQ(OCINumberRound(err, &x, c.place, &r), OCI_SUCCESS);
    EXPECT_EQ(str(r), c.round) << "round " << c.value << " " << c.place;
    ASSERT_EQ(OCINumberTrunc(err, &x, c.place, &r), OCI_SUCCESS);
    EXPECT_EQ(str(r), c.trunc) << "trunc " << c.value << " " << c.place;
  }
  // Floor goes toward minus infinity and Ceil toward plus infinity, so −0.5 floors to −1 while
  // truncating it gives 0.
  EXPECT_EQ(unary(OCINumberFloor, "-2.1"), "-3");
  EXPECT_EQ(unary(OCINumberFloor, "2.9"), "2");
  EXPECT_EQ(unary(OCINumberFloor, "-0.5"), "-1");
  EXPECT_EQ(unary(OCINumberCeil, "2.1"), "3");
  EXPECT_EQ(unary(OCINumberCeil, "-2.9"), "-2");
  EXPECT_EQ(unary(OCINumberCeil, "0.001"), "1");
  EXPECT_EQ(unary(OCINumberCeil, "-7"), "-7");

  OCINumber x = num("123.456");
  OCINumber r;
  // Prec rounds to a count of significant digits: 123.456 at 4 digits is 123.5, at 1 digit is 100,
  // and a count of 0 is refused.
  ASSERT_EQ(OCINumberPrec(err, &x, 4, &r), OCI_SUCCESS);
  EXPECT_EQ(str(r), "123.5");
  ASSERT_EQ(OCINumberPrec(err, &x, 1, &r), OCI_SUCCESS);
  EXPECT_EQ(str(r), "100");
  EXPECT_EQ(OCINumberPrec(err, &x, 0, &r), OCI_ERROR);
  EXPECT_EQ(lastCode(), kInvalidArgument);
  // Shift multiplies by a power of ten: 123.456 shifted by 3 is 123456, and by −5 is 0.00123456.
  // Shifted by 998 it would be about 1.2E+1000, past the range.
  ASSERT_EQ(OCINumberShift(err, &x, 3, &r), OCI_SUCCESS);
  EXPECT_EQ(str(r), "123456");
  ASSERT_EQ(OCINumberShift(err, &x, -5, &r), OCI_SUCCESS);
  EXPECT_EQ(str(r), "0.00123456");
  EXPECT_EQ(OCINumberShift(err, &x, 998, &r), OCI_ERROR);
  EXPECT_EQ(lastCode(), kNumericOverflow);
}

TEST_F(NumberTest, SignNegationAndAbsoluteValue) {
  EXPECT_EQ(unary(OCINumberNeg, "5.25"), "-5.25");
  EXPECT_EQ(unary(OCINumberNeg, "-5.25"), "5.25");
  // Negating zero prints "0", never a negative zero.
  EXPECT_EQ(unary(OCINumberNeg, "0"), "0");
  EXPECT_EQ(unary(OCINumberAbs, "-1E-999"), "1E-999");
  // sign is seeded with 9 and must come back exactly -1, 0 or 1. The smallest positive value,
  // 1E-999, still counts as 1.
  for (auto [text, expected] : {std::pair{"-3", -1}, {"0", 0}, {"1E-999", 1}}) {
    OCINumber x = num(text);
    sword sign = 9;
    ASSERT_EQ(OCINumberSign(err, &x, &sign), OCI_SUCCESS);
    EXPECT_EQ(sign, expected) << text;
  }
}

TEST_F(NumberTest, ForeignBytesNullPointersAndBadHandlesAreRefused) {
  OCINumber garbage;
  // Filled with one repeated byte, a pattern no call here produced. Add, Assign and Cmp must each
  // refuse it with OCI_ERROR rather than compute with it.
  std::memset(&garbage, 0xAB, sizeof garbage);
  OCINumber one = num("1");
  OCINumber r = num("7");
  EXPECT_EQ(OCINumberAdd(err, &garbage, &one, &r), OCI_ERROR);
  EXPECT_EQ(lastCode(), kInvalidArgument);
  EXPECT_EQ(OCINumberAssign(err, &garbage, &r), OCI_ERROR);
  sword cmp = 0;
  EXPECT_EQ(OCINumberCmp(err, &garbage, &one, &cmp), OCI_ERROR);
  // A valid head with an unnormalised coefficient (leading limb zero) is foreign too.
  OCINumber unnormalised = one;
  std::memset(unnormalised.OCINumberPart + 2, 0, 4);
  unnormalised.OCINumberPart[OCI_NUMBER_SIZE - 1] = 1;
  EXPECT_EQ(OCINumberAssign(err, &unnormalised, &r), OCI_ERROR);
  // r still reads 7, so neither the failed Add nor the failed Assign wrote to it.
  EXPECT_EQ(str(r), "7");

  // A null operand is an argument error recorded in err. A null error handle, or the environment
  // handle cast in its place, gives OCI_INVALID_HANDLE instead, and lastCode is not checked for
  // those.
  EXPECT_EQ(OCINumberAdd(err, &one, nullptr, &r), OCI_ERROR);
  EXPECT_EQ(lastCode(), kInvalidArgument);
  EXPECT_EQ(OCINumberAdd(nullptr, &one, &one, &r), OCI_INVALID_HANDLE);
  EXPECT_EQ(OCINumberAdd(reinterpret_cast<OCIError*>(env), &one, &one, &r), OCI_INVALID_HANDLE);
}

}  // namespace
