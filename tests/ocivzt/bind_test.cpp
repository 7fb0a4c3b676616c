// Parameters through the call interface: binds, array execution, failures at a row.
#include <cstring>
#include <string>
#include <vector>

#include "call_fixture.h"

namespace {

// Fixture that creates table t, with id as primary key, in each fresh session, so every test
// starts from an empty t.
class BindTest : public CallSession {
 protected:
  void SetUp() override {
    CallSession::SetUp();
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, score REAL)");
  }

  // Reads back the name column ordered by id and turns NULLs into the text <null>, so NULLs set
  // through indicators can be compared as strings. It prepares on the shared stmt handle and
  // replaces whatever statement was there, so call it only after the statement under test is
  // finished.
  std::vector<std::string> names() {
    EXPECT_EQ(prepare("SELECT coalesce(name, '<null>') FROM t ORDER BY id"), OCI_SUCCESS);
    EXPECT_EQ(execute(0), OCI_SUCCESS) << lastError();
    char name[64];
    OCIDefine* d = nullptr;
    EXPECT_EQ(OCIDefineByPos(stmt, &d, err, 1, name, sizeof name, SQLT_STR, nullptr, nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    // Fetching one row at a time stops at the first status other than OCI_SUCCESS, which includes
    // the end of the rows.
    std::vector<std::string> out;
    while (OCIStmtFetch(stmt, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT) == OCI_SUCCESS) out.emplace_back(name);
    return out;
  }
};

// If the name were spliced into the SQL text, it would end the statement and drop t. The test
// passes only if the text comes back unchanged as a stored value and t still exists for names() to
// read.
TEST_F(BindTest, ValuesTravelAsParametersNeverAsSqlText) {
  ASSERT_EQ(prepare("INSERT INTO t (id, name) VALUES (:id, :name)"), OCI_SUCCESS);
  int id = 1;
  char name[] = "'); DROP TABLE t; --";
  OCIBind* b = nullptr;
  ASSERT_EQ(OCIBindByPos(stmt, &b, err, 1, &id, sizeof id, SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIBindByPos(stmt, &b, err, 2, name, sizeof name, SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(execute(), OCI_SUCCESS) << lastError();
  EXPECT_EQ(names(), std::vector<std::string>{"'); DROP TABLE t; --"});
}

// Only position 1 of the two placeholders is bound, so the execute is expected to fail with code
// 2032. Binding position 3, beyond the placeholder count, is expected to fail at bind time with
// 2033.
TEST_F(BindTest, AnUnboundPositionIsRefusedAtExecution) {
  ASSERT_EQ(prepare("INSERT INTO t (id, name) VALUES (?, ?)"), OCI_SUCCESS);
  int id = 1;
  OCIBind* b = nullptr;
  ASSERT_EQ(OCIBindByPos(stmt, &b, err, 1, &id, sizeof id, SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  EXPECT_EQ(execute(), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), 2032);
  EXPECT_EQ(OCIBindByPos(stmt, &b, err, 3, &id, sizeof id, SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), 2033);
}

// Each iteration reads every array at a stride equal to the value length given at bind: 4 bytes
// for the ints, 8 for each text row and 8 for the doubles. An indicator of -1 stores that row's
// name as NULL, so rows 2 and 4 read back as <null>.
TEST_F(BindTest, ArrayExecutionSendsEveryRowWithItsIndicators) {
  ASSERT_EQ(prepare("INSERT INTO t (id, name, score) VALUES (?, ?, ?)"), OCI_SUCCESS);
  constexpr ub4 kRows = 5;
  int ids[kRows] = {1, 2, 3, 4, 5};
  char text[kRows][8] = {"a", "b", "c", "d", "e"};
  double scores[kRows] = {0.5, 1.5, 2.5, 3.5, 4.5};
  sb2 textInd[kRows] = {0, -1, 0, -1, 0};
  OCIBind* b = nullptr;
  ASSERT_EQ(OCIBindByPos(stmt, &b, err, 1, ids, sizeof(int), SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIBindByPos(stmt, &b, err, 2, text, 8, SQLT_STR, textInd, nullptr, nullptr, 0, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  ASSERT_EQ(OCIBindByPos(stmt, &b, err, 3, scores, sizeof(double), SQLT_FLT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(execute(kRows), OCI_SUCCESS) << lastError();
  EXPECT_EQ(rowCount(), kRows);
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "<null>", "c", "<null>", "e"}));
}

// Id 3 already exists, so the third iteration duplicates the primary key. The test expects code
// 2010, a message that names row 3, and a row count of 2 for the rows inserted before it.
TEST_F(BindTest, AFailingRowStopsTheArrayAndReportsItsNumber) {
  run("INSERT INTO t (id) VALUES (3)");
  ASSERT_EQ(prepare("INSERT INTO t (id) VALUES (?)"), OCI_SUCCESS);
  int ids[5] = {1, 2, 3, 4, 5};
  OCIBind* b = nullptr;
  ASSERT_EQ(OCIBindByPos(stmt, &b, err, 1, ids, sizeof(int), SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  EXPECT_EQ(execute(5), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), 2010);
  EXPECT_NE(lastError().find("(at row 3)"), std::string::npos) << lastError();
  EXPECT_EQ(rowCount(), 2u);
}

// Values are read from the bound buffers at each execute, not at bind time. After ids and text are
// rewritten in place, the second execute inserts 3/c and 4/d without binding again.
TEST_F(BindTest, RefilledArraysAreSentAgainWithTheirNewContents) {
  ASSERT_EQ(prepare("INSERT INTO t (id, name) VALUES (?, ?)"), OCI_SUCCESS);
  int ids[2] = {1, 2};
  char text[2][4] = {"a", "b"};
  OCIBind* b = nullptr;
  ASSERT_EQ(OCIBindByPos(stmt, &b, err, 1, ids, sizeof(int), SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIBindByPos(stmt, &b, err, 2, text, 4, SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  ASSERT_EQ(execute(2), OCI_SUCCESS) << lastError();
  ids[0] = 3;
  ids[1] = 4;
  std::strcpy(text[0], "c");
  std::strcpy(text[1], "d");
  ASSERT_EQ(execute(2), OCI_SUCCESS) << lastError();
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

// No row has id 42, so the update changes nothing. The expected status is OCI_NO_DATA rather than
// OCI_SUCCESS, with a row count of 0.
TEST_F(BindTest, UpdatesThatChangeNothingAnswerNoData) {
  ASSERT_EQ(prepare("UPDATE t SET name = 'x' WHERE id = 42"), OCI_SUCCESS);
  EXPECT_EQ(execute(), OCI_NO_DATA);
  EXPECT_EQ(rowCount(), 0u);
}

// The rollback would discard an uncommitted insert, so the one row that remains shows that
// OCI_COMMIT_ON_SUCCESS committed it.
TEST_F(BindTest, CommitOnSuccessCommits) {
  ASSERT_EQ(prepare("INSERT INTO t (id) VALUES (1)"), OCI_SUCCESS);
  ASSERT_EQ(execute(1, OCI_COMMIT_ON_SUCCESS), OCI_SUCCESS);
  ASSERT_EQ(OCITransRollback(svc, err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(names().size(), 1u);
}

}  // namespace
