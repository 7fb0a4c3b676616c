// The cost of executeUpdate of a one-row INSERT, with the trace off and with
// the trace at level 14 written to a file.
#include <benchmark/benchmark.h>
#include <occivzt.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "vztTrace.h"

namespace {

class Session {
 public:
  Session() {
    env_ = vudo::Environment::createEnvironment();
    conn_ = env_->createConnection("bench", "bench", "");
    stmt_ = conn_->createStatement("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, value REAL)");
    stmt_->executeUpdate();
    stmt_->setSQL("INSERT INTO t (name, value) VALUES ('twenty characters...', 1.5)");
  }
  ~Session() {
    conn_->terminateStatement(stmt_);
    env_->terminateConnection(conn_);
    vudo::Environment::terminateEnvironment(env_);
  }
  vudo::Statement* statement() { return stmt_; }

 private:
  vudo::Environment* env_;
  vudo::Connection* conn_;
  vudo::Statement* stmt_;
};

void BM_ExecuteUpdateTraceOff(benchmark::State& state) {
  vzt_set_trace_level(100);
  Session session;
  for (auto _ : state) benchmark::DoNotOptimize(session.statement()->executeUpdate());
}
BENCHMARK(BM_ExecuteUpdateTraceOff);

void BM_ExecuteUpdateTraceToFile(benchmark::State& state) {
  char path[] = "/tmp/occivzt-bench-trace-XXXXXX";
  int fd = mkstemp(path);
  close(fd);
  vzt_set_trace_file(path);
  vzt_set_trace_level(14);
  {
    Session session;
    for (auto _ : state) benchmark::DoNotOptimize(session.statement()->executeUpdate());
  }
  vzt_set_trace_level(100);
  vzt_set_trace_file(nullptr);
  std::remove(path);
}
BENCHMARK(BM_ExecuteUpdateTraceToFile);

// A trace line whose level is above the log's level: the whole cost of a
// disabled line.
void BM_DisabledTraceCheck(benchmark::State& state) {
  vzt_set_trace_level(100);
  for (auto _ : state) {
    bool on = vudo::trace::currentLevel() <= 14;
    benchmark::DoNotOptimize(on);
  }
}
BENCHMARK(BM_DisabledTraceCheck);

}  // namespace

BENCHMARK_MAIN();
