// Many rows per execution: iteration mode and application arrays.
#include <cstring>
#include <string>
#include <vector>

#include "vudo_fixture.h"

namespace {

using vzt_test::DatabaseTest;
using vzt_test::expectSqlException;
using vzt_test::TraceCapture;

// Every test starts from a fresh table r with one integer key, one string column and one real
// column.
class ArraysTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    run("CREATE TABLE r (id INTEGER PRIMARY KEY, name VARCHAR(20), score REAL)");
  }
  std::vector<std::string> rows() {
    // coalesce turns a NULL name into '-' and a NULL score into -1, so NULLs show in the row
    // strings.
    vudo::Statement* q = conn->createStatement("SELECT id, coalesce(name, '-'), coalesce(score, -1) FROM r ORDER BY id");
    vudo::ResultSet* rs = q->executeQuery();
    std::vector<std::string> out;
    while (rs->next() == vudo::ResultSet::DATA_AVAILABLE) {
      out.push_back(rs->getString(1) + " " + rs->getString(2) + " " + rs->getString(3));
    }
    q->closeResultSet(rs);
    conn->terminateStatement(q);
    return out;
  }
};

TEST_F(ArraysTest, IterationModeSendsEveryRowAndNullsForUnsetValues) {
  vudo::Statement* stmt = conn->createStatement("INSERT INTO r VALUES (:1, :2, :3)");
  // In iteration mode each addIteration starts a new row of values, and one executeUpdate sends
  // every row.
  stmt->setMaxIterations(3);
  EXPECT_EQ(stmt->getMaxIterations(), 3u);
  // A string position needs a maximum size before it can take a value in iteration mode, as the
  // next test shows.
  stmt->setMaxParamSize(2, 10);
  stmt->setInt(1, 1);
  stmt->setString(2, "one");
  stmt->setDouble(3, 1.5);
  stmt->addIteration();
  stmt->setInt(1, 2);
  stmt->setDouble(3, 2.5);  // no name: NULL
  stmt->addIteration();
  stmt->setInt(1, 3);
  stmt->setString(2, "three");
  stmt->setNull(3, vudo::VZT_SQLT_FLT);
  EXPECT_EQ(stmt->executeUpdate(), 3u);
  EXPECT_EQ(rows(), (std::vector<std::string>{"1 one 1.5", "2 - 2.5", "3 three -1"}));

  // Executing does not reset the count of rows. A fourth row is refused when a value is set in it,
  // not when it is added.
  stmt->addIteration();
  auto e = expectSqlException([&] { stmt->setInt(1, 4); });
  EXPECT_EQ(e.getMessage(), "maximum number of iterations exceeded\n");
  conn->terminateStatement(stmt);
}

TEST_F(ArraysTest, IterationModeRefusesWhatCannotBeSentWhole) {
  vudo::Statement* stmt = conn->createStatement("INSERT INTO r (id, name) VALUES (:1, :2)");
  stmt->setMaxIterations(2);
  auto unsized = expectSqlException([&] { stmt->setString(2, "x"); });
  EXPECT_EQ(unsized.getMessage(), "setMaxParamSize() is not set for string type");
  // With a limit of 3, "abc" fits and "abcd" fails with code -120.
  stmt->setMaxParamSize(2, 3);
  stmt->setString(2, "abc");
  stmt->addIteration();
  auto tooLong = expectSqlException([&] { stmt->setString(2, "abcd"); });
  EXPECT_EQ(tooLong.getErrorCode(), -120);
  // setNull refuses a date type as invalid and a character type as unsupported, with different
  // messages.
  auto invalid = expectSqlException([&] { stmt->setNull(1, vudo::VZT_SQLT_DAT); });
  EXPECT_EQ(invalid.getMessage(), "Invalid type passed");
  auto unsupported = expectSqlException([&] { stmt->setNull(1, vudo::VZT_SQLT_CHR); });
  EXPECT_EQ(unsupported.getMessage(), "vztBindBuff::setNull doesn't support this type:1");
  conn->terminateStatement(stmt);
}

TEST_F(ArraysTest, ApplicationArraysAreSentAgainWithNewContents) {
  vudo::Statement* stmt = conn->createStatement("INSERT INTO r VALUES (:1, :2, :3)");
  int ids[3] = {1, 2, 3};
  char names[3][8] = {"a", "b", "c"};
  double scores[3] = {0.5, 1.5, 2.5};
  short nameInd[3] = {0, -1, 0};
  // The statement binds the application's arrays in place. Ints use their own size, names use
  // 8-byte slots with an indicator of -1 for NULL, and the binary double takes size 0, which
  // string types may not, as shown further on.
  stmt->setDataBuffer(1, ids, vudo::VZT_SQLT_INT, sizeof(int), nullptr);
  stmt->setDataBuffer(2, names, vudo::VZT_SQLT_STR, 8, nullptr, nameInd);
  stmt->setDataBuffer(3, scores, vudo::VZT_SQLT_BDOUBLE, 0, nullptr);
  // executeArrayUpdate returns 1 while getUpdateCount reports the 3 rows inserted.
  EXPECT_EQ(stmt->executeArrayUpdate(3), 1u);
  EXPECT_EQ(stmt->getUpdateCount(), 3u);
  for (int k = 0; k < 3; ++k) {
    ids[k] += 10;
    names[k][0] = static_cast<char>('x' + k);
    nameInd[k] = 0;
  }
  // The arrays are read again at each execution, so the changed ids, names and cleared indicators
  // go in as three new rows.
  stmt->executeArrayUpdate(3);
  EXPECT_EQ(rows(), (std::vector<std::string>{"1 a 0.5", "2 - 1.5", "3 c 2.5", "11 x 0.5", "12 y 1.5", "13 z 2.5"}));
  auto noSize = expectSqlException([&] { stmt->setDataBuffer(2, names, vudo::VZT_SQLT_AFC, 0, nullptr); });
  EXPECT_EQ(noSize.getMessage(), "vztBindBuff::setDataBuffer must set size for string");
  stmt->setInt(1, 20);  // the position leaves the application's array without freeing it
  conn->terminateStatement(stmt);
  // ids[0] still holds 11, so neither rebinding the position nor terminating the statement wrote
  // to or released the application's array.
  EXPECT_EQ(ids[0], 11);
}

TEST_F(ArraysTest, ADuplicateKeyStopsTheArrayAtItsRow) {
  constexpr int kRows = 1000;
  // Id 500 is committed first, so element 500 of the array collides with it.
  run("INSERT INTO r (id) VALUES (500)");
  conn->commit();
  std::vector<int> ids(kRows);
  for (int k = 0; k < kRows; ++k) ids[static_cast<std::size_t>(k)] = k + 1;
  vudo::Statement* stmt = conn->createStatement("INSERT INTO r (id) VALUES (:1)");
  stmt->setDataBuffer(1, ids.data(), vudo::VZT_SQLT_INT, sizeof(int), nullptr);
  // Insertion stops at the 500th row with error 2010, whose message names row 500; the 499 rows
  // before it count as updated.
  auto e = expectSqlException([&] { stmt->executeArrayUpdate(kRows); });
  EXPECT_EQ(e.getErrorCode(), 2010);
  EXPECT_NE(e.getMessage().find("row 500"), std::string::npos) << e.getMessage();
  EXPECT_EQ(stmt->getUpdateCount(), 499u);
  conn->terminateStatement(stmt);
}

TEST_F(ArraysTest, QueriesHaveNoArrayExecution) {
  vudo::Statement* stmt = conn->createStatement("SELECT * FROM r");
  // An array execution of a query is refused with its own message.
  auto e = expectSqlException([&] { stmt->executeArrayUpdate(2); });
  EXPECT_EQ(e.getMessage(), "method executeArrayUpdate,query statements not supported");
  conn->terminateStatement(stmt);
}

TEST_F(ArraysTest, TheBindBufferLineIsWrittenAtLevel12Only) {
  // At each level a statement with one bind is created and terminated. The bind buffer detail
  // line, with its statement and field and row counts, must appear only at level 12. The
  // constructor's trace line appears at all three levels.
  for (int level : {12, 13, 14}) {
    TraceCapture trace(level);
    vudo::Statement* stmt = conn->createStatement("INSERT INTO r (id) VALUES (:1)");
    conn->terminateStatement(stmt);
    std::string text = trace.text();
    bool detail = text.find("vzt_stmt:") != std::string::npos && text.find("field_count:1 row_count:1") != std::string::npos;
    EXPECT_EQ(detail, level == 12) << level;
    EXPECT_NE(text.find("[vudo::vztBindBuff::vztBindBuff]"), std::string::npos) << level;
  }
}

}  // namespace
