// Binding the caller's values: reading each position's element of a row and
// handing it to the backend as a backend-neutral value.
#include <string>

#include "convert.h"
#include "error.h"
#include "statement_run.h"

using ocivzt::Err;
using ocivzt::Failure;
using ocivzt::guarded;
using ocivzt::handleCast;

namespace ocivzt {
namespace {

// Expects a 1-based position. A slot beyond the vector or never bound is reported as NotAllBound,
// naming the position against the text's parameter count.
OCIBind& boundAt(OCIStmt& stmt, ub4 position) {
  OCIBind* bind = position <= stmt.binds.size() ? stmt.binds[position - 1].get() : nullptr;
  if (bind == nullptr) {
    throw Failure(Err::NotAllBound, "position " + std::to_string(position) + " of " +
                                        std::to_string(stmt.sql.bindCount) + " has no value");
  }
  return *bind;
}

}  // namespace

// Binds one row of values for the backend text. Each backend parameter receives element `row` of
// the caller's bind at the mapped position, and a failed conversion names the caller's position.
void bindInputs(OCIStmt& stmt, ub4 row, const SqlText& sql, const PositionMap& map, backend::Statement& backendStmt) {
  if (stmt.fixedParams) {
    // A cursor opened by a block runs with the values it was opened with.
    for (std::size_t i = 0; i < stmt.fixedParams->values.size(); ++i) {
      backendStmt.bind(static_cast<int>(i + 1), stmt.fixedParams->values[i]);
    }
    return;
  }
  // With an empty map, text positions are the caller's positions. Otherwise position p reads bind
  // map[p-1]: for example, map[2] = 5 makes position 3 take bind 5's value.
  for (ub4 position = 1; position <= sql.bindCount; ++position) {
    int backendNumber = sql.backendParameterOf(position);
    if (backendNumber == 0) continue;  // a position that only receives a value
    ub4 outer = map.empty() ? position : map[position - 1];
    OCIBind& bind = boundAt(stmt, outer);
    try {
      // The bind's scratch fields are passed in, so anything paramOf places there lives in the
      // bind, not on this stack frame. This matters because Param views must stay valid until the
      // statement has run.
      backendStmt.bind(backendNumber, paramOf(bindElement(bind, row), bind.scratchNumber, bind.scratchLob));
    } catch (Failure& failure) {
      failure.appendDetail(" (parameter " + std::to_string(outer) + ")");
      throw;
    }
  }
}

// Column c of the current row goes to the bind at positions[c], always into its first element.
// Fewer targets than columns is allowed, and extra columns are ignored.
void storeOutputs(OCIStmt& stmt, const std::vector<ub4>& positions, backend::Statement& backendStmt) {
  if (static_cast<int>(positions.size()) > backendStmt.columnCount()) {
    throw Failure(Err::StatementFailed, std::to_string(positions.size()) + " targets for " +
                                            std::to_string(backendStmt.columnCount()) + " values");
  }
  backend::Cell cell;
  for (std::size_t c = 0; c < positions.size(); ++c) {
    OCIBind& bind = boundAt(stmt, positions[c]);
    backendStmt.cell(static_cast<int>(c), cell);
    try {
      if (storeCell(cell, bindElement(bind, 0)) == Stored::Truncated) {
        throw Failure(Err::ValueTooLarge, "the value is longer than the parameter's " +
                                              std::to_string(bind.valueSize) + "-byte buffer");
      }
    } catch (Failure& failure) {
      failure.appendDetail(" (out-parameter " + std::to_string(positions[c]) + ")");
      throw;
    }
  }
}

// Translates each INTO target to the caller's bind position, through the same map bindInputs uses.
std::vector<ub4> intoTargetPositions(const SqlText& sql, const PositionMap& map) {
  std::vector<ub4> out;
  for (std::size_t k : sql.intoTargets) {
    ub4 p = sql.positionOf(k);
    out.push_back(map.empty() ? p : map[p - 1]);
  }
  return out;
}

// Runs a DML statement with RETURNING as a query. Only the first returned row is stored; later
// rows are only counted. With zero rows the targets are left untouched.
std::uint64_t runReturning(OCIStmt& stmt, const SqlText& sql, const PositionMap& map, backend::Statement& b) {
  bindInputs(stmt, 0, sql, map, b);
  std::vector<ub4> targets = intoTargetPositions(sql, map);
  ub4 rows = 0;
  try {
    b.execute(true);
    while (b.next()) {
      if (++rows == 1) storeOutputs(stmt, targets, b);
    }
  } catch (...) {
    b.reset();
    throw;
  }
  // The change count is read before reset, since it is available once next() has answered false.
  std::uint64_t changed = b.changes();
  b.reset();
  // The check comes after reset: for two rows, the first row's values are already stored when
  // TooManyRows is thrown.
  if (rows > 1) {
    throw Failure(Err::TooManyRows, "RETURNING ... INTO returned " + std::to_string(rows) + " rows");
  }
  return changed;
}

}  // namespace ocivzt

extern "C" {

sword OCIBindByPos(OCIStmt* stmtp, OCIBind** bindp, OCIError* errhp, ub4 position, void* valuep, sb4 value_sz,
                   ub2 dty, void* indp, ub2* alenp, ub2* rcodep, ub4 /*maxarr_len*/, ub4* /*curelep*/,
                   ub4 /*mode*/) {
  auto* stmt = handleCast<OCIStmt>(stmtp);
  if (stmt == nullptr || handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    if (!stmt->prepared) throw Failure(Err::NotPrepared);
    if (position == 0 || position > stmt->sql.bindCount) {
      throw Failure(Err::InvalidPosition, "position " + std::to_string(position) + " of a text with " +
                                              std::to_string(stmt->sql.bindCount) + " parameters");
    }
    if (!ocivzt::isBindableType(dty)) {
      throw Failure(Err::UnsupportedDataType, "external type " + std::to_string(dty) + " cannot be bound");
    }
    if (value_sz < 0) throw Failure(Err::InvalidArgument, "a negative value size");
    // The bind vector grows to the text's parameter count on first use. Rebinding a position
    // reuses its existing OCIBind, so the handle pointer handed back earlier stays the same.
    if (stmt->binds.size() < stmt->sql.bindCount) stmt->binds.resize(stmt->sql.bindCount);
    std::unique_ptr<OCIBind>& slot = stmt->binds[position - 1];
    if (!slot) slot = std::make_unique<OCIBind>(stmt->env, stmt);
    OCIBind& b = *slot;
    b.position = position;
    b.valuep = valuep;
    b.valueSize = value_sz;
    b.dty = dty;
    b.indp = static_cast<sb2*>(indp);
    b.alenp = alenp;
    b.rcodep = rcodep;
    // Default strides make each array contiguous: values value_sz bytes apart, and indicator,
    // length and return code arrays packed at their element sizes. OCIBindArrayOfStruct can
    // replace these.
    b.valueStride = static_cast<ub4>(value_sz);
    b.indStride = sizeof(sb2);
    b.alenStride = sizeof(ub2);
    b.rcodeStride = sizeof(ub2);
    if (bindp != nullptr) *bindp = &b;
    return OCI_SUCCESS;
  });
}

sword OCIBindArrayOfStruct(OCIBind* bindp, OCIError* errhp, ub4 pvskip, ub4 indskip, ub4 alskip, ub4 rcskip) {
  auto* b = handleCast<OCIBind>(bindp);
  if (b == nullptr || handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  b->valueStride = pvskip;
  // A zero skip for indicators, lengths or return codes falls back to the packed element size.
  // pvskip, however, is stored as given, zero included.
  b->indStride = indskip != 0 ? indskip : sizeof(sb2);
  b->alenStride = alskip != 0 ? alskip : sizeof(ub2);
  b->rcodeStride = rcskip != 0 ? rcskip : sizeof(ub2);
  return OCI_SUCCESS;
}

}  // extern "C"
