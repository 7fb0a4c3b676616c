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

}  // namespace ocivzt::backend
