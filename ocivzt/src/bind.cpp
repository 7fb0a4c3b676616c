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

void bindRow(OCIStmt& stmt, ub4 row, backend::Statement& backendStmt) {
  ub4 count = stmt.sql.bindCount;
  for (ub4 position = 1; position <= count; ++position) {
    OCIBind* bind = position <= stmt.binds.size() ? stmt.binds[position - 1].get() : nullptr;
    if (bind == nullptr) {
      throw Failure(Err::NotAllBound, "position " + std::to_string(position) + " of " + std::to_string(count) +
                                          " has no value");
    }
    try {
      backendStmt.bind(static_cast<int>(position), paramOf(bindElement(*bind, row), bind->scratchNumber, bind->scratchLob));
    } catch (Failure& failure) {
      failure.appendDetail(" (parameter " + std::to_string(position) + ")");
      throw;
    }
  }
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
  b->indStride = indskip != 0 ? indskip : sizeof(sb2);
  b->alenStride = alskip != 0 ? alskip : sizeof(ub2);
  b->rcodeStride = rcskip != 0 ? rcskip : sizeof(ub2);
  return OCI_SUCCESS;
}

}  // extern "C"
