// Cost of vudo::Number: making one (an environment and an error handle each),
// compound arithmetic on 38-digit operands, and text conversion; the call
// library's own operations without the C++ layer; and, as the reference in
// the same run, the same arithmetic in libstdc++'s std::decimal::decimal128
// (34 digits, the decimal floating-point of the C++ decimal TR).
#include <benchmark/benchmark.h>

#include <decimal/decimal>
#include <string>

#include "occivzt.h"

namespace {

using vudo::Number;
using std::decimal::decimal128;

const std::string k38a = "12345678901234567890.123456789012345678";
const std::string k38b = "98765432109876543.21098765432109876543";
// Close to 1 with 38 digits, so repeated products and quotients stay in range.
const std::string k38near1 = "1.0000000000000000001234567890123456789";

// Number has no text constructor, so this builds a default Number and then fills it with fromText,
// with no environment and an empty format.
Number make(const std::string& text) {
  Number n;
  n.fromText(nullptr, text, "");
  return n;
}

void NumberFromIntAndDestroy(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    // A different int on each iteration. The Number is built and destroyed inside the timed body.
    Number n(++i);
    benchmark::DoNotOptimize(&n);
  }
}
BENCHMARK(NumberFromIntAndDestroy);

void NumberAddAssign(benchmark::State& state) {
  Number x = make(k38a);
  Number b = make(k38b);
  for (auto _ : state) {
    // Each iteration adds b to the running x, so the operands differ from one iteration to the
    // next.
    x += b;
    benchmark::DoNotOptimize(&x);
  }
}
BENCHMARK(NumberAddAssign);

void NumberMulAssign(benchmark::State& state) {
  Number x = make(k38a);
  Number b = make(k38near1);
  for (auto _ : state) {
    // b is k38near1, so repeated products grow x only slightly.
    x *= b;
    benchmark::DoNotOptimize(&x);
  }
}
BENCHMARK(NumberMulAssign);

void NumberDivAssign(benchmark::State& state) {
  Number x = make(k38a);
  Number b = make(k38near1);
  for (auto _ : state) {
    x /= b;
    benchmark::DoNotOptimize(&x);
  }
}
BENCHMARK(NumberDivAssign);

void NumberToText(benchmark::State& state) {
  Number x = make(k38a);
  for (auto _ : state) {
    // toText returns a new std::string each call; that allocation is timed too.
    std::string s = x.toText(nullptr, "");
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(NumberToText);

void NumberFromText(benchmark::State& state) {
  Number x(0);
  for (auto _ : state) {
    x.fromText(nullptr, k38a, "");
    benchmark::DoNotOptimize(&x);
  }
}
BENCHMARK(NumberFromText);

// ---- the call library alone: one error handle, numbers on the stack

struct Engine {
  // One environment and one error handle per benchmark, created before the timed loop.
  Engine() {
    OCIEnvCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void**>(&err), OCI_HTYPE_ERROR, 0, nullptr);
  }
  ~Engine() {
    OCIHandleFree(err, OCI_HTYPE_ERROR);
    OCIHandleFree(env, OCI_HTYPE_ENV);
  }
  // No format and no locale parameters (null pointers with length 0), the same as the empty format
  // in make.
  OCINumber number(const std::string& text) {
    OCINumber n;
    OCINumberFromText(err, reinterpret_cast<const OCIText*>(text.data()), static_cast<ub4>(text.size()), nullptr, 0,
                      nullptr, 0, &n);
    return n;
  }
  OCIEnv* env = nullptr;
  OCIError* err = nullptr;
};

using EngineBinary = sword (*)(OCIError*, const OCINumber*, const OCINumber*, OCINumber*);

// The result is written back into x, the first operand, which mirrors the compound assignments of
// the Number benchmarks.
void EngineOp(benchmark::State& state, EngineBinary op, const std::string& operand) {
  Engine e;
  OCINumber x = e.number(k38a);
  OCINumber b = e.number(operand);
  for (auto _ : state) {
    op(e.err, &x, &b, &x);
    benchmark::DoNotOptimize(&x);
  }
}
// Registers EngineOp once for each library operation. The second argument is the name suffix and
// the last is the second operand.
BENCHMARK_CAPTURE(EngineOp, OCINumberAdd, OCINumberAdd, k38b);
BENCHMARK_CAPTURE(EngineOp, OCINumberMul, OCINumberMul, k38near1);
BENCHMARK_CAPTURE(EngineOp, OCINumberDiv, OCINumberDiv, k38near1);

void EngineToText(benchmark::State& state) {
  Engine e;
  OCINumber x = e.number(k38a);
  char buf[64];
  for (auto _ : state) {
    // Set again before every call, because the call may overwrite it with the length of the text.
    ub4 size = sizeof buf;
    OCINumberToText(e.err, &x, nullptr, 0, nullptr, 0, &size, reinterpret_cast<OCIText*>(buf));
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(EngineToText);

void EngineFromText(benchmark::State& state) {
  Engine e;
  OCINumber x;
  for (auto _ : state) {
    OCINumberFromText(e.err, reinterpret_cast<const OCIText*>(k38a.data()), static_cast<ub4>(k38a.size()), nullptr, 0,
                      nullptr, 0, &x);
    benchmark::DoNotOptimize(&x);
  }
}
BENCHMARK(EngineFromText);

// ---- the reference: decimal128 with 34-digit operands

// 1234567890123456789.012345678901234 and friends, built from integers (the
// type has no text conversion).
decimal128 d34(long long high, long long low, int lowDigits, int scale) {
  // Computes (high * 10^lowDigits + low) / 10^scale. For x: 1234567890123456789 * 10^15 +
  // 12345678901234, divided by 10^15, gives 1234567890123456789.012345678901234; low has 14
  // digits, so a leading zero fills the 15 places.
  decimal128 v = decimal128(high);
  for (int i = 0; i < lowDigits; ++i) v *= decimal128(10);
  v += decimal128(low);
  // Multiplying and dividing by ten in a decimal type only moves the exponent, so these steps keep
  // every digit.
  for (int i = 0; i < scale; ++i) v /= decimal128(10);
  return v;
}

void Decimal128AddAssign(benchmark::State& state) {
  // 19 + 15 = 34 digits, the full precision of decimal128.
  decimal128 x = d34(1234567890123456789LL, 12345678901234LL, 15, 15);
  // 987654321098765432 * 10^16 + 1098765432109876, then divided by 10^16, gives
  // 987654321098765432.1098765432109876.
  decimal128 b = d34(987654321098765432LL, 1098765432109876LL, 16, 16);
  for (auto _ : state) {
    x += b;
    benchmark::DoNotOptimize(&x);
  }
}
BENCHMARK(Decimal128AddAssign);

void Decimal128MulAssign(benchmark::State& state) {
  decimal128 x = d34(1234567890123456789LL, 12345678901234LL, 15, 15);
  decimal128 b = d34(1000000000000000000LL, 123456789012345LL, 15, 33);  // 1.000000000000000000123456789012345
  for (auto _ : state) {
    x *= b;
    benchmark::DoNotOptimize(&x);
  }
}
BENCHMARK(Decimal128MulAssign);

void Decimal128DivAssign(benchmark::State& state) {
  decimal128 x = d34(1234567890123456789LL, 12345678901234LL, 15, 15);
  decimal128 b = d34(1000000000000000000LL, 123456789012345LL, 15, 33);
  for (auto _ : state) {
    x /= b;
    benchmark::DoNotOptimize(&x);
  }
}
BENCHMARK(Decimal128DivAssign);

}  // namespace

BENCHMARK_MAIN();
