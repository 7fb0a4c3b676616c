// Reading a 256 MiB BLOB of a file database in 1 MiB pieces: a raw loop of
// SQLite's incremental blob reads beside a Blob's stream (the query, the
// locator and the stream included). Rates are bytes per second.
#include <benchmark/benchmark.h>
#include <occivzt.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// 1 << 20 = 1048576 bytes per read.
constexpr int kPiece = 1 << 20;
constexpr int kPieces = 256;
// 1048576 * 256 = 268435456, the zeroblob size below. The int64 type keeps iterations * kBytes
// 64-bit in SetBytesProcessed.
constexpr std::int64_t kBytes = std::int64_t{kPiece} * kPieces;

// A file database with one 256 MiB BLOB, made once for the whole run.
const std::string& database() {
  static const std::string path = [] {
    std::string p = "/tmp/occivzt-bench-lob-" + std::to_string(getpid()) + ".db";
    std::remove(p.c_str());
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    // zeroblob reserves the full size up front, because SQLite's incremental blob writes can
    // change bytes but cannot grow a blob.
    sqlite3_exec(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, b BLOB);"
                     "INSERT INTO t VALUES (1, zeroblob(268435456));",
                 nullptr, nullptr, nullptr);
    sqlite3_blob* blob = nullptr;
    // Opens row 1 for writing; the flag 1 means read-write.
    sqlite3_blob_open(db, "main", "t", "b", 1, 1, &blob);
    std::string piece(kPiece, '\0');
    for (int i = 0; i < kPieces; ++i) {
      // The byte pattern depends on both the piece and the position, so the pieces are not
      // identical. The char cast wraps the values.
      for (int k = 0; k < kPiece; ++k) piece[static_cast<std::size_t>(k)] = static_cast<char>(i * 31 + k * 7);
      // The largest offset, 255 * 1048576, still fits in an int.
      sqlite3_blob_write(blob, piece.data(), kPiece, i * kPiece);
    }
    sqlite3_blob_close(blob);
    sqlite3_close(db);
    std::atexit([] { std::remove(database().c_str()); });
    return p;
  }();
  return path;
}

void BM_RawBlobRead(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(database().c_str(), &db);
  std::string piece(kPiece, '\0');
  for (auto _ : state) {
    sqlite3_blob* blob = nullptr;
    // Flag 0 opens the blob read-only. The handle is opened inside the loop, just as the stream
    // benchmark runs its query inside the loop.
    sqlite3_blob_open(db, "main", "t", "b", 1, 0, &blob);
    long sum = 0;
    for (int i = 0; i < kPieces; ++i) {
      sqlite3_blob_read(blob, piece.data(), kPiece, i * kPiece);
      sum += piece[0];
    }
    sqlite3_blob_close(blob);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_close(db);
  state.SetBytesProcessed(state.iterations() * kBytes);
}
// Each benchmark runs for at least two seconds, instead of a fixed iteration count.
BENCHMARK(BM_RawBlobRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StreamRead(benchmark::State& state) {
  vudo::Environment* env = vudo::Environment::createEnvironment();
  vudo::Connection* conn = env->createConnection("bench", "bench", database());
  vudo::Statement* stmt = conn->createStatement("SELECT b FROM t WHERE id = 1");
  std::string piece(kPiece, '\0');
  for (auto _ : state) {
    vudo::ResultSet* rs = stmt->executeQuery();
    // The query returns a single row, so one next() is enough to reach the locator.
    rs->next();
    vudo::Blob blob = rs->getBlob(1);
    vudo::Stream* stream = blob.getStream();
    long sum = 0;
    std::int64_t total = 0;
    // readBuffer returns up to kPiece bytes per call and -1 at the end. The byte counts are summed
    // into total.
    for (int n; (n = stream->readBuffer(piece.data(), kPiece)) != -1;) {
      sum += piece[0];
      total += n;
    }
    blob.closeStream(stream);
    stmt->closeResultSet(rs);
    // Confirms that the stream delivered the whole blob, so a short read cannot pass as a fast
    // one.
    if (total != kBytes) state.SkipWithError("the stream read a wrong amount");
    benchmark::DoNotOptimize(sum);
  }
  conn->terminateStatement(stmt);
  env->terminateConnection(conn);
  vudo::Environment::terminateEnvironment(env);
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_StreamRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
