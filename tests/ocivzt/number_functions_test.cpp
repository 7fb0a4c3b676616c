// The call library's mathematical functions: correctly rounded results at
// 40 digits (the expected values are the exact ones rounded half away from
// zero), exact results where the value is exact, and the domain errors.
#include "number_fixture.h"

namespace {

using Unary = sword (*)(OCIError*, const OCINumber*, OCINumber*);
using Binary = sword (*)(OCIError*, const OCINumber*, const OCINumber*, OCINumber*);

// Each case goes through the fixture's unary helper, which gives the canonical text or "error N",
// so a wrong digit anywhere in the 40 shows in the failure.
TEST_F(NumberTest, FunctionsAreCorrectlyRounded) {
  struct Case {
    Unary f;
    const char* name;
    const char* arg;
    const char* expected;
  };
  // The cases include edges of range and precision, such as sqrt(1E-999): 1E-999 is 10 × 1E-1000,
  // so the root is sqrt(10) × 1E-500 = 3.162…E-500. exp(-2400) falls below the smallest number and
  // gives 0 rather than an error, and tanh(-5000) rounds to exactly -1 at 40 digits.
  const Case cases[] = {
      {OCINumberSqrt, "sqrt", "2", "1.41421356237309504880168872420969807857"},
      {OCINumberSqrt, "sqrt", "16", "4"},
      {OCINumberSqrt, "sqrt", "1E-999", "3.16227766016837933199889354443271853372E-500"},
      {OCINumberExp, "exp", "1", "2.718281828459045235360287471352662497757"},
      {OCINumberExp, "exp", "-1", "0.3678794411714423215955237701614608674458"},
      {OCINumberExp, "exp", "0.0000000001", "1.000000000100000000005000000000166666667"},
      {OCINumberExp, "exp", "2302", "5.570540566930308508854215062204623669252E+999"},
      {OCINumberExp, "exp", "-2400", "0"},
      {OCINumberLn, "ln", "2", "0.6931471805599453094172321214581765680755"},
      {OCINumberLn, "ln", "1", "0"},
      // near 1 the logarithm keeps its relative precision
      {OCINumberLn, "ln", "1.0000000000000000001", "9.999999999999999999500000000000000000033E-20"},
      {OCINumberLn, "ln", "1E-999", "-2300.282507901051638333973463229679843394"},
      {OCINumberSin, "sin", "1", "0.8414709848078965066525023216302989996226"},
      // large arguments are reduced with enough digits of pi
      {OCINumberSin, "sin", "1E+100", "-0.3723761236612766882620866955531642957197"},
      {OCINumberCos, "cos", "1E+300", "-0.1682144443742450728518756644355558445331"},
      // pi to 40 digits: its sine is the tiny difference, to 40 digits
      {OCINumberSin, "sin", "3.141592653589793238462643383279502884197", "1.69399375105820974944592307816406286209E-40"},
      {OCINumberTan, "tan", "1.5707963267948966192313216916397514421", "-706563823384575587257610570820333330746.5"},
      {OCINumberArcSin, "asin", "0.5", "0.5235987755982988730771072305465838140329"},
      {OCINumberArcSin, "asin", "1", "1.570796326794896619231321691639751442099"},
      {OCINumberArcCos, "acos", "-1", "3.141592653589793238462643383279502884197"},
      {OCINumberArcCos, "acos", "0.9999999999", "1.414213562384880161821729681325998331743E-05"},
      {OCINumberArcTan, "atan", "1", "0.7853981633974483096156608458198757210493"},
      {OCINumberArcTan, "atan", "-1E+50", "-1.570796326794896619231321691639751442099"},
      {OCINumberHypSin, "sinh", "0.000001", "0.000001000000000000166666666666675"},
      {OCINumberHypSin, "sinh", "-3", "-10.01787492740990189897459361946582806018"},
      {OCINumberHypCos, "cosh", "2", "3.762195691083631459562213477773746108294"},
      {OCINumberHypTan, "tanh", "0.5", "0.4621171572600097585023184836436725487303"},
      {OCINumberHypTan, "tanh", "-5000", "-1"},
  };
  // The results are compared as text, so a trailing zero or a different exponent form fails just
  // as a wrong digit does.
  for (const Case& c : cases) EXPECT_EQ(unary(c.f, c.arg), c.expected) << c.name << "(" << c.arg << ")";
}

// The binary helper passes the arguments in the order written. For log the first is the base:
// log(10, 1000) = 3 and log(2, 0.125) = -3. For atan2 the first is the y coordinate: (1, -1) gives
// 3π/4.
TEST_F(NumberTest, PowersAndLogarithms) {
  struct Case {
    Binary f;
    const char* name;
    const char* a;
    const char* b;
    const char* expected;
  };
  // power(-2, 3) = -8 shows that a negative base with an integer exponent is allowed, power(2.25,
  // 1.5) = 3.375 must come out exact, and power(0, 0) is taken as 1.
  const Case cases[] = {
      {OCINumberPower, "power", "2", "0.5", "1.41421356237309504880168872420969807857"},
      {OCINumberPower, "power", "2.25", "1.5", "3.375"},
      {OCINumberPower, "power", "-2", "3", "-8"},
      {OCINumberPower, "power", "10", "-3", "0.001"},
      {OCINumberPower, "power", "1.0001", "10000", "2.718145926825224864037664674913146536114"},
      {OCINumberPower, "power", "0", "0", "1"},
      {OCINumberLog, "log", "10", "1000", "3"},
      {OCINumberLog, "log", "2", "0.125", "-3"},
      {OCINumberLog, "log", "3", "10", "2.095903274289384604296567522021401250608"},
      {OCINumberArcTan2, "atan2", "1", "-1", "2.356194490192344928846982537459627163148"},
      {OCINumberArcTan2, "atan2", "-1", "-1", "-2.356194490192344928846982537459627163148"},
      {OCINumberArcTan2, "atan2", "0", "-1", "3.141592653589793238462643383279502884197"},
      {OCINumberArcTan2, "atan2", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(binary(c.f, c.a, c.b), c.expected) << c.name << "(" << c.a << ", " << c.b << ")";
  }

  struct IntCase {
    const char* base;
    int exponent;
    const char* expected;
  };
  // The exponent here is a plain int. 7^30 keeps all 26 digits exact, and 1.1^-1 = 0.90909… is cut
  // at 40 digits with a last digit rounded up to 1.
  const IntCase ints[] = {
      // 5^58 / 10^58 has 41 digits ending in 5: the exact half-way point
      {"2", -58, "3.469446951953614188823848962783813476563E-18"},
      {"7", 30, "22539340290692258087863249"},
      {"-3", 3, "-27"},
      {"1.1", -1, "0.9090909090909090909090909090909090909091"},
      {"0", 5, "0"},
      {"123", 0, "1"},
  };
  for (const IntCase& c : ints) {
    OCINumber x = num(c.base);
    OCINumber r;
    // ASSERT stops the test on a failed call, since r would hold no defined result to print.
    ASSERT_EQ(OCINumberIntPower(err, &x, c.exponent, &r), OCI_SUCCESS) << lastError();
    EXPECT_EQ(str(r), c.expected) << c.base << "^" << c.exponent;
  }
}

// Each bad input must make the call return OCI_ERROR and leave its code on the error handle. The
// helpers turn this into "error N", so a computed value in its place fails the comparison.
TEST_F(NumberTest, FunctionErrorsAreReportedNotComputed) {
  const std::string domain = "error " + std::to_string(kOutOfDomain);
  EXPECT_EQ(unary(OCINumberSqrt, "-1"), domain);
  EXPECT_EQ(unary(OCINumberLn, "0"), domain);
  EXPECT_EQ(unary(OCINumberLn, "-5"), domain);
  EXPECT_EQ(unary(OCINumberArcSin, "1.5"), domain);
  EXPECT_EQ(unary(OCINumberArcCos, "-1.0000000001"), domain);
  // A base of 1 has ln 1 = 0 as divisor and a zero argument has no logarithm, so both are domain
  // errors.
  EXPECT_EQ(binary(OCINumberLog, "1", "5"), domain);
  EXPECT_EQ(binary(OCINumberLog, "10", "0"), domain);
  // A negative base with a non-integer exponent has no real result. A zero base with a negative
  // exponent is instead reported as division by zero.
  EXPECT_EQ(binary(OCINumberPower, "-8", "0.5"), domain);
  EXPECT_EQ(binary(OCINumberPower, "0", "-1"), "error " + std::to_string(kDivisionByZero));
  const std::string overflow = "error " + std::to_string(kNumericOverflow);
  // exp(2302) still fits, at 5.57E+999, while exp(2310) is past the largest number and reports
  // overflow.
  EXPECT_EQ(unary(OCINumberExp, "2310"), overflow);
  EXPECT_EQ(unary(OCINumberHypCos, "2400"), overflow);
  // 1E+50 is an even integer, so (-2)^(1E+50) is a huge positive value and reports overflow, not a
  // domain error.
  EXPECT_EQ(binary(OCINumberPower, "-2", "1E+50"), overflow);
  OCINumber zero = num("0");
  OCINumber r;
  // OCINumberIntPower takes its exponent as an int, so it is called directly: 0^-1 reports
  // division by zero and 10^1000 reports overflow.
  EXPECT_EQ(OCINumberIntPower(err, &zero, -1, &r), OCI_ERROR);
  EXPECT_EQ(lastCode(), kDivisionByZero);
  OCINumber ten = num("10");
  EXPECT_EQ(OCINumberIntPower(err, &ten, 1000, &r), OCI_ERROR);
  EXPECT_EQ(lastCode(), kNumericOverflow);
}

}  // namespace
