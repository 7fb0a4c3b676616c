#include "backend.h"

#include <string>

#include "error.h"

namespace ocivzt::backend {

// One prepared statement: bind, run and reset per row, without a round trip
// of its own for backends that run in process.
void Statement::executeBatch(ub4 rows, RowBinder& binder, ub4& rowsDone, std::uint64_t& changed) {
  rowsDone = 0;
  changed = 0;
  for (ub4 row = 0; row < rows; ++row) {
    try {
      binder.bindRow(row, *this);
      changed += execute(false);
      reset();
    } catch (Failure& failure) {
      reset();
      failure.appendDetail(" (at row " + std::to_string(row + 1) + ")");
      throw;
    }
    ++rowsDone;
  }
}

void Statement::lobCell(int column, LobCell& out) {
  Cell value;
  cell(column, value);
  switch (value.kind) {
    case Cell::Kind::Null: out.kind = LobCell::Kind::Null; break;
    case Cell::Kind::Text:
    case Cell::Kind::Bytes:
    case Cell::Kind::Decimal:
      out.kind = LobCell::Kind::Value;
      out.value = value.text;
      break;
    default:
      throw Failure(Err::UnsupportedConversion, "a value that is not text or bytes to a LOB");
  }
}

}  // namespace ocivzt::backend
