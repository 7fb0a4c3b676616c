/*
 * Maps a SQLite result code and message to a Failure. failureFor first matches exact extended
 * codes for particular constraint kinds, then the primary code in the low byte. For a generic
 * SQLITE_ERROR it goes by SQLite's message text. throwLastError feeds it the last code and message
 * of a connection.
 */
#include "sqlite_errors.h"

namespace ocivzt::sqlite {
namespace {

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Matches substrings of SQLite's messages in a fixed order, and the first match wins. A message
// that matches nothing gives StatementFailed.
Err conditionOfGenericError(const std::string& message) {
  if (contains(message, "no such table") || contains(message, "no such view")) return Err::UndefinedTable;
  if (contains(message, "no such column") || contains(message, "has no column named")) {
    return Err::UndefinedColumn;
  }
  if (contains(message, "syntax error") || contains(message, "incomplete input") ||
      contains(message, "unrecognized token")) {
    return Err::SyntaxError;
  }
  if (contains(message, "already exists")) return Err::DuplicateObject;
  if (contains(message, "no such function") || contains(message, "wrong number of arguments")) {
    return Err::UndefinedFunction;
  }
  if (contains(message, "integer overflow")) return Err::NumericOverflow;
  return Err::StatementFailed;
}

}  // namespace

Failure failureFor(int extendedCode, const std::string& message) {
  // Exact extended codes come first. After masking they would all fall into SQLITE_CONSTRAINT.
  switch (extendedCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
      return Failure(Err::UniqueViolation, message);
    case SQLITE_CONSTRAINT_NOTNULL: return Failure(Err::NotNullViolation, message);
    case SQLITE_CONSTRAINT_FOREIGNKEY: return Failure(Err::ForeignKeyViolation, message);
    case SQLITE_CONSTRAINT_CHECK: return Failure(Err::CheckViolation, message);
    case SQLITE_MISMATCH: return Failure(Err::StatementFailed, message, "42804");
    default: break;
  }
  // The low byte is the primary result code, so SQLITE_BUSY_SNAPSHOT, for example, maps to Busy.
  switch (extendedCode & 0xff) {
    case SQLITE_CONSTRAINT: return Failure(Err::ConstraintViolation, message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Failure(Err::Busy, message);
    case SQLITE_READONLY: return Failure(Err::ReadOnlyDatabase, message);
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB: return Failure(Err::ConnectionFailed, message);
    case SQLITE_NOMEM: return Failure(Err::OutOfMemory, message);
    case SQLITE_TOOBIG: return Failure(Err::ValueTooLarge, message);
    case SQLITE_RANGE: return Failure(Err::InvalidPosition, message);
    case SQLITE_AUTH:
    case SQLITE_PERM: return Failure(Err::LogonRefused, message);
    case SQLITE_ERROR: return Failure(conditionOfGenericError(message), message);
    default: return Failure(Err::StatementFailed, message);
  }
}

void throwLastError(sqlite3* db) {
  throw failureFor(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

}  // namespace ocivzt::sqlite
