// Timestamp::toText against PostgreSQL's to_char: a table of values and
// models with the texts PostgreSQL 15 printed for them (tests/data; the
// script beside the table regenerates it).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "occivzt/Environment.h"
#include "occivzt/Timestamp.h"

namespace vudo {
namespace {

// One line of the reference table: the timestamp text, the format model, and the text PostgreSQL
// printed for that pair.
struct Row {
  std::string value;
  std::string model;
  std::string expected;
};

// Splits at the first two tabs only, so the expected text may itself hold tabs: "a\tb\tc\td" gives
// value "a", model "b", expected "c\td". A line with fewer than two tabs returns false and leaves
// row as it was.
bool splitRow(const std::string& line, Row& row) {
  std::size_t a = line.find('\t');
  // b stays npos when a is npos, so the single check below covers a line with no tab and a line
  // with only one.
  std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
  if (b == std::string::npos) return false;
  row.value = line.substr(0, a);
  row.model = line.substr(a + 1, b - a - 1);
  row.expected = line.substr(b + 1);
  return true;
}

// "YYYY-MM-DD HH:MM:SS[.ffffff]+HH:MM" into a Timestamp.
Timestamp parseValue(const Environment* env, const std::string& text) {
  int year = 0;
  unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0, micros = 0;
  int consumed = 0;
  // %n records how far the six fields reached, so the optional fraction and the zone are parsed
  // from that point on.
  if (std::sscanf(text.c_str(), "%d-%u-%u %u:%u:%u%n", &year, &month, &day, &hour, &minute, &second, &consumed) != 6) {
    ADD_FAILURE() << "bad value " << text;
  }
  const char* rest = text.c_str() + consumed;
  if (*rest == '.') {
    int n = 0;
    // Takes up to six digits as a count of microseconds, which is then multiplied by 1000 to give
    // the nanoseconds the constructor receives.
    std::sscanf(rest + 1, "%6u%n", &micros, &n);
    rest += 1 + n;
  }
  char sign = '+';
  int zh = 0, zm = 0;
  if (std::sscanf(rest, "%c%d:%d", &sign, &zh, &zm) != 3) ADD_FAILURE() << "bad zone in " << text;
  // A negative offset negates both parts, so "-05:30" becomes hours -5 and minutes -30.
  if (sign == '-') {
    zh = -zh;
    zm = -zm;
  }
  return Timestamp(env, year, month, day, hour, minute, second, micros * 1000, zh, zm);
}

TEST(ToCharReference, EveryModelPrintsWhatPostgresPrints) {
  std::ifstream in(VZT_TEST_DATA_DIR "/datetime_to_char_pg15.tsv");
  ASSERT_TRUE(in) << "missing reference table";
  std::unique_ptr<Environment, void (*)(Environment*)> env(Environment::createEnvironment(),
                                                           Environment::terminateEnvironment);
  std::string line;
  std::size_t rows = 0;
  std::size_t mismatches = 0;
  Row row;
  std::string lastValue;
  Timestamp ts;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    ASSERT_TRUE(splitRow(line, row)) << line;
    // Consecutive rows with the same value reuse the Timestamp already parsed, so each run of rows
    // in the table is parsed once.
    if (row.value != lastValue) {
      ts = parseValue(env.get(), row.value);
      lastValue = row.value;
    }
    ++rows;
    std::string got = ts.toText(row.model, 6);
    // mismatches is incremented only when the texts differ; every mismatch is counted, but only
    // the first 20 are reported one by one.
    if (got != row.expected && ++mismatches <= 20) {
      ADD_FAILURE() << row.value << " with '" << row.model << "': got '" << got << "', PostgreSQL '" << row.expected
                    << "'";
    }
  }
  EXPECT_EQ(mismatches, 0u);
  // The row count catches a table that has been truncated or has changed size.
  EXPECT_EQ(rows, 6300u);
}

}  // namespace
}  // namespace vudo
