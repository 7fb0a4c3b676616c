// Datetime costs beside the C library's strftime of the same fields:
// building a Timestamp from fields, Timestamp::toText with a microsecond
// model, and Date::toText.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "occivzt/Date.h"
#include "occivzt/Environment.h"
#include "occivzt/Timestamp.h"

namespace {

// Function-local static, so the environment is created on the first call and then shared by every
// benchmark below; creating it stays out of each timed loop.
vudo::Environment* environment() {
  static vudo::Environment* env = vudo::Environment::createEnvironment();
  return env;
}

// The broken-down time that the strftime benchmarks format. tm_year counts from 1900 and tm_mon
// from 0, so these fields are 2024-03-07 08:05:09, the same values the Timestamp and Date
// benchmarks pass directly.
std::tm fields() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 8;
  t.tm_min = 5;
  t.tm_sec = 9;
  return t;
}

void BM_TimestampFromFields(benchmark::State& state) {
  for (auto _ : state) {
    // A new Timestamp each iteration, so the loop times the whole construction. The 123456000
    // fraction matches the 123456 microseconds that BM_StrftimeWithFraction appends.
    vudo::Timestamp ts(environment(), 2024, 3, 7, 8, 5, 9, 123456000, 5, 30);
    benchmark::DoNotOptimize(ts);
  }
}
BENCHMARK(BM_TimestampFromFields);

void BM_TimestampToText(benchmark::State& state) {
  vudo::Timestamp ts(environment(), 2024, 3, 7, 8, 5, 9, 123456000, 5, 30);
  const std::string model = "YYYY-MM-DD HH24:MI:SS.FF6";
  // The second argument to toText is 6, to go with the FF6 six-digit fraction in the model.
  for (auto _ : state) benchmark::DoNotOptimize(ts.toText(model, 6));
}
BENCHMARK(BM_TimestampToText);

// The same text from the same fields with strftime and the fraction added.
void BM_StrftimeWithFraction(benchmark::State& state) {
  std::tm t = fields();
  unsigned micros = 123456;
  for (auto _ : state) {
    char buf[64];
    std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &t);
    // snprintf writes at buf + n, directly after the strftime text, and returns the length it
    // added, so n ends up as the full length passed to the std::string.
    n += static_cast<std::size_t>(std::snprintf(buf + n, sizeof buf - n, ".%06u", micros));
    benchmark::DoNotOptimize(std::string(buf, n));
  }
}
BENCHMARK(BM_StrftimeWithFraction);

void BM_DateToText(benchmark::State& state) {
  vudo::Date d(environment(), 2024, 3, 7, 8, 5, 9);
  // Uses the same fields as the "%Y-%m-%d %H:%M:%S" format in BM_Strftime below, so the two can be
  // compared directly.
  const std::string model = "YYYY-MM-DD hh24:mi:ss";
  for (auto _ : state) benchmark::DoNotOptimize(d.toText(model));
}
BENCHMARK(BM_DateToText);

void BM_Strftime(benchmark::State& state) {
  std::tm t = fields();
  for (auto _ : state) {
    char buf[64];
    std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &t);
    benchmark::DoNotOptimize(std::string(buf, n));
  }
}
BENCHMARK(BM_Strftime);

// Names as well as numbers, beside strftime's %A %d %B %Y.
void BM_DateToTextNames(benchmark::State& state) {
  vudo::Date d(environment(), 2024, 3, 7, 8, 5, 9);
  const std::string model = "FMDay DD FMMonth YYYY";
  for (auto _ : state) benchmark::DoNotOptimize(d.toText(model));
}
BENCHMARK(BM_DateToTextNames);

void BM_StrftimeNames(benchmark::State& state) {
  std::tm t = fields();
  // strftime reads %A from tm_wday, which fields() leaves at 0. 2024-03-07 falls on a Thursday,
  // and Sunday is 0, so Thursday is 4.
  t.tm_wday = 4;
  for (auto _ : state) {
    char buf[64];
    std::size_t n = std::strftime(buf, sizeof buf, "%A %d %B %Y", &t);
    benchmark::DoNotOptimize(std::string(buf, n));
  }
}
BENCHMARK(BM_StrftimeNames);

}  // namespace

BENCHMARK_MAIN();
