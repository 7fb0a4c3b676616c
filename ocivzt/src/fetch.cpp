// Running queries and fetching their rows into the caller's defines.
#include "error.h"
#include "statement_run.h"

namespace ocivzt {

sword executeQuery(OCIStmt& stmt, OCIError* /*err*/, ub4 /*iters*/, ub4 /*mode*/) {
  bindRow(stmt, 0, *stmt.backendStmt);
  throw Failure(Err::NotSupported, "queries");
}

}  // namespace ocivzt
