#include "sqlite_session.h"

#include <string>

#include "sqlite_backend.h"
#include "sqlite_errors.h"
#include "sqlite_statement.h"

namespace ocivzt::sqlite {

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
  if (sqlite3_get_autocommit(db_)) return;
  if (commit_ == nullptr) commit_ = prepareControl("COMMIT");
  run(commit_);
}

void SqliteSession::rollback() {
  if (sqlite3_get_autocommit(db_)) return;
  if (rollback_ == nullptr) rollback_ = prepareControl("ROLLBACK");
  run(rollback_);
}

bool SqliteSession::inTransaction() { return !sqlite3_get_autocommit(db_); }

}  // namespace ocivzt::sqlite
