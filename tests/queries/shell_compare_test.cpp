// Every value of a table with every mapped type, read through the getters,
// equals what the sqlite3 shell gives for the same query.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "vudo_fixture.h"

namespace {

using vzt_test::DatabaseTest;

// The rows of a query as the sqlite3 shell prints them, one SQL literal per
// column (quote() gives integers, exact reals, quoted texts and NULL).
std::vector<std::vector<std::string>> shellRows(const std::string& database, const std::string& query) {
  // Columns are separated by the 0x1f byte, which none of the values in this test contains, so
  // commas and spaces inside a value stay in their field.
  std::string command = "sqlite3 -batch -noheader -separator '\x1f' '" + database + "' \"" + query + "\"";
  FILE* pipe = popen(command.c_str(), "r");
  std::vector<std::vector<std::string>> rows;
  // If the shell cannot be started no rows come back, and the size check in the test fails with
  // its hint.
  if (pipe == nullptr) return rows;
  std::string all;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) all.append(buffer, n);
  pclose(pipe);
  std::istringstream lines(all);
  // Each output line is one row. The text after the last separator is the last column, so a row of
  // eight values has seven separators.
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> row;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find('\x1f', from)) != std::string::npos; from = at + 1) {
      row.push_back(line.substr(from, at - from));
    }
    row.push_back(line.substr(from));
    rows.push_back(row);
  }
  return rows;
}

// A quoted text literal without its quotes ('it''s' -> it's).
std::string unquote(const std::string& literal) {
  std::string out;
  // Drops the first and last characters and turns each doubled quote into one: in 'it''s' the
  // quote at index 3 is kept and index 4 skipped, giving it's; '' gives the empty string.
  for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
    out.push_back(literal[i]);
    if (literal[i] == '\'') ++i;
  }
  return out;
}

class ShellCompareTest : public DatabaseTest {};

TEST_F(ShellCompareTest, GettersAgreeWithTheShellAtFullPrecision) {
  run("CREATE TABLE every (n INTEGER, v VARCHAR(4000), c CHAR(3), d NUMBER(12,4), r REAL, dt DATE, ts TIMESTAMP, t TEXT)");
  const std::string longText(4000, 'x');
  run("INSERT INTO every VALUES (9223372036854775807, '" + longText +
      "', 'abc', 12345678.1234, 0.30000000000000004, '1850-06-01 00:00:00', '1899-12-31 23:59:59.123456', 'plain')");
  run("INSERT INTO every VALUES (-9223372036854775808, '', 'x', -0.5, -1.2345678901234567e-300, '1999-12-31 23:59:59', "
      "'2024-02-29 12:00:00', 'it''s')");
  run("INSERT INTO every VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
  run("INSERT INTO every VALUES (-42, 'ünïcødé ✓', 'ab', 0, 123456789.12345678, '0987-01-01 00:00:00', "
      "'2000-01-01 00:00:00.5', '')");
  // The rows are committed before the shell, a separate process, reads the database file.
  conn->commit();

  // Both queries order by rowid, so row k of the shell output matches the k-th row fetched here.
  const std::string query = "SELECT n, v, c, d, r, dt, ts, t FROM every ORDER BY rowid";
  auto shell = shellRows(databasePath(), "SELECT quote(n), quote(v), quote(c), quote(d), quote(r), quote(dt), "
                                         "quote(ts), quote(t) FROM every ORDER BY rowid");
  ASSERT_EQ(shell.size(), 4u) << "is the sqlite3 shell installed?";

  vudo::Statement* stmt = conn->createStatement();
  vudo::ResultSet* rs = stmt->executeQuery(query);
  std::size_t row = 0;
  while (rs->next() == vudo::ResultSet::DATA_AVAILABLE) {
    ASSERT_LT(row, shell.size());
    const std::vector<std::string>& expected = shell[row];
    ASSERT_EQ(expected.size(), 8u);
    for (unsigned int col = 1; col <= 8; ++col) {
      const std::string& literal = expected[col - 1];
      SCOPED_TRACE("row " + std::to_string(row + 1) + " column " + std::to_string(col) + ": " + literal.substr(0, 40));
      // quote() prints NULL for a missing value, and the getters must report it through isNull.
      if (literal == "NULL") {
        EXPECT_TRUE(rs->isNull(col));
        continue;
      }
      EXPECT_FALSE(rs->isNull(col));
      switch (col) {
        case 1:  // integers, to the last digit
        case 4:
          // The text and the number must equal the shell literal character for character, e.g. all
          // 19 digits of 9223372036854775807.
          EXPECT_EQ(rs->getString(col), literal);
          EXPECT_EQ(rs->getNumber(col).toText(nullptr, ""), literal);
          break;
        case 5: {  // doubles, bit for bit
          // The shell literal parses to the stored double. getDouble and the parsed text of
          // getString must both give that same double, so getString needs enough digits, as for
          // 0.30000000000000004.
          double shellValue = std::strtod(literal.c_str(), nullptr);
          EXPECT_EQ(rs->getDouble(col), shellValue);
          EXPECT_EQ(std::strtod(rs->getString(col).c_str(), nullptr), shellValue);
          break;
        }
        case 6:
          // Dates compare as text in the same layout, covering years such as 0987 and 1850.
          EXPECT_EQ(rs->getDate(col).toText("YYYY-MM-DD hh24:mi:ss"), unquote(literal));
          EXPECT_EQ(rs->getString(col), unquote(literal));
          break;
        // Timestamps are compared only through getString, which must match the stored text, e.g.
        // '2000-01-01 00:00:00.5' with its single fractional digit.
        case 7:
          EXPECT_EQ(rs->getString(col), unquote(literal));
          break;
        // Columns 2, 3 and 8: the 4000-byte text, CHAR(3) values such as 'ab' with no padding
        // added, and the empty text.
        default:  // texts, byte for byte
          EXPECT_EQ(rs->getString(col), unquote(literal));
          break;
      }
    }
    ++row;
  }
  EXPECT_EQ(row, shell.size());
  stmt->closeResultSet(rs);
  conn->terminateStatement(stmt);
}

}  // namespace
