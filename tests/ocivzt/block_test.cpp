// Blocks, RETURNING ... INTO and cursors opened by blocks, through the call interface.
#include <cstring>
#include <string>

#include "call_fixture.h"

namespace {

// Fixture that seeds t with rows 1 one, 2 two and 3 three. Its helpers bind by position with a
// fresh OCIBind each time and mark the test failed if the bind fails.
class BlockTest : public CallSession {
 protected:
  void SetUp() override {
    CallSession::SetUp();
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)");
    run("INSERT INTO t VALUES (1, 'one')");
    run("INSERT INTO t VALUES (2, 'two')");
    run("INSERT INTO t VALUES (3, 'three')");
  }
  // A non-null ind supplies an indicator for the value. ASSERT_EQ inside a void helper returns
  // only from the helper, so the calling test goes on after a failed bind.
  void bindInt(ub4 position, int* value, sb2* ind = nullptr) {
    OCIBind* b = nullptr;
    ASSERT_EQ(OCIBindByPos(stmt, &b, err, position, value, sizeof(int), SQLT_INT, ind, nullptr, nullptr, 0, nullptr,
                           OCI_DEFAULT),
              OCI_SUCCESS)
        << lastError();
  }
  // size is the whole buffer, including room for the terminator; for out-parameters it limits what
  // may be written.
  void bindText(ub4 position, char* buffer, sb4 size) {
    OCIBind* b = nullptr;
    ASSERT_EQ(OCIBindByPos(stmt, &b, err, position, buffer, size, SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr,
                           OCI_DEFAULT),
              OCI_SUCCESS);
  }
};

TEST_F(BlockTest, AssignmentsAndSelectIntoFillPlaceholdersSharedByName) {
  ASSERT_EQ(prepare("BEGIN :n := 40 + :k; SELECT COUNT(*), max(name) INTO :count, :top FROM t WHERE id > :k; END;"),
            OCI_SUCCESS);
  // The bind count is read before binding; :k appears twice but takes one position, and positions
  // follow first appearance: n, k, count, top.
  ub4 binds = 0;
  OCIAttrGet(stmt, OCI_HTYPE_STMT, &binds, nullptr, OCI_ATTR_BIND_COUNT, err);
  EXPECT_EQ(binds, 4u);  // n, k, count, top: each name once
  // With k = 2, n becomes 40 + 2 = 42. Only id 3 is above 2, so count is 1 and max(name) is three.
  int n = 0, k = 2, count = 0;
  char top[16] = {};
  bindInt(1, &n);
  bindInt(2, &k);
  bindInt(3, &count);
  bindText(4, top, sizeof top);
  ASSERT_EQ(execute(), OCI_SUCCESS) << lastError();
  EXPECT_EQ(n, 42);
  EXPECT_EQ(count, 1);
  EXPECT_STREQ(top, "three");
}

// SELECT INTO inside a block must match exactly one row. No id is above 5, which gives code 2020,
// and all three rows give 2021.
TEST_F(BlockTest, SelectIntoNeedsExactlyOneRow) {
  int id = 0;
  ASSERT_EQ(prepare("BEGIN SELECT id INTO :1 FROM t WHERE id > 5; END;"), OCI_SUCCESS);
  bindInt(1, &id);
  EXPECT_EQ(execute(), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), 2020);
  ASSERT_EQ(prepare("BEGIN SELECT id INTO :1 FROM t; END;"), OCI_SUCCESS);
  bindInt(1, &id);
  EXPECT_EQ(execute(), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), 2021);
}

// Ids 10 and 11 are inserted, then id 1 collides with a seeded row; the error is 2010 and its
// message names statement 3. The count of 5 (three seeded rows plus the two earlier inserts) shows
// the earlier statements were not undone.
TEST_F(BlockTest, AFailingStatementLeavesTheEarlierOnesInTheTransaction) {
  ASSERT_EQ(prepare("BEGIN INSERT INTO t VALUES (10, 'a'); INSERT INTO t VALUES (11, 'b'); "
                    "INSERT INTO t VALUES (1, 'dup'); END;"),
            OCI_SUCCESS);
  EXPECT_EQ(execute(), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), 2010);
  EXPECT_NE(lastError().find("statement 3 of the block"), std::string::npos) << lastError();
  int count = 0;
  ASSERT_EQ(prepare("BEGIN SELECT COUNT(*) INTO :c FROM t; END;"), OCI_SUCCESS);
  bindInt(1, &count);
  ASSERT_EQ(execute(), OCI_SUCCESS) << lastError();
  EXPECT_EQ(count, 5);
}

// The insert leaves id out and the returned id is 4, one past the seeded rows; upper(name) gives
// FOUR, which fits in the 8-byte buffer.
TEST_F(BlockTest, ReturningIntoFillsTheOutParameters) {
  ASSERT_EQ(prepare("INSERT INTO t (name) VALUES (:name) RETURNING id, upper(name) INTO :id, :shout"), OCI_SUCCESS);
  char name[] = "four";
  int id = 0;
  char shout[8] = {};
  bindText(1, name, sizeof name);
  bindInt(2, &id);
  bindText(3, shout, sizeof shout);
  ASSERT_EQ(execute(), OCI_SUCCESS) << lastError();
  EXPECT_EQ(rowCount(), 1u);
  EXPECT_EQ(id, 4);
  EXPECT_STREQ(shout, "FOUR");

  // Three bytes hold two characters plus the terminator, too few for "longer", so the execute
  // fails with 3001 instead of returning a cut value.
  char tiny[3] = {};
  ASSERT_EQ(prepare("UPDATE t SET name = 'longer' WHERE id = 1 RETURNING name INTO :1"), OCI_SUCCESS);
  bindText(1, tiny, sizeof tiny);
  EXPECT_EQ(execute(), OCI_ERROR);  // an out-parameter is never cut
  EXPECT_EQ(lastErrorCode(), 3001);
}

// Binding SQLT_CUR to the address of a null OCIStmt pointer lets the execute store a new statement
// handle there. That cursor has already run with :2 = 1, so only defines and fetches are needed.
TEST_F(BlockTest, OpenForGivesAnExecutedCursorHandle) {
  ASSERT_EQ(prepare("BEGIN OPEN :1 FOR SELECT id, name FROM t WHERE id > :2 ORDER BY id; END;"), OCI_SUCCESS);
  OCIStmt* cursor = nullptr;
  int from = 1;
  OCIBind* b = nullptr;
  ASSERT_EQ(OCIBindByPos(stmt, &b, err, 1, &cursor, sizeof cursor, SQLT_CUR, nullptr, nullptr, nullptr, 0, nullptr,
                         OCI_DEFAULT),
            OCI_SUCCESS);
  bindInt(2, &from);
  ASSERT_EQ(execute(), OCI_SUCCESS) << lastError();
  ASSERT_NE(cursor, nullptr);
  from = 100;  // the cursor keeps the value it was opened with
  int id = 0;
  char name[16];
  OCIDefine* d = nullptr;
  ASSERT_EQ(OCIDefineByPos(cursor, &d, err, 1, &id, sizeof id, SQLT_INT, nullptr, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  ASSERT_EQ(OCIDefineByPos(cursor, &d, err, 2, name, sizeof name, SQLT_STR, nullptr, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  std::string seen;
  while (OCIStmtFetch(cursor, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT) == OCI_SUCCESS) seen += std::to_string(id) + name + " ";
  EXPECT_EQ(seen, "2two 3three ");
  // The cursor handle belongs to the test and is freed here; the fixture frees only its own stmt.
  EXPECT_EQ(OCIHandleFree(cursor, OCI_HTYPE_STMT), OCI_SUCCESS);
}

// Each text prepares without error and fails only at execution with 2001: a bare SELECT in a
// block, a nested block, a missing END, and = in place of :=. The bind status is not checked,
// since some of these texts have no placeholder.
TEST_F(BlockTest, TextOutsideTheGrammarIsASyntaxError) {
  const char* bad[] = {"BEGIN SELECT * FROM t; END;", "BEGIN BEGIN NULL; END; END;", "BEGIN NULL;",
                       "BEGIN :x = 1; END;"};
  for (const char* text : bad) {
    ASSERT_EQ(prepare(text), OCI_SUCCESS);
    int x = 0;
    OCIBind* b = nullptr;
    OCIBindByPos(stmt, &b, err, 1, &x, sizeof x, SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
    EXPECT_EQ(execute(), OCI_ERROR) << text;
    EXPECT_EQ(lastErrorCode(), 2001) << text << ": " << lastError();
  }
}

}  // namespace
