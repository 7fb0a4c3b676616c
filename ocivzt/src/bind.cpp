// Binding the caller's values: reading each position's element of a row and
// handing it to the backend as a backend-neutral value.
#include <string>

#include "error.h"
#include "statement_run.h"

namespace ocivzt {

void bindRow(OCIStmt& stmt, ub4 /*row*/, backend::Statement& /*backendStmt*/) {
  if (stmt.sql.bindCount > 0) {
    throw Failure(Err::NotAllBound, std::to_string(stmt.sql.bindCount) + " parameters");
  }
}

}  // namespace ocivzt
