// The OCINumber entry points of the call interface. Each checks its error
// handle (OCI_INVALID_HANDLE for a null or wrong one), refuses null pointers
// and byte patterns that are not numbers, computes on the working form and
// stores the canonical result; a failure leaves the result untouched.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "error.h"
#include "number_big.h"
#include "number_codec.h"
#include "number_format.h"
#include "number_math.h"
#include "number_text.h"

using namespace ocivzt;
using namespace ocivzt::number;

namespace {

// Folds over every pointer and throws InvalidArgument when any is null.
template <class... P>
void requireAll(const P*... pointers) {
  if (((pointers == nullptr) || ...)) throw Failure(Err::InvalidArgument, "a null pointer was passed");
}

// The error handle is checked before anything else, since a null or foreign handle leaves nowhere
// to record an error. Otherwise body runs inside guarded with that handle, and the call answers
// OCI_SUCCESS when body returns without throwing.
template <class Body>
sword numberCall(OCIError* err, Body&& body) {
  OCIError* e = handleCast<OCIError>(err);
  if (e == nullptr) return OCI_INVALID_HANDLE;
  return guarded(e, [&]() -> sword {
    body();
    return OCI_SUCCESS;
  });
}

// One operand in, one number out.
template <class Op>
sword unary(OCIError* err, const OCINumber* number, OCINumber* result, Op op) {
  // The operand is decoded into working form before op runs and the result is encoded only after
  // op returns, so a throwing op leaves *result untouched and result may be the same object as
  // number.
  return numberCall(err, [&] {
    requireAll(number, result);
    Big x;
    decode(*number, x);
    Big r;
    op(x, r);
    encode(r, *result);
  });
}

template <class Op>
sword binary(OCIError* err, const OCINumber* n1, const OCINumber* n2, OCINumber* result, Op op) {
  // Both operands are decoded before anything is written, so result may alias either; the op
  // receives them in argument order.
  return numberCall(err, [&] {
    requireAll(n1, n2, result);
    Big a;
    Big b;
    decode(*n1, a);
    decode(*n2, b);
    Big r;
    op(a, b, r);
    encode(r, *result);
  });
}

// A null text reads as empty whatever length is passed, which is how a missing format model
// selects the plain syntax.
std::string_view textOf(const OCIText* p, ub4 length) {
  if (p == nullptr) return {};
  return std::string_view(reinterpret_cast<const char*>(p), length);
}

}  // namespace

extern "C" {

sword OCINumberFromInt(OCIError* err, const void* inum, uword inum_length, uword inum_s_flag, OCINumber* number) {
  return numberCall(err, [&] {
    requireAll(inum, number);
    if (inum_s_flag != OCI_NUMBER_SIGNED && inum_s_flag != OCI_NUMBER_UNSIGNED) {
      throw Failure(Err::InvalidArgument, "the sign flag must be OCI_NUMBER_SIGNED or OCI_NUMBER_UNSIGNED");
    }
    bool isSigned = inum_s_flag == OCI_NUMBER_SIGNED;
    std::uint64_t magnitude = 0;
    bool neg = false;
    // take splits a value into sign and magnitude; an unsigned value is never below zero. Negating
    // through uint64 covers the most negative value: INT64_MIN gives magnitude 2^63 without signed
    // overflow.
    auto take = [&](auto value) {
      if (value < 0) {
        neg = true;
        magnitude = 0u - static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
      } else {
        magnitude = static_cast<std::uint64_t>(value);
      }
    };
    switch (inum_length) {
      case 1: {
        // memcpy reads the caller's bytes without assuming alignment, and the signed case
        // reinterprets the same bits, so the byte 0xFF reads as -1 signed and 255 unsigned.
        std::uint8_t v;
        std::memcpy(&v, inum, 1);
        if (isSigned) take(static_cast<std::int8_t>(v));
        else take(v);
        break;
      }
      case 2: {
        std::uint16_t v;
        std::memcpy(&v, inum, 2);
        if (isSigned) take(static_cast<std::int16_t>(v));
        else take(v);
        break;
      }
      case 4: {
        std::uint32_t v;
        std::memcpy(&v, inum, 4);
        if (isSigned) take(static_cast<std::int32_t>(v));
        else take(v);
        break;
      }
      case 8: {
        std::uint64_t v;
        std::memcpy(&v, inum, 8);
        if (isSigned) take(static_cast<std::int64_t>(v));
        else take(v);
        break;
      }
      default: throw Failure(Err::InvalidArgument, "an integer is 1, 2, 4 or 8 bytes long");
    }
    Big x;
    setUInt(x, magnitude, neg);
    encode(x, *number);
  });
}

// Truncates toward zero to an integer of rsl_length bytes; a value outside
// that integer's range is a NumericOverflow.
sword OCINumberToInt(OCIError* err, const OCINumber* number, uword rsl_length, uword rsl_flag, void* rsl) {
  return numberCall(err, [&] {
    requireAll(number, rsl);
    if (rsl_flag != OCI_NUMBER_SIGNED && rsl_flag != OCI_NUMBER_UNSIGNED) {
      throw Failure(Err::InvalidArgument, "the sign flag must be OCI_NUMBER_SIGNED or OCI_NUMBER_UNSIGNED");
    }
    // Both arguments are checked before the number is decoded, so a bad length never touches rsl.
    if (rsl_length != 1 && rsl_length != 2 && rsl_length != 4 && rsl_length != 8) {
      throw Failure(Err::InvalidArgument, "an integer is 1, 2, 4 or 8 bytes long");
    }
    Big x;
    decode(*number, x);
    Big t;
    // Truncation comes before the range test: 127.9 becomes 127 and -1.5 becomes -1.
    roundPlace(x, 0, RoundMode::TowardZero, t);
    bool isSigned = rsl_flag == OCI_NUMBER_SIGNED;
    unsigned bits = 8 * rsl_length;
    std::uint64_t magnitude = 0;
    // A signed result allows one more on the negative side: for 1 byte the magnitude may be 128
    // when negative and 127 otherwise, giving -128 to 127. The unsigned limit is 2^bits - 1,
    // written out for 64 bits because shifting a 64-bit value by 64 is undefined.
    std::uint64_t limit = isSigned ? (std::uint64_t{1} << (bits - 1)) - (t.neg ? 0u : 1u)
                                   : (bits == 64 ? UINT64_MAX : (std::uint64_t{1} << bits) - 1);
    // An unsigned result refuses negatives, but a negative sign with zero magnitude is still
    // accepted as zero.
    bool fits = toUInt64(t, magnitude) && magnitude <= limit && (isSigned || !t.neg || magnitude == 0);
    if (!fits) {
      throw Failure(Err::NumericOverflow, "the value does not fit a " + std::to_string(rsl_length) + "-byte " +
                                              (isSigned ? "signed" : "unsigned") + " integer");
    }
    // The value's two's-complement pattern in 64 bits; the cases below keep its low bytes, so -1
    // stored in 2 bytes is 0xFFFF.
    std::uint64_t bitsValue = t.neg ? 0u - magnitude : magnitude;
    switch (rsl_length) {
      case 1: {
        auto v = static_cast<std::uint8_t>(bitsValue);
        std::memcpy(rsl, &v, 1);
        break;
      }
      case 2: {
        auto v = static_cast<std::uint16_t>(bitsValue);
        std::memcpy(rsl, &v, 2);
        break;
      }
      case 4: {
        auto v = static_cast<std::uint32_t>(bitsValue);
        std::memcpy(rsl, &v, 4);
        break;
      }
      default: std::memcpy(rsl, &bitsValue, 8); break;
    }
  });
}

sword OCINumberFromReal(OCIError* err, const void* rnum, uword rnum_length, OCINumber* number) {
  return numberCall(err, [&] {
    requireAll(rnum, number);
    Big x;
    bool finite = false;
    // The length picks the type: 4 bytes read as a float, 8 as a double, each through its shortest
    // round-trip decimal, so 0.1f becomes exactly 0.1.
    if (rnum_length == sizeof(float)) {
      float f;
      std::memcpy(&f, rnum, sizeof f);
      finite = fromFloatShortest(f, x);
    } else if (rnum_length == sizeof(double)) {
      double d;
      std::memcpy(&d, rnum, sizeof d);
      finite = fromDoubleShortest(d, x);
    } else {
      throw Failure(Err::InvalidArgument, "a binary floating value is 4 or 8 bytes long");
    }
    // NaN and the infinities have no decimal value.
    if (!finite) throw Failure(Err::NumericOverflow, "NaN or infinity is not a number");
    encode(x, *number);
  });
}

// The nearest float or double; a value beyond its range is a
// NumericOverflow, one too small for it becomes zero.
sword OCINumberToReal(OCIError* err, const OCINumber* number, uword rsl_length, void* rsl) {
  return numberCall(err, [&] {
    requireAll(number, rsl);
    Big x;
    decode(*number, x);
    if (rsl_length == sizeof(float)) {
      // An infinite nearest float means the magnitude is past the float range; a value too small
      // rounds to zero and is stored without error.
      float f = toFloatNearest(x);
      if (std::isinf(f)) throw Failure(Err::NumericOverflow, "the value is too large for a float");
      std::memcpy(rsl, &f, sizeof f);
    } else if (rsl_length == sizeof(double)) {
      double d = toDoubleNearest(x);
      if (std::isinf(d)) throw Failure(Err::NumericOverflow, "the value is too large for a double");
      std::memcpy(rsl, &d, sizeof d);
    } else {
      throw Failure(Err::InvalidArgument, "a binary floating value is 4 or 8 bytes long");
    }
  });
}

// An empty model reads the plain decimal syntax; otherwise the text must
// match the model.
sword OCINumberFromText(OCIError* err, const OCIText* str, ub4 str_length, const OCIText* fmt, ub4 fmt_length,
                        const OCIText* nls_params, ub4 nls_p_length, OCINumber* number) {
  return numberCall(err, [&] {
    requireAll(str, number);
    std::string_view text = textOf(str, str_length);
    std::string_view model = textOf(fmt, fmt_length);
    Big x;
    // NLS parameters are parsed only when there is a model; the plain syntax ignores them.
    if (model.empty()) {
      parsePlain(text, x);
    } else {
      NumericCharacters nls = parseNlsParameters(textOf(nls_params, nls_p_length));
      parseWithModel(text, model, nls, x);
    }
    encode(x, *number);
  });
}

// *buf_size holds the capacity of buf on entry and the length of the text on
// return; a zero byte follows the text when there is room for it. A text
// longer than the buffer is a ValueTooLarge, never cut.
sword OCINumberToText(OCIError* err, const OCINumber* number, const OCIText* fmt, ub4 fmt_length,
                      const OCIText* nls_params, ub4 nls_p_length, ub4* buf_size, OCIText* buf) {
  return numberCall(err, [&] {
    requireAll(number, buf_size, buf);
    Big x;
    decode(*number, x);
    std::string_view model = textOf(fmt, fmt_length);
    char* out = reinterpret_cast<char*>(buf);
    if (model.empty()) {
      char text[64];
      std::size_t n = formatCanonical(x, text);
      // The length is checked against the caller's capacity before any byte is copied, so a
      // failure leaves buf and *buf_size as they were.
      if (n > *buf_size) throw Failure(Err::ValueTooLarge, "the number's text is longer than the buffer");
      std::memcpy(out, text, n);
      // The terminator is written only when it fits: a 5-character text in a 5-byte buffer comes
      // back unterminated with *buf_size 5.
      if (n < *buf_size) out[n] = '\0';
      *buf_size = static_cast<ub4>(n);
      return;
    }
    NumericCharacters nls = parseNlsParameters(textOf(nls_params, nls_p_length));
    // A model's output is built as a string and checked against the capacity the same way.
    std::string text = formatWithModel(x, model, nls);
    if (text.size() > *buf_size) throw Failure(Err::ValueTooLarge, "the number's text is longer than the buffer");
    std::memcpy(out, text.data(), text.size());
    if (text.size() < *buf_size) out[text.size()] = '\0';
    *buf_size = static_cast<ub4>(text.size());
  });
}

sword OCINumberAssign(OCIError* err, const OCINumber* from, OCINumber* to) {
  return numberCall(err, [&] {
    requireAll(from, to);
    // After the validity check the bytes are copied as they are, with no decode or rounding;
    // memmove allows from and to to overlap.
    if (!isValid(*from)) throw Failure(Err::InvalidArgument, "the bytes are not a number");
    std::memmove(to, from, sizeof(OCINumber));
  });
}

sword OCINumberAdd(OCIError* err, const OCINumber* number1, const OCINumber* number2, OCINumber* result) {
  // Each arithmetic result is computed to kStoredLimbs, the precision the stored form holds.
  return binary(err, number1, number2, result,
                [](const Big& a, const Big& b, Big& r) { add(a, b, kStoredLimbs, r); });
}

sword OCINumberSub(OCIError* err, const OCINumber* number1, const OCINumber* number2, OCINumber* result) {
  return binary(err, number1, number2, result,
                [](const Big& a, const Big& b, Big& r) { sub(a, b, kStoredLimbs, r); });
}

sword OCINumberMul(OCIError* err, const OCINumber* number1, const OCINumber* number2, OCINumber* result) {
  return binary(err, number1, number2, result,
                [](const Big& a, const Big& b, Big& r) { mul(a, b, kStoredLimbs, r); });
}

sword OCINumberDiv(OCIError* err, const OCINumber* number1, const OCINumber* number2, OCINumber* result) {
  return binary(err, number1, number2, result, [](const Big& a, const Big& b, Big& r) {
    // A zero divisor throws before div runs, so result is left untouched.
    if (b.isZero()) throw Failure(Err::DivisionByZero, "division by zero");
    div(a, b, kStoredLimbs, r);
  });
}

// The remainder has the sign of number1: number1 - number2 * trunc(number1 / number2).
sword OCINumberMod(OCIError* err, const OCINumber* number1, const OCINumber* number2, OCINumber* result) {
  return binary(err, number1, number2, result, [](const Big& a, const Big& b, Big& r) {
    if (b.isZero()) throw Failure(Err::DivisionByZero, "division by zero");
    // Example: -7 mod 3 is -7 - 3 * trunc(-7 / 3) = -7 - 3 * -2 = -1.
    modOf(a, b, r);
  });
}

sword OCINumberNeg(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) {
    // Rounding to the stored precision first makes the result storable; zero keeps its sign, so
    // negation never yields a negative zero.
    roundTo(x, kStoredLimbs, r);
    if (!r.isZero()) r.neg = !r.neg;
  });
}

sword OCINumberAbs(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) {
    roundTo(x, kStoredLimbs, r);
    // The sign is cleared unconditionally, which also covers zero.
    r.neg = false;
  });
}

sword OCINumberCmp(OCIError* err, const OCINumber* number1, const OCINumber* number2, sword* result) {
  return numberCall(err, [&] {
    requireAll(number1, number2, result);
    // Both byte patterns are validated and then compared in stored form, with no decode.
    if (!isValid(*number1) || !isValid(*number2)) throw Failure(Err::InvalidArgument, "the bytes are not a number");
    *result = compareStored(*number1, *number2);
  });
}

sword OCINumberSign(OCIError* err, const OCINumber* number, sword* result) {
  return numberCall(err, [&] {
    requireAll(number, result);
    Big x;
    decode(*number, x);
    *result = x.isZero() ? 0 : (x.neg ? -1 : 1);
  });
}

sword OCINumberIsZero(OCIError* err, const OCINumber* number, boolean* result) {
  return numberCall(err, [&] {
    requireAll(number, result);
    Big x;
    decode(*number, x);
    *result = x.isZero() ? 1 : 0;
  });
}

// Rounds half away from zero to decplace digits after the point (a
// negative decplace rounds to tens, hundreds, ...).
sword OCINumberRound(OCIError* err, const OCINumber* number, sword decplace, OCINumber* result) {
  // With decplace 1, 2.45 rounds to 2.5 and -2.45 to -2.5; with decplace -1, 15 rounds to 20.
  return unary(err, number, result,
               [&](const Big& x, Big& r) { roundPlace(x, decplace, RoundMode::HalfAway, r); });
}

sword OCINumberTrunc(OCIError* err, const OCINumber* number, sword decplace, OCINumber* result) {
  // The same places as OCINumberRound, but the digits are dropped: decplace 1 takes 2.49 to 2.4
  // and -2.49 to -2.4.
  return unary(err, number, result,
               [&](const Big& x, Big& r) { roundPlace(x, decplace, RoundMode::TowardZero, r); });
}

sword OCINumberFloor(OCIError* err, const OCINumber* number, OCINumber* result) {
  // Floor goes toward minus infinity and Ceil toward plus: -1.5 gives -2 and -1 respectively.
  return unary(err, number, result, [](const Big& x, Big& r) { roundPlace(x, 0, RoundMode::Floor, r); });
}

sword OCINumberCeil(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) { roundPlace(x, 0, RoundMode::Ceil, r); });
}

// number * 10^nDig.
sword OCINumberShift(OCIError* err, const OCINumber* number, sword nDig, OCINumber* result) {
  return unary(err, number, result, [&](const Big& x, Big& r) {
    roundTo(x, kStoredLimbs, r);
    // Zero stays zero whatever the shift, and its exponent is left alone.
    if (r.isZero()) return;
    // The sum is formed in long before the range test, so the test sees it before it is narrowed
    // back to int.
    long e = static_cast<long>(r.exp) + nDig;
    // Past the largest exponent the shift fails; below the smallest the value underflows to zero
    // without error.
    if (e > kMaxExponent) throw Failure(Err::NumericOverflow, "the value is too large for a number");
    if (e < kMinExponent) {
      r.setZero();
      return;
    }
    r.exp = static_cast<int>(e);
  });
}

// exp is a plain integer here, unlike OCINumberPower, whose exponent is itself a number.
sword OCINumberIntPower(OCIError* err, const OCINumber* base, sword exp, OCINumber* result) {
  return unary(err, base, result, [&](const Big& x, Big& r) { intPowerOf(x, exp, r); });
}

// Rounds half away from zero to nDigs significant digits (1 or more).
sword OCINumberPrec(OCIError* err, const OCINumber* number, sword nDigs, OCINumber* result) {
  return unary(err, number, result, [&](const Big& x, Big& r) {
    if (nDigs < 1) throw Failure(Err::InvalidArgument, "the number of significant digits must be at least 1");
    // Asking for as many digits as the stored precision or more only rounds to storage; fewer
    // round to nDigs, so 12345 with nDigs 2 is 12000.
    if (nDigs >= kPrecision) roundTo(x, kStoredLimbs, r);
    else roundDigits(x, nDigs, r);
  });
}

sword OCINumberSqrt(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) { sqrtOf(x, r); });
}

sword OCINumberPower(OCIError* err, const OCINumber* base, const OCINumber* number, OCINumber* result) {
  return binary(err, base, number, result, [](const Big& b, const Big& e, Big& r) { powerOf(b, e, r); });
}

sword OCINumberExp(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) { expOf(x, r); });
}

sword OCINumberLn(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) { lnOf(x, r); });
}

// The logarithm of number in the given base.
sword OCINumberLog(OCIError* err, const OCINumber* base, const OCINumber* number, OCINumber* result) {
  // The base is the first operand and the number the second: log of 1000 in base 10 is 3.
  return binary(err, base, number, result, [](const Big& b, const Big& x, Big& r) { logOf(b, x, r); });
}

sword OCINumberSin(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) { sinOf(x, r); });
}

sword OCINumberCos(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) { cosOf(x, r); });
}

sword OCINumberTan(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) { tanOf(x, r); });
}

sword OCINumberArcSin(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) { asinOf(x, r); });
}

sword OCINumberArcCos(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) { acosOf(x, r); });
}

sword OCINumberArcTan(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) { atanOf(x, r); });
}

// The angle of the point (number2, number1): the arc tangent of
// number1 / number2 in the right quadrant.
sword OCINumberArcTan2(OCIError* err, const OCINumber* number1, const OCINumber* number2, OCINumber* result) {
  return binary(err, number1, number2, result, [](const Big& y, const Big& x, Big& r) { atan2Of(y, x, r); });
}

sword OCINumberHypSin(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) { sinhOf(x, r); });
}

sword OCINumberHypCos(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) { coshOf(x, r); });
}

sword OCINumberHypTan(OCIError* err, const OCINumber* number, OCINumber* result) {
  return unary(err, number, result, [](const Big& x, Big& r) { tanhOf(x, r); });
}

}  // extern "C"
