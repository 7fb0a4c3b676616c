// The parts of running a statement that live apart from OCIStmtExecute:
// binding a row of the caller's values, and running and fetching queries.
#pragma once

#include "backend.h"
#include "stmt.h"

namespace ocivzt {

// The backend statement of `stmt` on the session of `svc`, prepared there on
// first use or when the session changed.
backend::Statement& backendStatementFor(OCIStmt& stmt, OCISvcCtx* svc);

ub4 clampCount(std::uint64_t count);

// Binds the values of iteration `row` of every bound position.
void bindRow(OCIStmt& stmt, ub4 row, backend::Statement& backendStmt);

class StatementRowBinder : public backend::RowBinder {
 public:
  explicit StatementRowBinder(OCIStmt& stmt) : stmt_(stmt) {}
  void bindRow(ub4 row, backend::Statement& statement) override { ocivzt::bindRow(stmt_, row, statement); }

 private:
  OCIStmt& stmt_;
};

// Executes a query: binds its parameters, describes its select list and,
// when `iters` > 0, fetches that many rows into the defines.
sword executeQuery(OCIStmt& stmt, OCIError* err, ub4 iters, ub4 mode);

}  // namespace ocivzt
