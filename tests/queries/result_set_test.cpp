// Result sets: the lifecycle of next, the define of each column type, typed
// getters and their refusals, and array fetch into the application's arrays.
#include <cstring>
#include <string>
#include <vector>

#include "vudo_fixture.h"

namespace {

using vzt_test::DatabaseTest;
using vzt_test::expectSqlException;

class ResultSetTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Row 1 fills every column, row 2 has a NULL timestamp, and row 3 is NULL after id.
    run("CREATE TABLE t (id INTEGER, name VARCHAR(10), amount NUMBER(8,2), born DATE, seen TIMESTAMP WITH TIME ZONE)");
    run("INSERT INTO t VALUES (1, 'one', 1.25, '2024-03-07 08:05:09', '2024-02-29 23:59:59.123456789+05:30')");
    run("INSERT INTO t VALUES (2, 'two', -2.5, '1850-01-01 00:00:00', NULL)");
    run("INSERT INTO t VALUES (3, NULL, NULL, NULL, NULL)");
    // One statement per test; TearDown terminates it after the test has closed its result sets.
    stmt = conn->createStatement();
  }
  void TearDown() override {
    conn->terminateStatement(stmt);
    DatabaseTest::TearDown();
  }
  vudo::Statement* stmt = nullptr;
};

TEST_F(ResultSetTest, RowsArriveOneByOneWithTypedValues) {
  vudo::ResultSet* rs = stmt->executeQuery("SELECT id, name, amount, born, seen FROM t ORDER BY id");
  ASSERT_EQ(rs->next(), vudo::ResultSet::DATA_AVAILABLE);
  EXPECT_EQ(rs->getInt(1), 1);
  // The INTEGER column reads through both the signed and unsigned getters, and the NUMBER column
  // through number, double and float.
  EXPECT_EQ(rs->getUInt(1), 1u);
  EXPECT_EQ(rs->getString(2), "one");
  EXPECT_EQ(rs->getNumber(3).toText(nullptr, ""), "1.25");
  EXPECT_DOUBLE_EQ(rs->getDouble(3), 1.25);
  EXPECT_FLOAT_EQ(rs->getFloat(3), 1.25f);
  EXPECT_EQ(rs->getDate(4).toText("YYYY-MM-DD hh24:mi:ss"), "2024-03-07 08:05:09");
  // Dates and timestamps also read as text; the zoned timestamp keeps all nine digits but not its
  // +05:30 offset.
  EXPECT_EQ(rs->getString(4), "2024-03-07 08:05:09");
  vudo::Timestamp seen = rs->getTimestamp(5);
  EXPECT_EQ(seen.toText("YYYY-MM-DD HH24:MI:SS.FF9 TZH:TZM", 9), "2024-02-29 23:59:59.123456789 +05:30");
  EXPECT_EQ(rs->getString(5), "2024-02-29 23:59:59.123456789");
  // getTimestamp accepts a DATE column: 08:05:09 packs into 80509, and the fraction, set to 9
  // before the call, comes back 0.
  vudo::Timestamp fromDate = rs->getTimestamp(4);
  unsigned int h = 0, m = 0, s = 0, fs = 9;
  fromDate.getTime(h, m, s, fs);
  EXPECT_EQ(h * 10000 + m * 100 + s, 80509u);
  EXPECT_EQ(fs, 0u);

  ASSERT_EQ(rs->next(), vudo::ResultSet::DATA_AVAILABLE);
  EXPECT_EQ(rs->getNumber(3).toText(nullptr, ""), "-2.5");
  EXPECT_TRUE(rs->getTimestamp(5).isNull());

  ASSERT_EQ(rs->next(), vudo::ResultSet::DATA_AVAILABLE);
  EXPECT_TRUE(rs->isNull(2));
  EXPECT_TRUE(rs->getNumber(3).isNull());
  EXPECT_EQ(rs->getInt(3), 0);  // a NULL number reads as 0 through the numeric getters
  // A NULL text reads as the empty string.
  EXPECT_EQ(rs->getString(2), "");
  EXPECT_TRUE(rs->getTimestamp(4).isNull());

  // Once the rows are exhausted, further next calls keep returning END_OF_FETCH, and
  // getNumArrayRows counts all three rows.
  EXPECT_EQ(rs->next(), vudo::ResultSet::END_OF_FETCH);
  EXPECT_EQ(rs->next(), vudo::ResultSet::END_OF_FETCH);
  EXPECT_EQ(rs->getNumArrayRows(), 3);
  stmt->closeResultSet(rs);
}

TEST_F(ResultSetTest, GettersRefuseTypesTheyCannotConvert) {
  vudo::ResultSet* rs = stmt->executeQuery("SELECT id, name, amount FROM t ORDER BY id");
  // Before the first next no row is current, so even a getter that matches the column is refused.
  auto early = expectSqlException([&] { rs->getInt(1); });
  EXPECT_EQ(early.getErrorCode(), -120);  // no row yet
  ASSERT_EQ(rs->next(), vudo::ResultSet::DATA_AVAILABLE);
  // Each getter here is refused on a column it cannot convert, always with code -120 and its own
  // message; e.g. getInt on the VARCHAR name. Positions 0 and 4 lie outside the three selected
  // columns.
  struct Refusal {
    std::function<void()> call;
    const char* message;
  } refusals[] = {
      {[&] { rs->getInt(2); }, "not int data type"},
      {[&] { rs->getUInt(2); }, "not unsigned int data type"},
      {[&] { rs->getFloat(2); }, "not float data type"},
      {[&] { rs->getDouble(2); }, "not double data type"},
      {[&] { rs->getNumber(2); }, "not number type"},
      {[&] { rs->getDate(1); }, "Cann't convert Date type"},
      {[&] { rs->getTimestamp(3); }, "Cann't convert Date type"},
      {[&] { rs->getBlob(1); }, "not BLOB data type"},
      {[&] { rs->getClob(1); }, "not CLOB data type"},
      {[&] { rs->getBytes(1); }, "Cann't convert bytes type"},
      {[&] { rs->getString(0); }, "wrong param index"},
      {[&] { rs->getString(4); }, "wrong param index"},
  };
  for (const Refusal& r : refusals) {
    auto e = expectSqlException(r.call);
    EXPECT_EQ(e.getErrorCode(), -120);
    EXPECT_EQ(e.getMessage(), r.message);
  }
  // getBytes does accept a text column, giving the 3 bytes of 'one', and getString turns the
  // integer 1 into "1".
  vudo::Bytes bytes = rs->getBytes(2);
  ASSERT_EQ(bytes.length(), 3u);
  EXPECT_EQ(bytes.byteAt(0), 'o');
  EXPECT_EQ(rs->getString(1), "1");
  stmt->closeResultSet(rs);
}

TEST_F(ResultSetTest, BatchSizeIsFixedByTheFirstNext) {
  vudo::ResultSet* rs = stmt->executeQuery("SELECT id FROM t");
  // The first next fixes the batch size at 2. A later call with another size is refused, and
  // next(2) then delivers the third row while already reporting END_OF_FETCH.
  ASSERT_EQ(rs->next(2), vudo::ResultSet::DATA_AVAILABLE);
  auto e = expectSqlException([&] { rs->next(3); });
  EXPECT_EQ(e.getMessage(), "wrong next numRows");
  EXPECT_EQ(rs->next(2), vudo::ResultSet::END_OF_FETCH);  // the last batch held one row
  EXPECT_EQ(rs->getNumArrayRows(), 3);
  stmt->closeResultSet(rs);
}

TEST_F(ResultSetTest, QueriesAndTheOtherStatementsKeepToTheirPaths) {
  // executeQuery refuses a statement that is not a query and leaves no result set behind.
  auto insert = expectSqlException([&] { stmt->executeQuery("INSERT INTO t (id) VALUES (9)"); });
  EXPECT_EQ(insert.getMessage(), "ExecuteQuery can only execute query statement");
  EXPECT_EQ(stmt->getResultSet(), nullptr);

  // execute returns RESULT_SET_AVAILABLE for a query and keeps the set for getResultSet, and
  // closeResultSet clears it again.
  EXPECT_EQ(stmt->execute("SELECT count(*) FROM t"), vudo::Statement::RESULT_SET_AVAILABLE);
  vudo::ResultSet* rs = stmt->getResultSet();
  ASSERT_NE(rs, nullptr);
  ASSERT_EQ(rs->next(), vudo::ResultSet::DATA_AVAILABLE);
  EXPECT_EQ(rs->getInt(1), 3);
  stmt->closeResultSet(rs);
  EXPECT_EQ(stmt->getResultSet(), nullptr);

  rs = stmt->executeQuery("");  // the text prepared before, again
  ASSERT_EQ(rs->next(), vudo::ResultSet::DATA_AVAILABLE);
  EXPECT_EQ(rs->getInt(1), 3);
  stmt->closeResultSet(rs);
}

TEST_F(ResultSetTest, TextLongerThanItsDescribedSizeIsAnErrorNotACut) {
  run("INSERT INTO t (id, name) VALUES (4, 'much longer than ten')");  // SQLite keeps what it is given
  vudo::ResultSet* rs = stmt->executeQuery("SELECT name FROM t WHERE id = 4");
  // The stored text is longer than the 10 bytes described for name, so next throws code 3001
  // instead of returning a cut value.
  auto e = expectSqlException([&] { rs->next(); });
  EXPECT_EQ(e.getErrorCode(), 3001);
  stmt->closeResultSet(rs);
}

TEST_F(ResultSetTest, ArrayFetchDefinesTheApplicationsArrays) {
  vudo::ResultSet* rs = stmt->executeQuery("SELECT id, name FROM t ORDER BY id");
  // Position 1025 is refused with code -120; the query has only two columns.
  auto outside = expectSqlException([&] { rs->setDataBuffer(1025, nullptr, vudo::VZT_SQLT_INT); });
  EXPECT_EQ(outside.getErrorCode(), -120);
  int ids[2];
  short idInd[2];
  // Eleven bytes per row: up to ten characters of VARCHAR(10) plus the terminator.
  char names[2][11];
  short nameInd[2];
  rs->setDataBuffer(1, ids, vudo::VZT_SQLT_INT, 0, nullptr, idInd);
  rs->setDataBuffer(2, names, vudo::VZT_SQLT_STR, 11, nullptr, nameInd);
  // The first batch fills ids and names with rows 1 and 2.
  ASSERT_EQ(rs->next(2), vudo::ResultSet::DATA_AVAILABLE);
  EXPECT_EQ(rs->getNumArrayRows(), 2);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 2);
  EXPECT_STREQ(names[1], "two");
  EXPECT_EQ(rs->getString(1), "1");  // the first row of the batch, as text
  // The second batch holds only row 3, written over element 0. Its name is NULL, so nameInd[0] is
  // -1, and the running total reaches 3.
  ASSERT_EQ(rs->next(2), vudo::ResultSet::END_OF_FETCH);
  EXPECT_EQ(rs->getNumArrayRows(), 3);
  EXPECT_EQ(ids[0], 3);
  EXPECT_EQ(nameInd[0], -1);
  stmt->closeResultSet(rs);  // the arrays stay the application's
  EXPECT_EQ(ids[0], 3);
}

}  // namespace
