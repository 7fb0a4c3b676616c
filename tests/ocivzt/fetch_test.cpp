// Queries through the call interface: describe, defines, batches, conversions.
#include <cstring>

#include "call_fixture.h"

namespace {

// SetUp fills t with ids 1 to 10, names "n1" to "n10" and scores i + 0.5. Row 11 has a NULL name
// and a NULL score.
class FetchTest : public CallSession {
 protected:
  void SetUp() override {
    CallSession::SetUp();
    run("CREATE TABLE t (id INTEGER, name VARCHAR(8), score REAL)");
    for (int i = 1; i <= 10; ++i) {
      run("INSERT INTO t VALUES (" + std::to_string(i) + ", 'n" + std::to_string(i) + "', " + std::to_string(i) +
          ".5)");
    }
    run("INSERT INTO t VALUES (11, NULL, NULL)");
  }
};

TEST_F(FetchTest, DescribesTheSelectListByDeclaredType) {
  ASSERT_EQ(prepare("SELECT id, name, score, id * 2 AS twice, 'x' || name FROM t"), OCI_SUCCESS);
  ASSERT_EQ(execute(0), OCI_SUCCESS) << lastError();
  ub4 count = 0;
  ASSERT_EQ(OCIAttrGet(stmt, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT, err), OCI_SUCCESS);
  ASSERT_EQ(count, 5u);
  struct Expected {
    const char* name;
    ub2 type;
    ub2 size;
    sb2 precision;
  } expected[] = {{"id", SQLT_NUM, 22, 10}, {"name", SQLT_CHR, 8, 0}, {"score", SQLT_NUM, 22, 0},
                  {"twice", SQLT_NUM, 22, 0}, {"'x' || name", SQLT_CHR, 4000, 0}};
  for (ub4 i = 0; i < count; ++i) {
    void* param = nullptr;
    ASSERT_EQ(OCIParamGet(stmt, OCI_HTYPE_STMT, err, &param, i + 1), OCI_SUCCESS);
    OCIText* name = nullptr;
    ub4 nameLength = 0;
    ub2 type = 0, size = 0;
    // Starts at -1, so an attribute get that writes nothing cannot match the expected precisions.
    sb2 precision = -1;
    OCIAttrGet(param, OCI_DTYPE_PARAM, &name, &nameLength, OCI_ATTR_NAME, err);
    OCIAttrGet(param, OCI_DTYPE_PARAM, &type, nullptr, OCI_ATTR_DATA_TYPE, err);
    OCIAttrGet(param, OCI_DTYPE_PARAM, &size, nullptr, OCI_ATTR_DATA_SIZE, err);
    OCIAttrGet(param, OCI_DTYPE_PARAM, &precision, nullptr, OCI_ATTR_PRECISION, err);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name), nameLength), expected[i].name);
    EXPECT_EQ(type, expected[i].type) << expected[i].name;
    EXPECT_EQ(size, expected[i].size) << expected[i].name;
    EXPECT_EQ(precision, expected[i].precision) << expected[i].name;
  }
  void* param = nullptr;
  // Position 6 is past the last of the five select-list columns.
  EXPECT_EQ(OCIParamGet(stmt, OCI_HTYPE_STMT, err, &param, 6), OCI_ERROR);
}

TEST_F(FetchTest, FetchesBatchesIntoArraysAndEndsWithNoData) {
  ASSERT_EQ(prepare("SELECT id, name, score FROM t ORDER BY id"), OCI_SUCCESS);
  ASSERT_EQ(execute(0), OCI_SUCCESS) << lastError();
  // Eleven rows in batches of four take three fetches: 4, 4, and a final 3 that arrive together
  // with OCI_NO_DATA.
  constexpr ub4 kBatch = 4;
  int ids[kBatch];
  // Nine bytes per name hold the eight characters of VARCHAR(8) plus the terminator that SQLT_STR
  // writes.
  char names[kBatch][9];
  double scores[kBatch];
  sb2 nameInd[kBatch], scoreInd[kBatch];
  ub2 nameLen[kBatch];
  OCIDefine* d = nullptr;
  ASSERT_EQ(OCIDefineByPos(stmt, &d, err, 1, ids, sizeof(int), SQLT_INT, nullptr, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  ASSERT_EQ(OCIDefineByPos(stmt, &d, err, 2, names, 9, SQLT_STR, nameInd, nameLen, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  ASSERT_EQ(OCIDefineByPos(stmt, &d, err, 3, scores, sizeof(double), SQLT_FLT, scoreInd, nullptr, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  std::vector<int> seen;
  sword status = OCI_SUCCESS;
  // The last partial batch comes back with OCI_NO_DATA rather than OCI_SUCCESS. Its rows are
  // therefore processed before the loop condition ends the loop.
  while (status == OCI_SUCCESS) {
    status = OCIStmtFetch(stmt, err, kBatch, OCI_FETCH_NEXT, OCI_DEFAULT);
    ASSERT_TRUE(status == OCI_SUCCESS || status == OCI_NO_DATA) << lastError();
    // rowCount is cumulative over the whole statement, so the batch size is the total minus the
    // rows already seen. After the third fetch that is 11 - 8 = 3.
    ub4 total = rowCount();
    ub4 inBatch = total - static_cast<ub4>(seen.size());
    for (ub4 r = 0; r < inBatch; ++r) {
      seen.push_back(ids[r]);
      // Row 11's NULLs are shown only by indicator -1, so its buffers are not checked.
      if (ids[r] == 11) {
        EXPECT_EQ(nameInd[r], -1);
        EXPECT_EQ(scoreInd[r], -1);
      } else {
        EXPECT_EQ(nameInd[r], 0);
        EXPECT_EQ(std::string(names[r]), "n" + std::to_string(ids[r]));
        // The returned length counts the characters without the terminator.
        EXPECT_EQ(nameLen[r], std::strlen(names[r]));
        EXPECT_DOUBLE_EQ(scores[r], ids[r] + 0.5);
      }
    }
  }
  EXPECT_EQ(status, OCI_NO_DATA);
  ASSERT_EQ(seen.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i + 1);
  // A fetch after the end keeps returning OCI_NO_DATA.
  EXPECT_EQ(OCIStmtFetch(stmt, err, kBatch, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_NO_DATA);
}

TEST_F(FetchTest, AValueLongerThanItsBufferIsReportedNotCutSilently) {
  ASSERT_EQ(prepare("SELECT name FROM t WHERE id = 10"), OCI_SUCCESS);
  ASSERT_EQ(execute(0), OCI_SUCCESS);
  // "n10" needs 4 bytes with its terminator, but only 3 are given. The fetch reports 3001 both on
  // the error handle and in the column's return code, and it leaves the terminated prefix "n1".
  char name[3];
  sb2 ind = 0;
  ub2 rcode = 0;
  OCIDefine* d = nullptr;
  ASSERT_EQ(OCIDefineByPos(stmt, &d, err, 1, name, sizeof name, SQLT_STR, &ind, nullptr, &rcode, OCI_DEFAULT),
            OCI_SUCCESS);
  EXPECT_EQ(OCIStmtFetch(stmt, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS_WITH_INFO);
  EXPECT_EQ(lastErrorCode(), 3001);
  EXPECT_EQ(rcode, 3001);
  EXPECT_STREQ(name, "n1");
}

TEST_F(FetchTest, ConversionsThatCannotHoldTheValueAreErrors) {
  // 3000000000 does not fit in a 32-bit int, and 1e300 does not fit in a float.
  run("INSERT INTO t VALUES (3000000000, 'word', 1e300)");
  ASSERT_EQ(prepare("SELECT id, name, score FROM t WHERE id = 3000000000"), OCI_SUCCESS);
  ASSERT_EQ(execute(0), OCI_SUCCESS);
  int id = 0;
  float score = 0;
  OCIDefine* d = nullptr;
  ASSERT_EQ(OCIDefineByPos(stmt, &d, err, 1, &id, sizeof id, SQLT_INT, nullptr, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(OCIStmtFetch(stmt, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), 3003) << lastError();

  // The statement is executed again before each new set of defines. The 8-byte define of position
  // 1 is the later one, and the code expected comes from column 2.
  ASSERT_EQ(execute(0), OCI_SUCCESS);
  ASSERT_EQ(OCIDefineByPos(stmt, &d, err, 1, &id, sizeof id, SQLT_INT, nullptr, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  long long wide = 0;
  ASSERT_EQ(OCIDefineByPos(stmt, &d, err, 1, &wide, sizeof wide, SQLT_INT, nullptr, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  ASSERT_EQ(OCIDefineByPos(stmt, &d, err, 2, &id, sizeof id, SQLT_INT, nullptr, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(OCIStmtFetch(stmt, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), 3002) << lastError();  // 'word' is no number

  ASSERT_EQ(execute(0), OCI_SUCCESS);
  // This pass defines the text column and the 1e300 score as floats, and the fetch is expected to
  // fail.
  ASSERT_EQ(OCIDefineByPos(stmt, &d, err, 2, &score, sizeof score, SQLT_FLT, nullptr, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  ASSERT_EQ(OCIDefineByPos(stmt, &d, err, 3, &score, sizeof score, SQLT_FLT, nullptr, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(OCIStmtFetch(stmt, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_ERROR);
}

TEST_F(FetchTest, ANullWithoutAnIndicatorIsAnError) {
  ASSERT_EQ(prepare("SELECT name FROM t WHERE id = 11"), OCI_SUCCESS);
  ASSERT_EQ(execute(0), OCI_SUCCESS);
  char name[9];
  OCIDefine* d = nullptr;
  // No indicator is given for a column whose value in this row is NULL, and the fetch is expected
  // to fail with 3009.
  ASSERT_EQ(OCIDefineByPos(stmt, &d, err, 1, name, sizeof name, SQLT_STR, nullptr, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(OCIStmtFetch(stmt, err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), 3009);
}

}  // namespace
