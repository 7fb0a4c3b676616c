// The backend seam: the one narrow interface every database backend
// implements. Backends exchange backend-neutral values with the core; every
// conversion between the call interface's external data types and these
// values lives in the core, once.
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <string>
#include <string_view>
#include <vector>

#include "datetime_value.h"
#include "sql_text.h"

namespace ocivzt::backend {

// A value of a result row, read without copying: views stay valid until the
// statement moves to another row or is reset.
struct Cell {
  enum class Kind : std::uint8_t { Null, Integer, Real, Decimal, Text, Bytes, DateTime };
  Kind kind = Kind::Null;
  std::int64_t integer = 0;
  double real = 0;
  std::string_view text;  // Decimal (canonical decimal text), Text and Bytes
  DateTimeValue datetime;
};

// A value to bind. Views must stay valid until the statement has run.
struct Param {
  enum class Kind : std::uint8_t { Null, Integer, Real, Decimal, Text, Bytes, DateTime };
  Kind kind = Kind::Null;
  std::int64_t integer = 0;
  double real = 0;
  const OCINumber* decimal = nullptr;
  std::string_view text;  // Text and Bytes
  DateTimeValue datetime;
};

// A LOB stored in a row, named the way the backend that produced it reaches
// it again. The core only compares these and hands them back.
struct StoredLob {
  std::string schema;    // the database or schema that holds the table
  std::string table;
  std::string column;
  std::int64_t row = 0;  // the row's key in the table (SQLite: its rowid)
  bool text = false;     // stored as text (characters) rather than bytes

  friend bool operator<(const StoredLob& a, const StoredLob& b) {
    return std::tie(a.schema, a.table, a.column, a.row) < std::tie(b.schema, b.table, b.column, b.row);
  }
  friend bool operator==(const StoredLob& a, const StoredLob& b) {
    return a.row == b.row && a.column == b.column && a.table == b.table && a.schema == b.schema;
  }
};

// The value of a LOB column of the current row, for a define of a LOB type:
// the stored LOB itself, or, where the backend cannot name the row, a copy of
// the value (valid until the statement moves to another row).
struct LobCell {
  enum class Kind : std::uint8_t { Null, Stored, Value };
  Kind kind = Kind::Null;
  StoredLob stored;
  std::string_view value;
};

// The bytes of a new LOB value, read in pieces; a source that lives in one
// piece of memory (or a mapping of its file) also offers it whole.
class LobSource {
 public:
  virtual ~LobSource() = default;
  virtual std::uint64_t size() const = 0;
  // Up to n bytes from a 0-based offset; answers how many it read.
  virtual std::size_t read(std::uint64_t offset, void* out, std::size_t n) const = 0;
  // True when the value is held in memory (cheap to view whole).
  virtual bool inMemory() const = 0;
  // The whole value as one view, valid while `keep` lives.
  virtual std::string_view whole(std::shared_ptr<const void>& keep) const = 0;
};

// What the core reports for a select-list column (see the type mapping in
// the architecture notes): the described external type, its size, precision
// and scale, and whether it may be NULL.
struct ColumnDescription {
  std::string name;
  ub2 dataType = 0;
  ub2 dataSize = 0;
  sb2 precision = 0;
  sb1 scale = 0;
  bool nullable = true;
};

// A schema object described by name: a table or view with its columns.
struct ObjectDescription {
  ub1 type = OCI_PTYPE_UNK;  // OCI_PTYPE_TABLE, OCI_PTYPE_VIEW, ...
  std::string name;          // as the database spells it
  std::vector<ColumnDescription> columns;
};

// Fills the parameters of one row of an array execution.
class RowBinder {
 public:
  virtual ~RowBinder() = default;
  virtual void bindRow(ub4 row, class Statement& statement) = 0;
};

class Statement {
 public:
  virtual ~Statement() = default;

  // Binds a value at a 1-based position of the backend text.
  virtual void bind(int position, const Param& value) = 0;

  // Runs the statement once with the values bound. A query (`query` true) is
  // left before its first row (see next); anything else runs to its end, and
  // the rows it changed are the answer.
  virtual std::uint64_t execute(bool query) = 0;

  // Runs a statement that is not a query once per row, `binder` filling the
  // values of each row, in one backend operation where the backend has one.
  // `rowsDone` and `changed` count the rows that ran and the rows they
  // changed, also when a row fails; the failure names the 1-based row.
  virtual void executeBatch(ub4 rows, RowBinder& binder, ub4& rowsDone, std::uint64_t& changed);

  // Moves a query to its next row: false at the end.
  virtual bool next() = 0;

  virtual int columnCount() = 0;
  // The description of a 0-based column; for a column without a declared
  // type the storage class of the current row decides, so the core asks
  // after the first next().
  virtual ColumnDescription describe(int column) = 0;
  // The value of a 0-based column of the current row.
  virtual void cell(int column, Cell& out) = 0;

  // The value of a 0-based column of the current row for a define of a LOB
  // type: a reference to the LOB stored in the row, without reading it, when
  // the backend can name the row; else a copy of the value. The default
  // copies what cell() answers.
  virtual void lobCell(int column, LobCell& out);
  // The rows a statement run with `query` true changed, once next() has
  // answered false (a DML statement with RETURNING runs that way).
  virtual std::uint64_t changes() = 0;

  // Ready to run again, with new values bound.
  virtual void reset() = 0;
};

// A connection string parsed by the core (see connect_string.h) goes to the
// backend it names.
struct Target;

class Session {
 public:
  virtual ~Session() = default;

  virtual std::unique_ptr<Statement> prepare(const SqlText& sql) = 0;

  // Opens a transaction before a statement of `type` (OCI_STMT_*) when none is
  // open and the statement needs one.
  virtual void beginFor(ub2 statementType) = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual bool inTransaction() = 0;

  // LOBs stored in rows, reached in pieces. Offsets are 0-based bytes. A LOB
  // whose row is gone fails with InvalidLobLocator.
  virtual std::uint64_t lobLength(const StoredLob& lob) = 0;
  // Up to n bytes from `offset`; fewer at the end of the value.
  virtual std::size_t lobRead(const StoredLob& lob, std::uint64_t offset, void* out, std::size_t n) = 0;
  // Overwrites bytes inside the value's current length, in the open
  // transaction (the caller opens it).
  virtual void lobWrite(const StoredLob& lob, std::uint64_t offset, const void* data, std::size_t n) = 0;
  // Replaces the whole value, of any length, in the open transaction.
  virtual void lobReplace(const StoredLob& lob, const LobSource& content) = 0;
  // No locator names `lob` any more: resources kept for reaching it may go.
  virtual void lobReleased(const StoredLob& lob) = 0;
  // Describes a table or view by name. `type` is OCI_PTYPE_UNK for either,
  // or the kind asked for. Throws Failure(ObjectNotFound) for a name the
  // database does not know as that kind.
  virtual ObjectDescription describeObject(std::string_view name, ub1 type) = 0;
};

}  // namespace ocivzt::backend
