// A 256 MiB BLOB written through a stream in 1 MiB pieces, committed, and read
// back through a stream in a new connection: the same SHA-256, and reading it
// does not hold it in memory.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "lob_fixture.h"
#include "sha256.h"

namespace {

using vzt_test::LobDatabaseTest;

// 256 pieces of 1 MiB give the 256 MiB value.
constexpr unsigned int kPiece = 1u << 20;
constexpr unsigned int kPieces = 256;

// Piece i of the value: deterministic bytes that differ from piece to piece.
void fillPiece(std::string& piece, unsigned int i) {
  // The seed is scaled by i + 1 so each piece starts from a different state; each xorshift step
  // then fills 8 bytes. The piece size must therefore be a multiple of 8, which kPiece is.
  std::uint64_t x = 0x9E3779B97F4A7C15ull * (i + 1);
  for (std::size_t at = 0; at < piece.size(); at += 8) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    std::memcpy(&piece[at], &x, 8);
  }
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string name;
  for (std::string line; std::getline(in, line);) {
    // rfind at position 0 is a prefix test; stol skips the spaces after the colon and stops at the
    // " kB" suffix. A field that is not found yields -1.
    if (line.rfind(std::string(field) + ":", 0) == 0) return std::stol(line.substr(std::strlen(field) + 1));
  }
  return -1;
}

using LargeLob = LobDatabaseTest;

TEST_F(LargeLob, A256MiBBlobStreamedInAndOutKeepsItsHashAndIsReadInLittleMemory) {
  vzt_test::Sha256 written;
  // The row is selected FOR UPDATE so the locator can be written through.
  withRow(conn, "SELECT b FROM docs WHERE id = 1 FOR UPDATE", [&](vudo::ResultSet* rs) {
    vudo::Blob blob = rs->getBlob(1);
    vudo::Stream* stream = blob.getStream();
    std::string piece(kPiece, '\0');
    for (unsigned int i = 0; i < kPieces; ++i) {
      fillPiece(piece, i);
      written.update(piece.data(), piece.size());
      stream->writeBuffer(piece.data(), kPiece);
    }
    blob.closeStream(stream);
  });
  // The value is committed before the child connects, so its new connection reads the stored
  // bytes.
  conn->commit();
  env->terminateConnection(conn);
  conn = nullptr;

  // The read runs in a child process, so that its peak memory is its own.
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(channel[0]);
    // report stays "failed" if anything throws, which makes the parent's sscanf assertion fail and
    // print it.
    char report[160] = "failed";
    try {
      long before = statusKb("VmRSS");
      vudo::Environment* readEnv = vudo::Environment::createEnvironment();
      vudo::Connection* reader = readEnv->createConnection("test", "test", databasePath());
      vzt_test::Sha256 read;
      std::size_t total = 0;
      vudo::Statement* stmt = reader->createStatement("SELECT b FROM docs WHERE id = 1");
      vudo::ResultSet* rs = stmt->executeQuery();
      if (rs->next() == vudo::ResultSet::DATA_AVAILABLE) {
        vudo::Blob blob = rs->getBlob(1);
        vudo::Stream* stream = blob.getStream();
        std::string piece(kPiece, '\0');
        for (int n; (n = stream->readBuffer(piece.data(), kPiece)) != -1;) {
          read.update(piece.data(), static_cast<std::size_t>(n));
          total += static_cast<std::size_t>(n);
        }
        blob.closeStream(stream);
      }
      // VmHWM is the process's peak resident size; subtracting the size at the start isolates what
      // the read added.
      long peak = statusKb("VmHWM");
      stmt->closeResultSet(rs);
      reader->terminateStatement(stmt);
      readEnv->terminateConnection(reader);
      vudo::Environment::terminateEnvironment(readEnv);
      std::snprintf(report, sizeof report, "%s %zu %ld", read.hex().c_str(), total, peak - before);
    } catch (...) {
    }
    ssize_t ignored = write(channel[1], report, std::strlen(report));
    (void)ignored;
    // _exit ends the child without running atexit handlers or static destructors copied from the
    // parent.
    _exit(0);
  }
  close(channel[1]);
  std::string report;
  char buffer[160];
  // Reads until end of file, which arrives once the child exits and its write end is closed.
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A connection is opened again here for use after the child has finished.
  conn = env->createConnection("test", "test", databasePath());

  char hash[65] = {};
  std::size_t total = 0;
  long growthKb = -1;
  ASSERT_EQ(std::sscanf(report.c_str(), "%64s %zu %ld", hash, &total, &growthKb), 3) << report;
  EXPECT_EQ(total, std::size_t{kPiece} * kPieces);
  EXPECT_EQ(std::string(hash), written.hex());
  // Growth must stay under 16 MiB, a small fraction of the 256 MiB that was read.
  EXPECT_LT(growthKb, 16 * 1024) << "the read held too much of the LOB";
  RecordProperty("read_peak_memory_growth_kb", static_cast<int>(growthKb));
  std::printf("peak memory growth over the 256 MiB read: %.1f MiB\n", static_cast<double>(growthKb) / 1024.0);
}

}  // namespace
