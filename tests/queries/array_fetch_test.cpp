// Array fetch of ten columns into the application's arrays, for batch sizes
// that divide the table, do not, and exceed it.
#include <cstring>
#include <string>
#include <vector>

#include "vudo_fixture.h"

namespace {

using vzt_test::DatabaseTest;

// 2503 = 7 × 357 + 4, so batches of 7 end with a short batch of 4, batches of 1 divide the table
// exactly, and kRows + 10 takes the whole table in one batch.
constexpr int kRows = 2503;

class ArrayFetchTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    run("CREATE TABLE wide (a INTEGER, b REAL, c TEXT, d VARCHAR(12), e NUMBER(10,3), f INTEGER, g REAL, "
        "h DATE, i TEXT, j INTEGER)");
    // Every value of row x is computed from x, so each fetched row is checked against its own x;
    // e.g. x = 13 gives d 'd13', e 1.625 and h 2024-02-14 10:11:12.
    run("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(kRows) +
        ") INSERT INTO wide SELECT x, x * 0.5, 'c' || x, 'd' || (x % 97), x / 8.0, -x, x * 1.25, "
        "printf('2024-%02d-%02d 10:11:12', x % 12 + 1, x % 28 + 1), CASE WHEN x % 5 = 0 THEN NULL ELSE 'i' END, "
        "x * 1000 FROM n");
    conn->commit();
  }
};

// One array per column, each sized for a batch of n rows. The byte arrays use a fixed width per
// row: 22 for a number, 7 for a date, and for texts the widest value plus its terminator, e.g.
// 'c2503' needs 6 of 8 bytes and 'i' 2 of 2. ind holds one indicator per row for each of the ten
// columns.
struct Columns {
  explicit Columns(int n)
      : a(n), f(n), j(n), b(n), g(n), e(static_cast<std::size_t>(n) * 22), h(static_cast<std::size_t>(n) * 7),
        c(static_cast<std::size_t>(n) * 8), d(static_cast<std::size_t>(n) * 13), i(static_cast<std::size_t>(n) * 2),
        ind(10, std::vector<short>(n)) {}
  std::vector<int> a, f, j;
  std::vector<double> b, g;
  std::vector<unsigned char> e, h;
  std::vector<char> c, d, i;
  std::vector<std::vector<short>> ind;
};

TEST_F(ArrayFetchTest, EveryBatchSizeDeliversExactlyTheTable) {
  // A separate error handle for OCINumberToReal, which decodes the fetched numbers directly; it is
  // freed after all batches.
  OCIError* numberErr = nullptr;
  ASSERT_EQ(OCIHandleAlloc(env->getOCIEnvironment(), reinterpret_cast<void**>(&numberErr), OCI_HTYPE_ERROR, 0, nullptr),
            OCI_SUCCESS);
  for (int batch : {1, 7, 1000, kRows + 10}) {
    SCOPED_TRACE("batch " + std::to_string(batch));
    vudo::Statement* stmt = conn->createStatement("SELECT a, b, c, d, e, f, g, h, i, j FROM wide ORDER BY a");
    vudo::ResultSet* rs = stmt->executeQuery();
    Columns col(batch);
    // Each define points a column at the start of its array, so row r of a batch lands at element
    // r, or at byte r times the width.
    rs->setDataBuffer(1, col.a.data(), vudo::VZT_SQLT_INT, sizeof(int), nullptr, col.ind[0].data());
    rs->setDataBuffer(2, col.b.data(), vudo::VZT_SQLT_BDOUBLE, 0, nullptr, col.ind[1].data());
    rs->setDataBuffer(3, col.c.data(), vudo::VZT_SQLT_STR, 8, nullptr, col.ind[2].data());
    rs->setDataBuffer(4, col.d.data(), vudo::VZT_SQLT_STR, 13, nullptr, col.ind[3].data());
    rs->setDataBuffer(5, col.e.data(), vudo::VZT_SQLT_VNU, 0, nullptr, col.ind[4].data());
    rs->setDataBuffer(6, col.f.data(), vudo::VZT_SQLT_INT, 0, nullptr, col.ind[5].data());
    rs->setDataBuffer(7, col.g.data(), vudo::VZT_DOUBLE, 0, nullptr, col.ind[6].data());
    rs->setDataBuffer(8, col.h.data(), vudo::VZT_SQLT_DAT, 7, nullptr, col.ind[7].data());
    rs->setDataBuffer(9, col.i.data(), vudo::VZT_SQLT_STR, 2, nullptr, col.ind[8].data());
    rs->setDataBuffer(10, col.j.data(), vudo::VZT_SQLT_INT, 0, nullptr, col.ind[9].data());
    int seen = 0;
    bool more = true;
    while (more) {
      // Each next refills the arrays from index 0, and getNumArrayRows is a running total, so this
      // batch holds the total minus the rows already seen. The call returning END_OF_FETCH can
      // still deliver a short last batch, or none when the batch size divides the table.
      more = rs->next(batch) == vudo::ResultSet::DATA_AVAILABLE;
      int inBatch = rs->getNumArrayRows() - seen;
      ASSERT_GE(inBatch, 0);
      ASSERT_LE(inBatch, batch);
      for (int r = 0; r < inBatch; ++r) {
        int x = seen + r + 1;
        ASSERT_EQ(col.a[r], x);
        // x * 0.5, x / 8.0 and x * 1.25 are exact in binary, so they are compared without
        // tolerance.
        ASSERT_EQ(col.b[r], x * 0.5);
        ASSERT_STREQ(&col.c[static_cast<std::size_t>(r) * 8], ("c" + std::to_string(x)).c_str());
        ASSERT_STREQ(&col.d[static_cast<std::size_t>(r) * 13], ("d" + std::to_string(x % 97)).c_str());
        double fetched = 0;
        ASSERT_EQ(OCINumberToReal(numberErr, reinterpret_cast<const OCINumber*>(&col.e[static_cast<std::size_t>(r) * 22]),
                                  sizeof fetched, &fetched),
                  OCI_SUCCESS);
        ASSERT_EQ(fetched, x / 8.0);
        ASSERT_EQ(col.f[r], -x);
        ASSERT_EQ(col.g[r], x * 1.25);
        OCIDate date;
        std::memcpy(&date, &col.h[static_cast<std::size_t>(r) * 7], 7);
        ASSERT_EQ(date.month, x % 12 + 1);
        ASSERT_EQ(date.day, x % 28 + 1);
        ASSERT_EQ(date.hour, 10);
        // Column i is NULL on every fifth row, which only its indicator shows.
        ASSERT_EQ(col.ind[8][r], x % 5 == 0 ? -1 : 0);
        ASSERT_EQ(col.j[r], x * 1000);
      }
      seen += inBatch;
    }
    EXPECT_EQ(seen, kRows);
    EXPECT_EQ(rs->getNumArrayRows(), kRows);
    stmt->closeResultSet(rs);
    conn->terminateStatement(stmt);
  }
  OCIHandleFree(numberErr, OCI_HTYPE_ERROR);
}

}  // namespace
