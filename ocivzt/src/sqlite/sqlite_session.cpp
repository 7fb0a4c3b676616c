#include "sqlite_session.h"

#include <algorithm>
#include <string>
#include <vector>

#include "sqlite_backend.h"
#include "sqlite_errors.h"
#include "sqlite_query_text.h"
#include "sqlite_statement.h"

namespace ocivzt::sqlite {
namespace {

// EMPTY_BLOB() and EMPTY_CLOB(): the empty values an application inserts
// before it writes a LOB through its locator.
void emptyBlob(sqlite3_context* context, int, sqlite3_value**) { sqlite3_result_zeroblob(context, 0); }
void emptyClob(sqlite3_context* context, int, sqlite3_value**) { sqlite3_result_text(context, "", 0, SQLITE_STATIC); }

constexpr std::size_t kOpenBlobs = 4;
constexpr std::size_t kPiece = 1u << 20;

}  // namespace

std::shared_ptr<backend::Session> open(const Target& target, const std::string& /*userName*/,
                                       const std::string& /*password*/) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (target.uri) flags |= SQLITE_OPEN_URI;
  int rc = sqlite3_open_v2(target.location.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int code = db != nullptr ? sqlite3_extended_errcode(db) : rc;
    sqlite3_close_v2(db);
    Failure failure = failureFor(code, message + ": " + target.location);
    if (failure.code() == Err::StatementFailed) throw Failure(Err::ConnectionFailed, failure.detail());
    throw failure;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, target.busyTimeoutMs);
  auto session = std::make_shared<SqliteSession>(db);
  const int deterministic = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  if (sqlite3_create_function_v2(db, "empty_blob", 0, deterministic, nullptr, emptyBlob, nullptr, nullptr,
                                 nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "empty_clob", 0, deterministic, nullptr, emptyClob, nullptr, nullptr,
                                 nullptr) != SQLITE_OK) {
    throwLastError(db);
  }
  // Foreign keys are checked, as on every other database.
  char* message = nullptr;
  if (sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    throw failureFor(sqlite3_extended_errcode(db), text);
  }
  return session;
}

SqliteSession::SqliteSession(sqlite3* db) : db_(db) {}

SqliteSession::~SqliteSession() {
  closeBlobs();
  sqlite3_finalize(begin_);
  sqlite3_finalize(commit_);
  sqlite3_finalize(rollback_);
  // Closing rolls back a transaction still open.
  sqlite3_close_v2(db_);
}

std::unique_ptr<backend::Statement> SqliteSession::prepare(const SqlText& sql) {
  return std::make_unique<SqliteStatement>(shared_from_this(), sql);
}

sqlite3_stmt* SqliteSession::prepareControl(const char* text) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    throwLastError(db_);
  }
  return statement;
}

void SqliteSession::run(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (rc != SQLITE_DONE) throwLastError(db_);
}

// A transaction opens before the first statement that changes data or schema.
// Queries outside a transaction read the latest committed state, and
// statements such as PRAGMA, which SQLite refuses or ignores inside a
// transaction, run as they are.
void SqliteSession::beginFor(ub2 statementType) {
  bool changes = statementType >= OCI_STMT_UPDATE && statementType <= OCI_STMT_DECLARE;
  if (!changes || !sqlite3_get_autocommit(db_)) return;
  if (begin_ == nullptr) begin_ = prepareControl("BEGIN IMMEDIATE");
  run(begin_);
}

void SqliteSession::commit() {
  // An open incremental-I/O handle would keep the transaction from ending.
  closeBlobs();
  if (sqlite3_get_autocommit(db_)) return;
  if (commit_ == nullptr) commit_ = prepareControl("COMMIT");
  run(commit_);
}

void SqliteSession::rollback() {
  closeBlobs();
  if (sqlite3_get_autocommit(db_)) return;
  if (rollback_ == nullptr) rollback_ = prepareControl("ROLLBACK");
  run(rollback_);
}

bool SqliteSession::inTransaction() { return !sqlite3_get_autocommit(db_); }

// ------------------------------------------------------------------ LOBs
//
// A stored LOB is reached with SQLite's incremental blob I/O on its table,
// column and rowid. Handles stay open between calls (a few, most recently
// used kept) and close at the end of a value, when their locators go, and
// before a commit or rollback. An open handle outside a transaction holds
// the database's read lock, as an open query does.

std::string SqliteSession::rowidName(const std::string& schema, const std::string& table) {
  // Asked anew each time: a table may have been made again with other columns.
  sqlite3_stmt* columns = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM pragma_table_xinfo(?1, ?2) WHERE name = ?3 COLLATE NOCASE", -1,
                         &columns, nullptr) != SQLITE_OK) {
    throwLastError(db_);
  }
  std::string name;
  for (const char* candidate : {"rowid", "_rowid_", "oid"}) {
    sqlite3_bind_text(columns, 1, table.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(columns, 2, schema.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(columns, 3, candidate, -1, SQLITE_STATIC);
    int rc = sqlite3_step(columns);
    sqlite3_reset(columns);
    if (rc == SQLITE_DONE) {
      name = candidate;
      break;
    }
    if (rc != SQLITE_ROW) {
      sqlite3_finalize(columns);
      throwLastError(db_);
    }
  }
  sqlite3_finalize(columns);
  return name;
}

void SqliteSession::lobFailure(const backend::StoredLob& lob) {
  std::string message = sqlite3_errmsg(db_);
  int code = sqlite3_extended_errcode(db_);
  if ((code & 0xff) == SQLITE_ERROR &&
      (message.find("no such rowid") != std::string::npos || message.find("cannot open value") != std::string::npos)) {
    throw Failure(Err::InvalidLobLocator, "the row of the LOB in " + lob.table + "." + lob.column +
                                              " no longer holds it (" + message + ")");
  }
  throwLastError(db_);
}

sqlite3_blob* SqliteSession::blobFor(const backend::StoredLob& lob, bool write) {
  auto found = std::find_if(blobs_.begin(), blobs_.end(), [&](const OpenBlob& b) { return b.lob == lob; });
  if (found != blobs_.end()) {
    if (write && !found->writable) {
      sqlite3_blob_close(found->handle);
      blobs_.erase(found);
    } else {
      std::rotate(found, found + 1, blobs_.end());
      return blobs_.back().handle;
    }
  }
  if (blobs_.size() >= kOpenBlobs) {
    sqlite3_blob_close(blobs_.front().handle);
    blobs_.erase(blobs_.begin());
  }
  sqlite3_blob* handle = nullptr;
  if (sqlite3_blob_open(db_, lob.schema.c_str(), lob.table.c_str(), lob.column.c_str(), lob.row, write ? 1 : 0,
                        &handle) != SQLITE_OK) {
    sqlite3_blob_close(handle);
    lobFailure(lob);
  }
  blobs_.push_back(OpenBlob{lob, handle, write});
  return handle;
}

void SqliteSession::closeBlob(const backend::StoredLob& lob) {
  for (auto it = blobs_.begin(); it != blobs_.end();) {
    if (it->lob == lob) {
      sqlite3_blob_close(it->handle);
      it = blobs_.erase(it);
    } else {
      ++it;
    }
  }
}

void SqliteSession::closeBlobs() {
  for (OpenBlob& b : blobs_) sqlite3_blob_close(b.handle);
  blobs_.clear();
}

// A handle whose row changed since it opened answers SQLITE_ABORT: it is
// opened again on the row as it is now.
void SqliteSession::reopen(const backend::StoredLob& lob, bool write) {
  closeBlob(lob);
  blobFor(lob, write);
}

std::uint64_t SqliteSession::lobLength(const backend::StoredLob& lob) {
  sqlite3_blob* handle = blobFor(lob, false);
  char none = 0;
  if (sqlite3_blob_read(handle, &none, 0, 0) == SQLITE_ABORT) {
    reopen(lob, false);
    handle = blobFor(lob, false);
  }
  return static_cast<std::uint64_t>(sqlite3_blob_bytes(handle));
}

std::size_t SqliteSession::lobRead(const backend::StoredLob& lob, std::uint64_t offset, void* out, std::size_t n) {
  for (int attempt = 0;; ++attempt) {
    sqlite3_blob* handle = blobFor(lob, false);
    auto size = static_cast<std::uint64_t>(sqlite3_blob_bytes(handle));
    std::size_t count = offset >= size ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(n, size - offset));
    int rc = sqlite3_blob_read(handle, out, static_cast<int>(count), static_cast<int>(std::min<std::uint64_t>(offset, size)));
    if (rc == SQLITE_ABORT && attempt == 0) {
      reopen(lob, false);
      continue;
    }
    if (rc != SQLITE_OK) lobFailure(lob);
    // At the end of the value the handle goes, with the read lock it holds.
    if (offset + count >= size) closeBlob(lob);
    return count;
  }
}

void SqliteSession::lobWrite(const backend::StoredLob& lob, std::uint64_t offset, const void* data, std::size_t n) {
  for (int attempt = 0;; ++attempt) {
    sqlite3_blob* handle = blobFor(lob, true);
    int rc = sqlite3_blob_write(handle, data, static_cast<int>(n), static_cast<int>(offset));
    if (rc == SQLITE_ABORT && attempt == 0) {
      reopen(lob, true);
      continue;
    }
    if (rc != SQLITE_OK) lobFailure(lob);
    return;
  }
}

// The new value is written whole with an UPDATE of the row. Bytes go in as a
// zero-filled value of the right length that is then written in pieces, so
// neither side holds the value in memory; text (which zero-filling would turn
// into bytes) is bound whole, from memory or from a mapping of its file.
void SqliteSession::lobReplace(const backend::StoredLob& lob, const backend::LobSource& content) {
  closeBlob(lob);
  std::string rowid = rowidName(lob.schema, lob.table);
  if (rowid.empty()) throw Failure(Err::InvalidLobLocator, "the table " + lob.table + " has no reachable rowid");
  bool inPieces = !lob.text && !content.inMemory();
  std::string sql = "UPDATE " + quoteName(lob.schema) + "." + quoteName(lob.table) + " SET " + quoteName(lob.column) +
                    (inPieces ? " = zeroblob(?1)" : " = ?1") + " WHERE " + rowid + " = ?2";
  sqlite3_stmt* update = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &update, nullptr) != SQLITE_OK) throwLastError(db_);
  std::shared_ptr<const void> keep;
  int rc = SQLITE_OK;
  if (inPieces) {
    rc = sqlite3_bind_int64(update, 1, static_cast<sqlite3_int64>(content.size()));
  } else {
    std::string_view bytes = content.whole(keep);
    const char* data = bytes.data() != nullptr ? bytes.data() : "";
    rc = lob.text ? sqlite3_bind_text64(update, 1, data, bytes.size(), SQLITE_STATIC, SQLITE_UTF8)
                  : sqlite3_bind_blob64(update, 1, data, bytes.size(), SQLITE_STATIC);
  }
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(update, 2, lob.row);
  if (rc == SQLITE_OK) rc = sqlite3_step(update);
  sqlite3_finalize(update);
  if (rc != SQLITE_DONE) throwLastError(db_);
  if (sqlite3_changes(db_) == 0) {
    throw Failure(Err::InvalidLobLocator, "the row of the LOB in " + lob.table + "." + lob.column + " no longer exists");
  }
  if (!inPieces) return;
  std::vector<char> piece(kPiece);
  for (std::uint64_t at = 0; at < content.size();) {
    std::size_t got = content.read(at, piece.data(), piece.size());
    if (got == 0) break;
    lobWrite(lob, at, piece.data(), got);
    at += got;
  }
  closeBlob(lob);
}

void SqliteSession::lobReleased(const backend::StoredLob& lob) { closeBlob(lob); }

}  // namespace ocivzt::sqlite
