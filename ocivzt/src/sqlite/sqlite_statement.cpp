/*
 * Runs one SQL statement on a SQLite connection. The constructor renders the text with numbered
 * placeholders, takes a trailing FOR UPDATE off a select, prepares it, refuses a second statement
 * in the same text, and for a query may rewrite the select list so that LOB columns come back as
 * their type plus the table's rowid. bind sets parameters on the running statement. execute runs a
 * non-query to completion and records its change count, but only prepares a query, whose rows next
 * then steps. cell and lobCell read the current row, and describe reads the columns as written.
 * For a rewritten LOB column, a per-column value query fetches the value by rowid; it is cleared
 * by execute, next and reset, so it steps at most once per row.
 */
#include "sqlite_statement.h"

#include <cctype>
#include <cstring>
#include <string>

#include "../datetime.h"
#include "../number.h"
#include "sqlite_errors.h"
#include "sqlite_query_text.h"
#include "sqlite_types.h"

namespace ocivzt::sqlite {
namespace {

// True when only blanks, semicolons and comments follow the first statement.
bool onlyTrailingNoise(const char* tail) {
  const char* p = tail;
  // A "--" comment runs to the next newline or to the end. For example, the tail "; -- done\n"
  // passes, while "; SELECT 1" does not.
  while (*p != '\0') {
    if (std::isspace(static_cast<unsigned char>(*p)) || *p == ';') {
      ++p;
    } else if (p[0] == '-' && p[1] == '-') {
      while (*p != '\0' && *p != '\n') ++p;
    } else if (p[0] == '/' && p[1] == '*') {
      // An unclosed block comment counts as further text, so the whole text is refused.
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
  // Numbered "?N" placeholders make a bind position N reach the placeholder of the same number.
  std::string text = sql.render(PlaceholderStyle::QuestionNumbered);
  // Only selects are checked; execute later takes the write lock in place of the clause.
  if (sql.statementType == OCI_STMT_SELECT) forUpdate_ = stripForUpdate(text);
  stmt_ = prepareText(text);
  // columns_ counts the select list as written. Statements with no columns, such as DML or DDL,
  // never get the LOB rewrite.
  columns_ = sqlite3_column_count(stmt_);
  if (columns_ > 0) reachLobsInRows(text);
}

sqlite3_stmt* SqliteStatement::prepareText(const std::string& text) {
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  // tail is set to the first byte SQLite did not parse, which is what lets a second statement be
  // detected.
  if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                         &tail) != SQLITE_OK) {
    fail();
  }
  // SQLite reports success with no statement when the text holds only blanks or comments.
  if (statement == nullptr) throw Failure(Err::SyntaxError, "the text holds no statement");
  if (tail != nullptr && !onlyTrailingNoise(tail)) {
    // The constructor is throwing, so the destructor will not run, and the statement must be
    // finalized here.
    sqlite3_finalize(statement);
    throw Failure(Err::SyntaxError, std::string("one statement per text; found more after: ") + tail);
  }
  return statement;
}

SqliteStatement::~SqliteStatement() {
  // meta_ is null when no rewrite was kept, and finalizing a null statement does nothing.
  for (sqlite3_stmt* query : valueQueries_) sqlite3_finalize(query);
  sqlite3_finalize(stmt_);
  sqlite3_finalize(meta_);
}

// A LOB column of a query over one table is reached in its row: the query
// runs with the column's type in its place and the table's rowid added, so
// fetching a row never reads the LOB, and a locator names the table, column
// and rowid for incremental I/O. Where the text cannot be rewritten so
// (DISTINCT, compound queries, WITH, LOB columns of several tables, views,
// expressions, a table without rowid), or the rewrite does not check out, the
// query runs as written and its LOB values are fetched as read-only copies.
void SqliteStatement::reachLobsInRows(const std::string& text) {
  const int n = columns_;
  std::vector<bool> isLob(static_cast<std::size_t>(n), false);
  std::string schema, table;
  bool any = false;
  // This first pass keeps only columns read straight from a table column whose declared type maps
  // to CLOB or BLOB. Expressions have no origin and are skipped. A LOB column from a second table
  // or schema abandons the rewrite.
  for (int c = 0; c < n; ++c) {
    const char* declared = sqlite3_column_decltype(stmt_, c);
    const char* tableName = sqlite3_column_table_name(stmt_, c);
    const char* origin = sqlite3_column_origin_name(stmt_, c);
    const char* database = sqlite3_column_database_name(stmt_, c);
    if (declared == nullptr || tableName == nullptr || origin == nullptr || database == nullptr) continue;
    backend::ColumnDescription d;
    describeDeclaredType(declared, d);
    if (d.dataType != SQLT_CLOB && d.dataType != SQLT_BLOB) continue;
    if (!any) {
      schema = database;
      table = tableName;
      any = true;
    } else if (schema != database || table != tableName) {
      return;
    }
    isLob[static_cast<std::size_t>(c)] = true;
  }
  if (!any) return;

  SelectList list;
  if (!parseSelectList(text, list)) return;
  int stars = 0;
  for (const SelectList::Item& item : list.items) stars += item.star ? 1 : 0;
  int plain = static_cast<int>(list.items.size()) - stars;
  // A star is matched to the columns the plain items leave over. For example, "SELECT id, * FROM
  // t" with t holding three columns gives n = 4, plain = 1 and starWidth = 3. Without a star the
  // items must match the columns one for one, and two stars cannot be split.
  if (stars > 1 || (stars == 0 && plain != n) || (stars == 1 && plain > n)) return;
  const int starWidth = n - plain;

  std::vector<std::string> lobColumn(static_cast<std::size_t>(n));
  std::string items;
  int c = 0;
  // Each name is quoted by bracketName. A LOB column becomes typeof(name), so the row carries only
  // "null", "integer", "real", "text" or "blob" and never the LOB itself. A column of another
  // table fails the rewrite.
  auto nameOf = [&](int column, std::string& out) {
    const char* origin = sqlite3_column_origin_name(stmt_, column);
    const char* tableName = sqlite3_column_table_name(stmt_, column);
    if (origin == nullptr || tableName == nullptr || table != tableName || !bracketName(origin, out)) return false;
    if (isLob[static_cast<std::size_t>(column)]) {
      lobColumn[static_cast<std::size_t>(column)] = origin;
      out = "typeof(" + out + ")";
    }
    return true;
  };
  for (const SelectList::Item& item : list.items) {
    int width = item.star ? starWidth : 1;
    bool hasLob = false;
    // An item touching no LOB column is copied as written, keeping its aliases and expressions. An
    // item that touches one is rebuilt from column names, and a star is expanded into every column
    // it covers.
    for (int j = c; j < c + width; ++j) hasLob = hasLob || isLob[static_cast<std::size_t>(j)];
    std::string part;
    if (!hasLob) {
      part = text.substr(item.offset, item.length);
    } else {
      for (int j = c; j < c + width; ++j) {
        std::string name;
        if (!nameOf(j, name)) return;
        if (!part.empty()) part += ", ";
        part += name;
      }
    }
    if (!items.empty()) items += ", ";
    items += part;
    c += width;
  }
  std::string rowid = session_->rowidName(schema, table);
  if (rowid.empty()) return;
  // For example, "SELECT id, doc FROM t WHERE k = ?1", with doc a CLOB, becomes "SELECT id,
  // typeof(doc), rowid FROM t WHERE k = ?1", with doc quoted.
  std::string rewritten = text.substr(0, list.listStart) + items + ", " + rowid + " " + text.substr(list.fromOffset);

  sqlite3_stmt* candidate = nullptr;
  if (sqlite3_prepare_v3(db_, rewritten.c_str(), static_cast<int>(rewritten.size()), SQLITE_PREPARE_PERSISTENT,
                         &candidate, nullptr) != SQLITE_OK ||
      candidate == nullptr) {
    sqlite3_finalize(candidate);
    return;
  }
  auto same = [](const char* a, const char* b) { return (a == nullptr) == (b == nullptr) && (a == nullptr || std::strcmp(a, b) == 0); };
  // The rewrite is kept only when it has exactly one more column, and that column is an INTEGER
  // from the same table and schema. In addition, each non-LOB column must keep its declared type,
  // table and origin. Otherwise the candidate is dropped and the query runs as written.
  bool sound = sqlite3_column_count(candidate) == n + 1;
  if (sound) {
    const char* rowidTable = sqlite3_column_table_name(candidate, n);
    const char* rowidDatabase = sqlite3_column_database_name(candidate, n);
    const char* rowidType = sqlite3_column_decltype(candidate, n);
    sound = rowidTable != nullptr && table == rowidTable && rowidDatabase != nullptr && schema == rowidDatabase &&
            rowidType != nullptr && sqlite3_stricmp(rowidType, "INTEGER") == 0;
  }
  for (int j = 0; sound && j < n; ++j) {
    if (isLob[static_cast<std::size_t>(j)]) continue;
    sound = same(sqlite3_column_decltype(candidate, j), sqlite3_column_decltype(stmt_, j)) &&
            same(sqlite3_column_table_name(candidate, j), sqlite3_column_table_name(stmt_, j)) &&
            same(sqlite3_column_origin_name(candidate, j), sqlite3_column_origin_name(stmt_, j));
  }
  if (!sound) {
    sqlite3_finalize(candidate);
    return;
  }
  // meta_ keeps the original for describe, while stmt_ now runs the rewrite. The hidden rowid sits
  // at index n, past columns_.
  meta_ = stmt_;
  stmt_ = candidate;
  rowidColumn_ = n;
  lobSchema_ = schema;
  lobTable_ = table;
  rowidName_ = rowid;
  lobColumn_ = std::move(lobColumn);
  // There is one lazily prepared slot per column, but only LOB columns ever fill theirs.
  valueQueries_.assign(static_cast<std::size_t>(n), nullptr);
  valueStepped_.assign(static_cast<std::size_t>(n), false);
}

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
      double asDouble = 0;
      switch (number::representation(*value.decimal, asInteger, asDouble)) {
        case number::Representation::Integer: rc = sqlite3_bind_int64(stmt_, position, asInteger); break;
        case number::Representation::Real: rc = sqlite3_bind_double(stmt_, position, asDouble); break;
        case number::Representation::Text: {
          // The local buffer goes out of scope, so SQLITE_TRANSIENT makes SQLite copy it at once.
          char text[number::kMaxTextLength + 1];
          std::size_t n = number::toText(*value.decimal, text);
          rc = sqlite3_bind_text(stmt_, position, text, static_cast<int>(n), SQLITE_TRANSIENT);
          break;
        }
      }
      break;
    }
    case Kind::Text:
      // With SQLITE_STATIC, SQLite keeps the pointer rather than a copy. A null data pointer would
      // bind SQL NULL, so "" makes an empty value bind as empty text instead.
      rc = sqlite3_bind_text64(stmt_, position, value.text.data() != nullptr ? value.text.data() : "",
                               value.text.size(), SQLITE_STATIC, SQLITE_UTF8);
      break;
    case Kind::Bytes:
      // As with text, "" keeps an empty byte string from binding as NULL.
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
  resetValueQueries();
  changes_ = 0;
  // noteChanges compares the connection's total against this snapshot.
  changesBefore_ = sqlite3_total_changes64(db_);
  if (query) {
    // FOR UPDATE takes the database's write lock: the query runs in the
    // session's transaction, which writes through its locators join.
    if (forUpdate_) session_->beginFor(OCI_STMT_UPDATE);
    // A query is not stepped here; its rows come from next.
    return 0;
  }
  int rc;
  // Any rows a non-query yields are stepped through and discarded.
  while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) fail();
  noteChanges();
  return changes_;
}

// A statement that changed nothing (DDL among them) reports 0, not the count
// SQLite keeps from an earlier statement.
void SqliteStatement::noteChanges() {
  // For example, if the total stays at 10 across a CREATE TABLE, the result is 0 even though
  // sqlite3_changes64 still reports 3 from an earlier insert. If an UPDATE raises the total from
  // 10 to 12, the result is sqlite3_changes64, which is 2.
  changes_ = sqlite3_total_changes64(db_) == changesBefore_ ? 0 : static_cast<std::uint64_t>(sqlite3_changes64(db_));
}

bool SqliteStatement::next() {
  // The value queries are reset first, so the new row's LOB values are fetched anew.
  resetValueQueries();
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
  // fail throws, so a step error never returns.
  fail();
}

std::uint64_t SqliteStatement::changes() { return changes_; }

int SqliteStatement::columnCount() { return columns_; }

backend::ColumnDescription SqliteStatement::describe(int column) {
  backend::ColumnDescription out;
  // meta_ gives the names and types of the query as written, not the typeof() items or the rowid.
  sqlite3_stmt* text = meta_ != nullptr ? meta_ : stmt_;  // the columns as written
  const char* name = sqlite3_column_name(text, column);
  out.name = name != nullptr ? name : "";
  const char* declared = sqlite3_column_decltype(text, column);
  if (declared != nullptr) {
    describeDeclaredType(declared, out);
  } else {
    // A column with no declared type, such as an expression, is described by the current row's
    // storage class. Before any row it is described as text of the default size.
    describeStorageClass(onRow_ ? sqlite3_column_type(stmt_, column) : SQLITE_NULL, out);
  }
  const char* table = sqlite3_column_table_name(text, column);
  const char* origin = sqlite3_column_origin_name(text, column);
  if (table != nullptr && origin != nullptr) {
    int notNull = 0;
    int primaryKey = 0;
    if (sqlite3_table_column_metadata(db_, sqlite3_column_database_name(text, column), table, origin,
                                      nullptr, nullptr, &notNull, &primaryKey, nullptr) == SQLITE_OK) {
      // nullable is only touched when the metadata lookup succeeds; otherwise it keeps the default
      // ColumnDescription gives it.
      out.nullable = notNull == 0;
    }
  }
  return out;
}

namespace {

void readCell(sqlite3_stmt* statement, int column, backend::Cell& out) {
  using Kind = backend::Cell::Kind;
  // One call that takes the connection's lock; the value is read without it.
  sqlite3_value* value = sqlite3_column_value(statement, column);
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
      // The views point into memory SQLite owns, valid until the statement steps or resets.
      // Calling sqlite3_value_text before sqlite3_value_bytes makes the byte count that of the
      // UTF-8 text.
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

}  // namespace

// The value of a LOB column reached in its row, read whole: for a define that
// asked for the value rather than a locator.
sqlite3_stmt* SqliteStatement::valueQuery(int column) {
  auto c = static_cast<std::size_t>(column);
  // query is a reference into valueQueries_, so preparing it here fills the slot for later rows.
  sqlite3_stmt*& query = valueQueries_[c];
  if (query == nullptr) {
    std::string name;
    // For example, column doc of main.t with rowid name "rowid" gives "SELECT doc FROM main.t
    // WHERE rowid = ?1", with the names quoted.
    bracketName(lobColumn_[c], name);
    std::string sql = "SELECT " + name + " FROM " + quoteName(lobSchema_) + "." + quoteName(lobTable_) + " WHERE " +
                      rowidName_ + " = ?1";
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &query, nullptr) != SQLITE_OK) fail();
  }
  // The query steps at most once per row; resetValueQueries clears the mark on each execute, next
  // and reset.
  if (!valueStepped_[c]) {
    sqlite3_reset(query);
    sqlite3_bind_int64(query, 1, sqlite3_column_int64(stmt_, rowidColumn_));
    int rc = sqlite3_step(query);
    if (rc != SQLITE_ROW) {
      sqlite3_reset(query);
      // SQLITE_DONE means no row has that rowid any more, because it went away after the outer
      // query read it.
      if (rc == SQLITE_DONE) throw Failure(Err::InvalidLobLocator, "the row of the LOB no longer exists");
      fail();
    }
    valueStepped_[c] = true;
  }
  return query;
}

void SqliteStatement::resetValueQueries() {
  for (std::size_t c = 0; c < valueQueries_.size(); ++c) {
    if (valueStepped_[c]) sqlite3_reset(valueQueries_[c]);
    valueStepped_[c] = false;
  }
}

void SqliteStatement::cell(int column, backend::Cell& out) {
  if (rowidColumn_ >= 0 && !lobColumn_[static_cast<std::size_t>(column)].empty()) {
    // stmt_ holds the typeof() text here: "null" means the stored value is NULL, and anything else
    // is read whole through the value query.
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL ||
        std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)), "null") == 0) {
      out.kind = backend::Cell::Kind::Null;
      return;
    }
    readCell(valueQuery(column), 0, out);
    return;
  }
  readCell(stmt_, column, out);
}

void SqliteStatement::lobCell(int column, backend::LobCell& out) {
  // Columns not reached in their row go to the base class.
  if (rowidColumn_ < 0 || lobColumn_[static_cast<std::size_t>(column)].empty()) {
    backend::Statement::lobCell(column, out);
    return;
  }
  const char* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  std::string_view kind = type != nullptr ? type : "null";
  // "blob" and "text" become locators. "integer" and "real" take the last branch.
  if (kind == "null") {
    out.kind = backend::LobCell::Kind::Null;
  } else if (kind == "blob" || kind == "text") {
    out.kind = backend::LobCell::Kind::Stored;
    out.stored.schema = lobSchema_;
    out.stored.table = lobTable_;
    out.stored.column = lobColumn_[static_cast<std::size_t>(column)];
    out.stored.row = sqlite3_column_int64(stmt_, rowidColumn_);
    // The locator names schema, table, column and rowid, which is what the session's LOB calls
    // receive.
    out.stored.text = kind == "text";
  } else {
    // A number in a LOB column: its text, as a value.
    sqlite3_stmt* query = valueQuery(column);
    out.kind = backend::LobCell::Kind::Value;
    // The view points into the value query's row and lasts only until that query is reset on the
    // next row.
    out.value = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)),
                                 static_cast<std::size_t>(sqlite3_column_bytes(query, 0)));
  }
}

void SqliteStatement::reset() {
  onRow_ = false;
  resetValueQueries();
  // sqlite3_reset keeps the bound parameters, so the statement can run again with the same values.
  sqlite3_reset(stmt_);
}

}  // namespace ocivzt::sqlite
