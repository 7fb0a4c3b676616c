// Inserting 1,000,000 rows of (integer, 20-character text, double) into a
// file database in one transaction: the raw SQLite prepared-statement loop,
// one executeUpdate per row, iteration mode and application arrays, 1000 rows
// per execution. Rates are rows per second.
#include <benchmark/benchmark.h>
#include <occivzt.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A whole multiple of kBatch. The batched loops step first by kBatch and fill exactly kBatch rows
// each time, so the last batch ends at row 1000000.
constexpr int kRows = 1000000;
constexpr int kBatch = 1000;
const char kCreate[] = "CREATE TABLE t (id INTEGER, name VARCHAR(20), value REAL)";
// Numbered placeholders :1 to :3 for the setters and data buffers, which address parameters by
// position from 1.
const char kInsert[] = "INSERT INTO t VALUES (:1, :2, :3)";

// A per-process path, deleted first, so each iteration starts from an empty database.
std::string freshDatabase() {
  std::string path = "/tmp/occivzt-bench-insert-" + std::to_string(getpid()) + ".db";
  std::remove(path.c_str());
  return path;
}

// Writes 20 characters and a terminator into the 21-byte out buffer. For example, x = 42 gives
// name-000000000000042.
void nameOf(int x, char* out) { std::snprintf(out, 21, "name-%015d", x); }

void BM_RawInsertLoop(benchmark::State& state) {
  for (auto _ : state) {
    // Creating the database and the table is paused, so only the inserts and the commit are timed.
    state.PauseTiming();
    std::string path = freshDatabase();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    state.ResumeTiming();
    // One transaction around all the rows, matching the single commit per iteration in runInserts.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?1, ?2, ?3)", -1, &st, nullptr);
    char name[21];
    for (int x = 1; x <= kRows; ++x) {
      nameOf(x, name);
      sqlite3_bind_int(st, 1, x);
      // Length 20 leaves out the terminator. SQLITE_STATIC means the name buffer must stay
      // unchanged until sqlite3_step, which it does because nameOf rewrites it only on the next
      // row.
      sqlite3_bind_text(st, 2, name, 20, SQLITE_STATIC);
      sqlite3_bind_double(st, 3, x * 0.25);
      sqlite3_step(st);
      // reset makes the statement ready to run again; the bindings are replaced on the next row.
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Closing and deleting the file are also outside the timing.
    state.PauseTiming();
    sqlite3_close(db);
    std::remove(path.c_str());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawInsertLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// A fresh file database and an INSERT statement on it, for each iteration.
struct Session {
  // Commits the DDL before the INSERT statement is created, so the commit in runInserts covers
  // only the rows.
  Session() : path(freshDatabase()) {
    env = vudo::Environment::createEnvironment();
    conn = env->createConnection("bench", "bench", path);
    vudo::Statement* ddl = conn->createStatement(kCreate);
    ddl->executeUpdate();
    conn->terminateStatement(ddl);
    conn->commit();
    stmt = conn->createStatement(kInsert);
  }
  ~Session() {
    conn->terminateStatement(stmt);
    env->terminateConnection(conn);
    vudo::Environment::terminateEnvironment(env);
    std::remove(path.c_str());
  }
  std::string path;
  vudo::Environment* env;
  vudo::Connection* conn;
  vudo::Statement* stmt;
};

// The Session is allocated on the heap so it can be built and deleted while timing is paused. A
// local object would be destroyed at the end of the loop body, after ResumeTiming.
template <class Body>
void runInserts(benchmark::State& state, Body body) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* s = new Session();
    state.ResumeTiming();
    body(*s);
    // The commit is timed, matching the COMMIT inside the raw loop.
    s->conn->commit();
    state.PauseTiming();
    delete s;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ExecuteUpdatePerRow(benchmark::State& state) {
  runInserts(state, [](Session& s) {
    char name[21];
    for (int x = 1; x <= kRows; ++x) {
      nameOf(x, name);
      s.stmt->setInt(1, x);
      s.stmt->setString(2, name);
      s.stmt->setDouble(3, x * 0.25);
      // One execution per row, a million executions in total.
      s.stmt->executeUpdate();
    }
  });
}
BENCHMARK(BM_ExecuteUpdatePerRow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IterationMode(benchmark::State& state) {
  runInserts(state, [](Session& s) {
    char name[21];
    // Sets parameter 2 to 20 bytes, the length of every generated name.
    s.stmt->setMaxParamSize(2, 20);
    for (int first = 1; first <= kRows; first += kBatch) {
      // Set at the start of each batch, before the first row. Rows after the first each open a new
      // iteration with addIteration, so one executeUpdate sends all 1000 rows.
      s.stmt->setMaxIterations(kBatch);
      for (int x = first; x < first + kBatch; ++x) {
        if (x != first) s.stmt->addIteration();
        nameOf(x, name);
        s.stmt->setInt(1, x);
        s.stmt->setString(2, name);
        s.stmt->setDouble(3, x * 0.25);
      }
      s.stmt->executeUpdate();
    }
  });
}
BENCHMARK(BM_IterationMode)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExecuteArrayUpdate(benchmark::State& state) {
  // These arrays live outside runInserts and are captured by reference, so the same memory serves
  // every iteration and every batch.
  std::vector<int> ids(kBatch);
  std::vector<char> names(static_cast<std::size_t>(kBatch) * 21);
  std::vector<double> values(kBatch);
  runInserts(state, [&](Session& s) {
    // Bound again for each Session, because each iteration creates a new statement.
    s.stmt->setDataBuffer(1, ids.data(), vudo::VZT_SQLT_INT, sizeof(int), nullptr);
    s.stmt->setDataBuffer(2, names.data(), vudo::VZT_SQLT_STR, 21, nullptr);
    s.stmt->setDataBuffer(3, values.data(), vudo::VZT_SQLT_BDOUBLE, sizeof(double), nullptr);
    for (int first = 1; first <= kRows; first += kBatch) {
      for (int r = 0; r < kBatch; ++r) {
        int x = first + r;
        ids[static_cast<std::size_t>(r)] = x;
        // Row r's name starts at byte r * 21, the same stride as the 21 passed for parameter 2.
        nameOf(x, &names[static_cast<std::size_t>(r) * 21]);
        values[static_cast<std::size_t>(r)] = x * 0.25;
      }
      // kBatch rows are taken from the first kBatch elements of each array.
      s.stmt->executeArrayUpdate(kBatch);
    }
  });
}
BENCHMARK(BM_ExecuteArrayUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
