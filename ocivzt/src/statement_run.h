// The parts of running a statement that live apart from OCIStmtExecute:
// binding a row of the caller's values, storing returned values into
// out-parameters, queries, and blocks.
#pragma once

#include <vector>

#include "backend.h"
#include "stmt.h"

namespace ocivzt {

// The backend statement of `stmt` on the session of `svc`, prepared there on
// first use or when the session changed.
backend::Statement& backendStatementFor(OCIStmt& stmt, OCISvcCtx* svc);

ub4 clampCount(std::uint64_t count);

// How the bind positions of a text map to the statement's own positions: for
// a statement of a block, inner position p is outer position map[p - 1];
// an empty map is the identity.
using PositionMap = std::vector<ub4>;

// Binds the values of iteration `row` of the positions `sql` sends.
void bindInputs(OCIStmt& stmt, ub4 row, const SqlText& sql, const PositionMap& map, backend::Statement& backendStmt);
inline void bindRow(OCIStmt& stmt, ub4 row, backend::Statement& backendStmt) {
  bindInputs(stmt, row, stmt.sql, {}, backendStmt);
}

// Stores the current row's columns 0, 1, ... into element 0 of the given
// outer positions. A value longer than its buffer is an error here: an
// out-parameter is never cut.
void storeOutputs(OCIStmt& stmt, const std::vector<ub4>& positions, backend::Statement& backendStmt);

// The outer positions of the RETURNING ... INTO targets of `sql`.
std::vector<ub4> intoTargetPositions(const SqlText& sql, const PositionMap& map);

// Runs a DML statement with RETURNING ... INTO once; answers the rows changed.
std::uint64_t runReturning(OCIStmt& stmt, const SqlText& sql, const PositionMap& map, backend::Statement& backendStmt);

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

// Runs a block (BEGIN ... END) once: see docs/blocks.md.
sword runBlock(OCIStmt& stmt, OCIError* err);

}  // namespace ocivzt
