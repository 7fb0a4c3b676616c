// The backend seam: the one narrow interface every database backend
// implements. Backends exchange backend-neutral values with the core; every
// conversion between the call interface's external data types and these
// values lives in the core, once.
#pragma once

#include <cstdint>
#include <memory>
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

  // Describes a table or view by name. `type` is OCI_PTYPE_UNK for either,
  // or the kind asked for. Throws Failure(ObjectNotFound) for a name the
  // database does not know as that kind.
  virtual ObjectDescription describeObject(std::string_view name, ub1 type) = 0;
};

}  // namespace ocivzt::backend
