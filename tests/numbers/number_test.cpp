// vudo::Number: exact decimal values over the call library's numbers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>

#include "failure.h"
#include "occivzt.h"

namespace {

using vudo::Number;

using vzt_test::failure;

Number fromText(const std::string& text, const std::string& fmt = "") {
  Number n;
  n.fromText(nullptr, text, fmt);
  return n;
}

// Equality is tested by combining <= and >=, so the check depends only on the ordering operators.
bool same(const Number& a, const Number& b) { return a <= b && a >= b; }

TEST(Number, DecimalValuesAreExactWhereDoublesAreNot) {
  Number sum = fromText("0.1");
  sum += fromText("0.2");
  EXPECT_TRUE(same(sum, fromText("0.3")));
  EXPECT_EQ(sum.toText(nullptr, ""), "0.3");

  Number a = fromText("12345678901234567890.1");
  Number b = fromText("12345678901234567890.2");
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b > a);
  EXPECT_FALSE(a >= b);
  EXPECT_FALSE(b <= a);
  // Equal as doubles, different as numbers.
  EXPECT_EQ(static_cast<double>(a), static_cast<double>(b));

  Number product = fromText("1234567890123456789");
  product *= fromText("9876543210987654321");
  // The exact 38-digit product survives, and dividing it by one of its factors gives the other
  // factor back exactly.
  EXPECT_EQ(product.toText(nullptr, ""), "12193263113702179522374638011112635269");
  Number quotient = product;
  quotient /= fromText("9876543210987654321");
  EXPECT_EQ(quotient.toText(nullptr, ""), "1234567890123456789");
  Number third = Number(1);
  third /= Number(3);
  // One third is printed with 40 digits.
  EXPECT_EQ(third.toText(nullptr, ""), "0.3333333333333333333333333333333333333333");
  Number rest = Number(-10);
  rest %= Number(3);
  // The remainder takes the sign of the dividend, so -10 mod 3 gives -1.
  EXPECT_EQ(static_cast<int>(rest), -1);
}

TEST(Number, NullValues) {
  Number n;
  EXPECT_TRUE(n.isNull());
  EXPECT_EQ(failure([&] { (void)static_cast<int>(n); }), "-120 Number is NULL");
  // A null operand raises an error whichever side of the operator it is on.
  EXPECT_EQ(failure([&] { (void)(n < Number(1)); }), "-120 Number is NULL");
  EXPECT_EQ(failure([&] { (void)(Number(1) >= n); }), "-120 Number is NULL");
  EXPECT_EQ(failure([&] { (void)n.toText(nullptr, ""); }), "-120 Number is NULL");
  EXPECT_EQ(failure([&] { (void)n.squareroot(); }), "-120 Number is NULL");
  EXPECT_EQ(failure([&] { (void)Number(2).power(n); }), "-120 Number is NULL");
  EXPECT_EQ(failure([&] { (void)n.sign(); }), "-120 Number is NULL");
  EXPECT_TRUE(Number(n).isNull());

  Number x(7);
  EXPECT_EQ(failure([&] { x += n; }), "-120 Number is NULL");
  // A failed += leaves x unchanged at 7.
  EXPECT_EQ(static_cast<int>(x), 7);
  x = n;
  EXPECT_TRUE(x.isNull());
  x.fromText(nullptr, "12", "");
  EXPECT_FALSE(x.isNull());
  x.setNull();
  EXPECT_TRUE(x.isNull());
}

TEST(Number, IntegerConversionsUseTheTargetsWidthAndRefuseWhatDoesNotFit) {
  // Conversion to an integer truncates toward zero: -3.7 gives -3, and 65535.9 gives 65535.
  EXPECT_EQ(static_cast<int>(Number(-3.7)), -3);
  EXPECT_EQ(static_cast<long>(Number(LONG_MAX)), LONG_MAX);
  EXPECT_EQ(static_cast<long>(Number(LONG_MIN)), LONG_MIN);
  EXPECT_EQ(static_cast<unsigned long>(Number(ULONG_MAX)), ULONG_MAX);
  EXPECT_EQ(Number(ULONG_MAX).toText(nullptr, ""), "18446744073709551615");
  EXPECT_EQ(static_cast<unsigned char>(Number(static_cast<unsigned char>(255))), 255);
  EXPECT_EQ(static_cast<signed char>(Number(static_cast<signed char>(-128))), -128);
  EXPECT_EQ(static_cast<char>(Number('A')), 'A');
  EXPECT_EQ(static_cast<short>(Number(static_cast<short>(-32768))), -32768);
  EXPECT_EQ(static_cast<unsigned short>(Number(65535.9)), 65535);

  // A value outside the target type's range fails: 255 fits an unsigned char but 256 does not, and
  // -128 fits a signed char but 128 does not.
  const std::string outOfRange = "-120 Failed to call OCINumberToInt";
  EXPECT_EQ(failure([] { (void)static_cast<unsigned int>(Number(-1)); }), outOfRange);
  EXPECT_EQ(failure([] { (void)static_cast<unsigned char>(Number(256)); }), outOfRange);
  EXPECT_EQ(failure([] { (void)static_cast<signed char>(Number(128)); }), outOfRange);
  EXPECT_EQ(failure([] { (void)static_cast<int>(Number(3000000000.0)); }), outOfRange);
  EXPECT_EQ(failure([] { (void)static_cast<long>(fromText("1E+30")); }), outOfRange);
}

TEST(Number, FloatingConversions) {
  EXPECT_EQ(Number(0.1).toText(nullptr, ""), "0.1");
  EXPECT_EQ(Number(0.1f).toText(nullptr, ""), "0.1");
  // The double 0.1 converts to the number and back to exactly the same double.
  EXPECT_EQ(static_cast<double>(Number(0.1)), 0.1);
  EXPECT_EQ(static_cast<float>(fromText("0.1")), 0.1f);
  EXPECT_EQ(static_cast<long double>(Number(2.5L)), 2.5L);
  // NaN and infinity have no decimal form, so building a Number from them fails.
  EXPECT_EQ(failure([] { Number n(std::nan("")); }), "-120 Failed to call OCINumberFromReal");
  EXPECT_EQ(failure([] { Number n(std::numeric_limits<double>::infinity()); }),
            "-120 Failed to call OCINumberFromReal");
  // 1E+39 is larger than the largest float, so converting it to float fails.
  EXPECT_EQ(failure([] { (void)static_cast<float>(fromText("1E+39")); }), "-120 Failed to call OCINumberToReal");
}

TEST(Number, IncrementsAndDecrements) {
  Number x(5);
  ++x;
  EXPECT_EQ(static_cast<int>(x), 6);
  --x;
  EXPECT_EQ(static_cast<int>(x), 5);
  // The postfix form returns the value from before the step.
  EXPECT_EQ(static_cast<int>(x++), 5);
  EXPECT_EQ(static_cast<int>(x.operator++(2)), 7);
  EXPECT_EQ(static_cast<int>(x.operator--(2)), 3);
  EXPECT_EQ(static_cast<int>(x), 5);
  EXPECT_EQ(static_cast<int>(-x), -5);
  EXPECT_EQ(static_cast<int>((-x).abs()), 5);
}

TEST(Number, RoundingAndFunctionsComputeRealResults) {
  EXPECT_EQ(static_cast<int>(Number(16).squareroot()), 4);
  EXPECT_EQ(static_cast<int>(Number(2).power(Number(3))), 8);
  EXPECT_EQ(static_cast<int>(Number(8).log(Number(2))), 3);
  EXPECT_EQ(Number(2.5).round(0).toText(nullptr, ""), "3");
  // trunc goes toward zero (-2.5 gives -2), floor goes down to -3, and ceil goes up to -2.
  EXPECT_EQ(Number(-2.5).trunc(0).toText(nullptr, ""), "-2");
  EXPECT_EQ(Number(-2.5).floor().toText(nullptr, ""), "-3");
  EXPECT_EQ(Number(-2.5).ceil().toText(nullptr, ""), "-2");
  // prec keeps 2 significant digits, so 123.456 becomes 120; shift(2) multiplies by 10 squared, so
  // 1.5 becomes 150; intPower(-2) of 2 gives 0.25.
  EXPECT_EQ(Number(123.456).prec(2).toText(nullptr, ""), "120");
  EXPECT_EQ(Number(1.5).shift(2).toText(nullptr, ""), "150");
  EXPECT_EQ(Number(2).intPower(-2).toText(nullptr, ""), "0.25");
  EXPECT_EQ(Number(-7).sign(), -1);
  EXPECT_EQ(Number(0).sign(), 0);
  EXPECT_EQ(Number(1).exp().toText(nullptr, ""), "2.718281828459045235360287471352662497757");
  EXPECT_EQ(Number(1).ln().toText(nullptr, ""), "0");
  EXPECT_EQ(Number(1).arcTan().toText(nullptr, ""), "0.7853981633974483096156608458198757210493");
  EXPECT_EQ(Number(1).arcTan2(Number(0)).toText(nullptr, ""), "1.570796326794896619231321691639751442099");
  EXPECT_EQ(Number(0).sin().toText(nullptr, ""), "0");
  EXPECT_EQ(Number(0).cos().toText(nullptr, ""), "1");
  EXPECT_EQ(Number(0).tan().toText(nullptr, ""), "0");
  EXPECT_EQ(Number(1).arcSin().toText(nullptr, ""), "1.570796326794896619231321691639751442099");
  EXPECT_EQ(Number(1).arcCos().toText(nullptr, ""), "0");
  EXPECT_EQ(Number(0).hypSin().toText(nullptr, ""), "0");
  EXPECT_EQ(Number(0).hypCos().toText(nullptr, ""), "1");
  EXPECT_EQ(Number(0).hypTan().toText(nullptr, ""), "0");
}

// Each failure names the library call that failed; the operand, such as x or big, keeps its value.
TEST(Number, FailedCallsAreReportedAndLeaveTheValue) {
  EXPECT_EQ(failure([] { (void)Number(-1).squareroot(); }), "-120 Failed to call OCINumberSqrt");
  EXPECT_EQ(failure([] { (void)Number(0).ln(); }), "-120 Failed to call OCINumberLn");
  EXPECT_EQ(failure([] { (void)Number(2).arcSin(); }), "-120 Failed to call OCINumberArcSin");
  EXPECT_EQ(failure([] { (void)Number(5).log(Number(1)); }), "-120 Failed to call OCINumberLog");
  EXPECT_EQ(failure([] { (void)Number(10).intPower(1000); }), "-120 Failed to call OCINumberIntPower");
  Number x(7);
  EXPECT_EQ(failure([&] { x /= Number(0); }), "-120 Failed to call OCINumberDiv");
  EXPECT_EQ(failure([&] { x %= Number(0); }), "-120 Failed to call OCINumberMod");
  EXPECT_EQ(static_cast<int>(x), 7);
  Number big = fromText("9E+999");
  EXPECT_EQ(failure([&] { big *= Number(10); }), "-120 Failed to call OCINumberMul");
  EXPECT_EQ(big.toText(nullptr, ""), "9E+999");
}

TEST(Number, BytesRoundTripTheValue) {
  Number x = fromText("-12345.678901234567890123456789");
  vudo::Bytes b = x.toBytes();
  // The byte form is 22 bytes, the full size of the call library's number.
  EXPECT_EQ(b.length(), 22u);
  Number y;
  y.fromBytes(b);
  EXPECT_FALSE(y.isNull());
  EXPECT_TRUE(same(x, y));

  EXPECT_TRUE(Number().toBytes().isNull());
  y.fromBytes(vudo::Bytes());
  EXPECT_TRUE(y.isNull());

  unsigned char three[3] = {1, 2, 3};
  Number z(5);
  // Bytes of the wrong length are rejected with a message of this class, while 22 bytes that do
  // not form a valid number fail in the assignment call; z remains 5 in both cases.
  EXPECT_EQ(failure([&] { z.fromBytes(vudo::Bytes(three, 3)); }), "-120 Bytes is not a Number");
  unsigned char foreign[22];
  for (unsigned char& c : foreign) c = 0xAB;
  EXPECT_EQ(failure([&] { z.fromBytes(vudo::Bytes(foreign, 22)); }), "-120 Failed to call OCINumberAssign");
  EXPECT_EQ(static_cast<int>(z), 5);
}

TEST(Number, TextWithFormatModels) {
  // The leading space is the place kept for the sign; PR prints a negative value inside angle
  // brackets.
  EXPECT_EQ(Number(1234.5).toText(nullptr, "9G999D99"), " 1,234.50");
  EXPECT_EQ(Number(-5).toText(nullptr, "99PR"), " <5>");
  // The NLS parameter swaps the decimal and group characters.
  EXPECT_EQ(Number(1234.5).toText(nullptr, "9G999D99", "NLS_NUMERIC_CHARACTERS=',.'"), " 1.234,50");
  // A model that contains a group separator lets text with commas be parsed.
  EXPECT_EQ(fromText("1,234.5", "9,999.9").toText(nullptr, ""), "1234.5");
  Number kept(1);
  EXPECT_EQ(failure([&] { kept.fromText(nullptr, "12x", ""); }), "-120 Failed to call OCINumberFromText");
  EXPECT_EQ(static_cast<int>(kept), 1);
  // A text longer than the 128-byte buffer is an error, not cut.
  EXPECT_EQ(failure([] { (void)Number(1).toText(nullptr, std::string(130, '9')); }),
            "-120 Failed to call OCINumberToText");
  // A model containing an element it does not accept fails rather than printing.
  EXPECT_EQ(failure([] { (void)Number(1).toText(nullptr, "9Q"); }), "-120 Failed to call OCINumberToText");
}

}  // namespace

namespace {

// The lines an action writes to the trace at level 14.
template <class F>
std::string traceOf(F&& f) {
  // The old file is removed so that the read below returns only this action's lines.
  std::string path = ::testing::TempDir() + "number_trace.log";
  std::remove(path.c_str());
  EXPECT_EQ(vzt_set_trace_file(path.c_str()), 0);
  vzt_set_trace_level(14);
  f();
  vzt_set_trace_level(100);
  // The trace file is unset before it is read.
  vzt_set_trace_file(nullptr);
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(NumberTrace, AFailedCallIsNamedAndNoLeavingLineFollows) {
  Number x(-4);
  // failure catches the exception, so traceOf still reaches the lines that restore the trace
  // settings.
  std::string trace = traceOf([&] { (void)failure([&] { (void)x.squareroot(); }); });
  EXPECT_NE(trace.find("[vudo::Number::squareroot]"), std::string::npos) << trace;
  EXPECT_NE(trace.find("entering...\n"), std::string::npos);
  EXPECT_NE(trace.find("OCINumberSqrt() error\n"), std::string::npos);
  // The Number(-4) destructor is outside the traced action, so nothing
  // leaves after the error.
  EXPECT_EQ(trace.find("leaving...", trace.find("OCINumberSqrt() error")), std::string::npos) << trace;
}

}  // namespace
