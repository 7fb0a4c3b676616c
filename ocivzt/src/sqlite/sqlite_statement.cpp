#include "sqlite_statement.h"

#include <cctype>
#include <cstring>
#include <string>

#include "../datetime.h"
#include "../number.h"
#include "sqlite_errors.h"
#include "sqlite_types.h"

namespace ocivzt::sqlite {
namespace {

// True when only blanks, semicolons and comments follow the first statement.
bool onlyTrailingNoise(const char* tail) {
  const char* p = tail;
  while (*p != '\0') {
    if (std::isspace(static_cast<unsigned char>(*p)) || *p == ';') {
      ++p;
    } else if (p[0] == '-' && p[1] == '-') {
      while (*p != '\0' && *p != '\n') ++p;
    } else if (p[0] == '/' && p[1] == '*') {
      const char* end = std::strstr(p + 2, "*/");
      if (end == nullptr) return false;
      p = end + 2;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

SqliteStatement::SqliteStatement(std::shared_ptr<SqliteSession> session, const SqlText& sql)
    : session_(std::move(session)), db_(session_->db()) {
  std::string text = sql.render(PlaceholderStyle::QuestionNumbered);
  const char* tail = nullptr;
  if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                         &stmt_, &tail) != SQLITE_OK) {
    fail();
  }
  if (stmt_ == nullptr) throw Failure(Err::SyntaxError, "the text holds no statement");
  if (tail != nullptr && !onlyTrailingNoise(tail)) {
    throw Failure(Err::SyntaxError, std::string("one statement per text; found more after: ") + tail);
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::fail() const { throwLastError(db_); }

void SqliteStatement::bind(int position, const backend::Param& value) {
  using Kind = backend::Param::Kind;
  int rc = SQLITE_OK;
  switch (value.kind) {
    case Kind::Null: rc = sqlite3_bind_null(stmt_, position); break;
    case Kind::Integer: rc = sqlite3_bind_int64(stmt_, position, value.integer); break;
    case Kind::Real: rc = sqlite3_bind_double(stmt_, position, value.real); break;
    case Kind::Decimal: {
      // An integer goes as an integer; a value a double holds exactly (its
      // shortest text is the decimal) as a double; anything else as its exact
      // text, which a NUMERIC column keeps as it can.
      std::int64_t asInteger = 0;
      if (number::toInt64(*value.decimal, asInteger)) {
        rc = sqlite3_bind_int64(stmt_, position, asInteger);
        break;
      }
      double asDouble = number::toDouble(*value.decimal);
      OCINumber back;
      bool exact = false;
      try {
        number::fromDouble(asDouble, back);
        exact = std::memcmp(&back, value.decimal, sizeof back) == 0;
      } catch (const Failure&) {
      }
      if (exact) {
        rc = sqlite3_bind_double(stmt_, position, asDouble);
      } else {
        char text[number::kMaxTextLength + 1];
        std::size_t n = number::toText(*value.decimal, text);
        rc = sqlite3_bind_text(stmt_, position, text, static_cast<int>(n), SQLITE_TRANSIENT);
      }
      break;
    }
    case Kind::Text:
      rc = sqlite3_bind_text64(stmt_, position, value.text.data() != nullptr ? value.text.data() : "",
                               value.text.size(), SQLITE_STATIC, SQLITE_UTF8);
      break;
    case Kind::Bytes:
      rc = sqlite3_bind_blob64(stmt_, position, value.text.data() != nullptr ? value.text.data() : "",
                               value.text.size(), SQLITE_STATIC);
      break;
    case Kind::DateTime: {
      char text[datetime::kMaxIsoLength + 1];
      std::size_t n = datetime::toIso(value.datetime, text);
      rc = sqlite3_bind_text(stmt_, position, text, static_cast<int>(n), SQLITE_TRANSIENT);
      break;
    }
  }
  if (rc != SQLITE_OK) fail();
}

std::uint64_t SqliteStatement::execute(bool query) {
  onRow_ = false;
  changes_ = 0;
  changesBefore_ = sqlite3_total_changes64(db_);
  if (query) return 0;
  int rc;
  while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) fail();
  noteChanges();
  return changes_;
}

// A statement that changed nothing (DDL among them) reports 0, not the count
// SQLite keeps from an earlier statement.
void SqliteStatement::noteChanges() {
  changes_ = sqlite3_total_changes64(db_) == changesBefore_ ? 0 : static_cast<std::uint64_t>(sqlite3_changes64(db_));
}

bool SqliteStatement::next() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    onRow_ = true;
    return true;
  }
  onRow_ = false;
  if (rc == SQLITE_DONE) {
    noteChanges();
    return false;
  }
  fail();
}

std::uint64_t SqliteStatement::changes() { return changes_; }

int SqliteStatement::columnCount() { return sqlite3_column_count(stmt_); }

backend::ColumnDescription SqliteStatement::describe(int column) {
  backend::ColumnDescription out;
  const char* name = sqlite3_column_name(stmt_, column);
  out.name = name != nullptr ? name : "";
  const char* declared = sqlite3_column_decltype(stmt_, column);
  if (declared != nullptr) {
    describeDeclaredType(declared, out);
  } else {
    describeStorageClass(onRow_ ? sqlite3_column_type(stmt_, column) : SQLITE_NULL, out);
  }
  const char* table = sqlite3_column_table_name(stmt_, column);
  const char* origin = sqlite3_column_origin_name(stmt_, column);
  if (table != nullptr && origin != nullptr) {
    int notNull = 0;
    int primaryKey = 0;
    if (sqlite3_table_column_metadata(db_, sqlite3_column_database_name(stmt_, column), table, origin,
                                      nullptr, nullptr, &notNull, &primaryKey, nullptr) == SQLITE_OK) {
      out.nullable = notNull == 0;
    }
  }
  return out;
}

void SqliteStatement::cell(int column, backend::Cell& out) {
  using Kind = backend::Cell::Kind;
  // One call that takes the connection's lock; the value is read without it.
  sqlite3_value* value = sqlite3_column_value(stmt_, column);
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      out.kind = Kind::Integer;
      out.integer = sqlite3_value_int64(value);
      break;
    case SQLITE_FLOAT:
      out.kind = Kind::Real;
      out.real = sqlite3_value_double(value);
      break;
    case SQLITE_TEXT: {
      out.kind = Kind::Text;
      const unsigned char* text = sqlite3_value_text(value);
      out.text = std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_value_bytes(value)));
      break;
    }
    case SQLITE_BLOB: {
      out.kind = Kind::Bytes;
      const void* data = sqlite3_value_blob(value);
      out.text = std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(sqlite3_value_bytes(value)));
      break;
    }
    default: out.kind = Kind::Null; break;
  }
}

void SqliteStatement::reset() {
  onRow_ = false;
  sqlite3_reset(stmt_);
}

}  // namespace ocivzt::sqlite
