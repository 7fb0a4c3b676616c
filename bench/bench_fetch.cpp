// Fetching 1,000,000 rows of (integer, 20-character text, double) from a
// file database: the raw SQLite step loop, next(1) with getters, and array
// fetch into the application's arrays. Rates are rows per second.
#include <benchmark/benchmark.h>
#include <occivzt.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Must equal the 1000000 upper bound in the recursive insert below, because SetItemsProcessed
// multiplies by kRows to turn each iteration into a row rate.
constexpr int kRows = 1000000;
// Rows requested by each next() call in BM_ArrayFetch. It also sizes each column array and each
// indicator slice.
constexpr int kBatch = 1000;
const char kQuery[] = "SELECT id, name, value FROM t";

// A file database with the rows, made once for the whole run.
const std::string& database() {
  // The lambda runs only once, when the static is first initialised, so the table is built by
  // whichever benchmark calls database() first.
  static const std::string path = [] {
    std::string p = "/tmp/occivzt-bench-fetch-" + std::to_string(getpid()) + ".db";
    // Deletes any file left at this path, so CREATE TABLE never meets an existing table.
    std::remove(p.c_str());
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    // Counts x from 1 to 1000000. printf('name-%015d', x) gives 5 + 15 = 20 characters, for
    // example name-000000000000042, which fits VARCHAR(20) and the 21-byte slots in BM_ArrayFetch.
    sqlite3_exec(db, "CREATE TABLE t (id INTEGER, name VARCHAR(20), value REAL);"
                     "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000) "
                     "INSERT INTO t SELECT x, printf('name-%015d', x), x * 0.25 FROM n;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Deletes the database file when the program exits.
    std::atexit([] { std::remove(database().c_str()); });
    return p;
  }();
  return path;
}

void BM_RawStepLoop(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(database().c_str(), &db);
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    // The statement is prepared inside the timed loop, so this baseline includes a prepare, just
    // as each executeQuery below does.
    sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
    long long sum = 0;
    std::size_t chars = 0;
    double total = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      sum += sqlite3_column_int(st, 0);
      const unsigned char* text = sqlite3_column_text(st, 1);
      // column_text is called before column_bytes, so the byte count is the count for that text. A
      // null text pointer adds 1 instead of its length.
      chars += static_cast<std::size_t>(sqlite3_column_bytes(st, 1)) + (text != nullptr ? 0 : 1);
      total += sqlite3_column_double(st, 2);
    }
    sqlite3_finalize(st);
    // All three accumulators go into DoNotOptimize, so the compiler cannot drop the column reads.
    benchmark::DoNotOptimize(sum + static_cast<long long>(chars) + static_cast<long long>(total));
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kRows);
}
// Each iteration reads the whole table, so three fixed iterations are enough. Times are reported
// in milliseconds.
BENCHMARK(BM_RawStepLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prepares the query once. Each executeQuery in the loop reuses the statement, and teardown
// releases the statement, connection and environment in reverse order of creation.
struct Session {
  Session() {
    env = vudo::Environment::createEnvironment();
    conn = env->createConnection("bench", "bench", database());
    stmt = conn->createStatement(kQuery);
  }
  ~Session() {
    conn->terminateStatement(stmt);
    env->terminateConnection(conn);
    vudo::Environment::terminateEnvironment(env);
  }
  vudo::Environment* env;
  vudo::Connection* conn;
  vudo::Statement* stmt;
};

void BM_NextWithGetters(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    vudo::ResultSet* rs = s.stmt->executeQuery();
    long long sum = 0;
    std::size_t chars = 0;
    double total = 0;
    while (rs->next(1) == vudo::ResultSet::DATA_AVAILABLE) {
      sum += rs->getInt(1);
      // getString returns a std::string for every row. The string build is part of the cost
      // compared with the raw loop.
      chars += rs->getString(2).size();
      total += rs->getDouble(3);
    }
    s.stmt->closeResultSet(rs);
    benchmark::DoNotOptimize(sum + static_cast<long long>(chars) + static_cast<long long>(total));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_NextWithGetters)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ArrayFetch(benchmark::State& state) {
  Session s;
  std::vector<int> ids(kBatch);
  // Each name slot is 21 bytes: 20 characters plus a terminator, for the VZT_SQLT_STR buffer type
  // below.
  std::vector<char> names(static_cast<std::size_t>(kBatch) * 21);
  std::vector<double> values(kBatch);
  // Three indicator arrays of kBatch entries in one vector: column 1 uses offset 0, column 2 uses
  // kBatch and column 3 uses 2 * kBatch.
  std::vector<short> ind(static_cast<std::size_t>(kBatch) * 3);
  for (auto _ : state) {
    vudo::ResultSet* rs = s.stmt->executeQuery();
    // The buffers are bound to each new result set before its first next(), because executeQuery
    // returns a fresh ResultSet every iteration.
    rs->setDataBuffer(1, ids.data(), vudo::VZT_SQLT_INT, sizeof(int), nullptr, ind.data());
    rs->setDataBuffer(2, names.data(), vudo::VZT_SQLT_STR, 21, nullptr, ind.data() + kBatch);
    rs->setDataBuffer(3, values.data(), vudo::VZT_SQLT_BDOUBLE, sizeof(double), nullptr, ind.data() + 2 * kBatch);
    long long sum = 0;
    double total = 0;
    int seen = 0;
    bool more = true;
    while (more) {
      // The loop runs once more after a fetch that does not report DATA_AVAILABLE, so the rows
      // from that last fetch are still summed.
      more = rs->next(kBatch) == vudo::ResultSet::DATA_AVAILABLE;
      // getNumArrayRows is used as a running total, so subtracting seen gives the rows in this
      // fetch. For example, after the second fetch, 2000 - 1000 = 1000.
      int n = rs->getNumArrayRows() - seen;
      for (int r = 0; r < n; ++r) {
        sum += ids[static_cast<std::size_t>(r)];
        total += values[static_cast<std::size_t>(r)];
      }
      seen += n;
    }
    s.stmt->closeResultSet(rs);
    // names[0] is included so the text column's buffer is also consumed.
    benchmark::DoNotOptimize(sum + static_cast<long long>(total) + names[0]);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ArrayFetch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
