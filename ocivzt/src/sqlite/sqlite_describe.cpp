// Describing tables and views by name from SQLite's schema. The name is
// always a bound value, never part of the SQL text.
#include <sqlite3.h>

#include <memory>
#include <string>

#include "sqlite_errors.h"
#include "sqlite_session.h"
#include "sqlite_types.h"

namespace ocivzt::sqlite {
namespace {

// Lets the unique_ptr finalize the statement on every way out, a thrown failure included.
struct Finalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Query = std::unique_ptr<sqlite3_stmt, Finalizer>;

// The name is bound as parameter 1 with SQLITE_TRANSIENT, so SQLite copies the bytes. Each ?1 in
// the text reads this one value.
Query prepareQuery(sqlite3* db, const char* text, std::string_view name) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, text, -1, &raw, nullptr) != SQLITE_OK) throwLastError(db);
  Query q(raw);
  if (sqlite3_bind_text(raw, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
    throwLastError(db);
  }
  return q;
}

std::string columnText(sqlite3_stmt* s, int column) {
  const unsigned char* text = sqlite3_column_text(s, column);
  // A NULL column gives "".
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

backend::ObjectDescription SqliteSession::describeObject(std::string_view name, ub1 type) {
  backend::ObjectDescription out;
  // Other object types are refused before any query runs.
  if (type != OCI_PTYPE_UNK && type != OCI_PTYPE_TABLE && type != OCI_PTYPE_VIEW) {
    throw Failure(Err::ObjectNotFound, std::string(name) + ": the embedded database has no procedures or functions");
  }
  // Searches both the main and the temporary schemas without regard to case, and uses the first
  // row found.
  Query kind = prepareQuery(db_,
                            "SELECT type, name FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE "
                            "AND type IN ('table', 'view') "
                            "UNION ALL SELECT type, name FROM sqlite_temp_schema WHERE name = ?1 COLLATE NOCASE "
                            "AND type IN ('table', 'view')",
                            name);
  int rc = sqlite3_step(kind.get());
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) throwLastError(db_);
    // SQLITE_DONE means no row matched. Any other code is a failure of the step itself.
    throw Failure(Err::ObjectNotFound, std::string(name));
  }
  out.type = columnText(kind.get(), 0) == "view" ? OCI_PTYPE_VIEW : OCI_PTYPE_TABLE;
  // The stored spelling of the name is kept and used for the column query below.
  out.name = columnText(kind.get(), 1);
  // Refuses the object only when a specific type was asked for and the found type differs.
  if (type != OCI_PTYPE_UNK && type != out.type) {
    throw Failure(Err::ObjectNotFound, std::string(name) + (type == OCI_PTYPE_TABLE ? " is not a table" : " is not a view"));
  }
  Query columns = prepareQuery(db_, "SELECT name, type, \"notnull\" FROM pragma_table_info(?1) ORDER BY cid", out.name);
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    backend::ColumnDescription column;
    column.name = columnText(columns.get(), 0);
    std::string declared = columnText(columns.get(), 1);
    if (declared.empty()) {
      // A column declared without a type is described as text storage.
      describeStorageClass(SQLITE_TEXT, column);
    } else {
      describeDeclaredType(declared, column);
    }
    column.nullable = sqlite3_column_int(columns.get(), 2) == 0;
    out.columns.push_back(std::move(column));
  }
  if (rc != SQLITE_DONE) throwLastError(db_);
  return out;
}

}  // namespace ocivzt::sqlite
