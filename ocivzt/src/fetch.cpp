// Running queries and fetching their rows into the caller's defines.
#include <string>

#include "convert.h"
#include "error.h"
#include "lob_convert.h"
#include "statement_run.h"

using ocivzt::Err;
using ocivzt::Failure;
using ocivzt::guarded;
using ocivzt::handleCast;

namespace ocivzt {
namespace {

// Rebuilds the column parameters from the backend, one per select-list column in order, discarding
// any earlier ones.
void describeColumns(OCIStmt& stmt) {
  backend::Statement& b = *stmt.backendStmt;
  int count = b.columnCount();
  stmt.columns.clear();
  stmt.columns.reserve(static_cast<std::size_t>(count));
  for (int c = 0; c < count; ++c) {
    auto param = std::make_unique<OCIParam>(stmt.env);
    param->ptype = OCI_PTYPE_COL;
    param->column = b.describe(c);
    stmt.columns.push_back(std::move(param));
  }
}

// Stores the backend's current row into row `row` of every define. Answers
// whether a value was cut to its element.
bool storeRow(OCIStmt& stmt, ub4 row) {
  backend::Statement& b = *stmt.backendStmt;
  backend::Cell cell;
  backend::LobCell lobCell;
  bool truncated = false;
  for (const std::unique_ptr<OCIDefine>& define : stmt.defines) {
    // Null slots exist for positions never defined, because OCIDefineByPos grows the vector up to
    // the highest position; they are skipped.
    if (!define) continue;
    int column = static_cast<int>(define->position - 1);
    try {
      if (define->dty == SQLT_CLOB || define->dty == SQLT_BLOB) {
        // The locator names the LOB in its row; the value is not read here.
        b.lobCell(column, lobCell);
        // The define receives a locator, not the LOB's contents.
        lob::storeCell(lobCell, defineElement(*define, row), stmt.lobs.lock());
        continue;
      }
      b.cell(column, cell);
      if (storeCell(cell, defineElement(*define, row)) == Stored::Truncated) truncated = true;
    } catch (Failure& failure) {
      // Adds the column and the 1-based row number before rethrowing, so guarded records them;
      // rowCount is raised only after a row is stored. Columns stored earlier in that row keep
      // their values.
      failure.appendDetail(" (column " + std::to_string(define->position) + ", row " +
                           std::to_string(stmt.rowCount + 1) + ")");
      throw;
    }
  }
  return truncated;
}

// Fetches up to `rows` rows into elements 0..rows-1 of the defines.
sword fetchRows(OCIStmt& stmt, OCIError* err, ub4 rows) {
  if (!stmt.queryOpen) throw Failure(Err::FetchOutOfSequence, "no query is open on the statement");
  // Positions are checked against the described columns before any row is read, so a bad position
  // consumes no rows.
  for (std::size_t c = 0; c < stmt.defines.size(); ++c) {
    if (stmt.defines[c] && stmt.defines[c]->position > stmt.columns.size()) {
      throw Failure(Err::InvalidPosition, "define position " + std::to_string(stmt.defines[c]->position) +
                                              " of a select list of " + std::to_string(stmt.columns.size()));
    }
  }
  ub4 delivered = 0;
  ub4 firstCut = 0;
  bool truncated = false;
  while (delivered < rows) {
    // A row already read by executeQuery is used before next() is called again; exhausted keeps
    // next() from being called after the end.
    if (!stmt.rowPending) {
      if (stmt.exhausted || !stmt.backendStmt->next()) {
        stmt.exhausted = true;
        break;
      }
    }
    stmt.rowPending = false;
    // Only the first truncated row is remembered; later rows are still filled.
    if (storeRow(stmt, delivered) && !truncated) {
      truncated = true;
      firstCut = stmt.rowCount + 1;
    }
    ++stmt.rowCount;
    ++delivered;
  }
  // Truncation is recorded on the error handle yet answered as OCI_SUCCESS_WITH_INFO, and it takes
  // precedence over OCI_NO_DATA even when fewer rows arrived.
  if (truncated) {
    report(err, Err::ValueTooLarge, "a fetched value is longer than its buffer (row " + std::to_string(firstCut) + ")");
    return OCI_SUCCESS_WITH_INFO;
  }
  // A short batch answers OCI_NO_DATA with the delivered rows already stored: asking for 10 when 3
  // remain stores 3 rows and answers OCI_NO_DATA.
  return delivered < rows ? OCI_NO_DATA : OCI_SUCCESS;
}

}  // namespace

sword executeQuery(OCIStmt& stmt, OCIError* err, ub4 iters, ub4 mode) {
  backend::Statement& b = *stmt.backendStmt;
  // A query uses only bind row 0.
  bindRow(stmt, 0, b);
  stmt.session->beginFor(stmt.sql.statementType);
  b.execute(true);
  stmt.queryOpen = true;
  // Describe-only runs the query, describes its columns and closes it without delivering any row.
  if ((mode & OCI_DESCRIBE_ONLY) != 0) {
    describeColumns(stmt);
    stmt.closeQuery();
    return OCI_SUCCESS;
  }
  // The first row is read now: a column without a declared type is described
  // by the storage class of its first value.
  stmt.rowPending = b.next();
  stmt.exhausted = !stmt.rowPending;
  describeColumns(stmt);
  // With iters 0 the query stays open, and rows are taken later through OCIStmtFetch.
  if (iters == 0) return OCI_SUCCESS;
  return fetchRows(stmt, err, iters);
}

}  // namespace ocivzt

extern "C" {

sword OCIDefineByPos(OCIStmt* stmtp, OCIDefine** defnp, OCIError* errhp, ub4 position, void* valuep,
                     sb4 value_sz, ub2 dty, void* indp, ub2* rlenp, ub2* rcodep, ub4 /*mode*/) {
  auto* stmt = handleCast<OCIStmt>(stmtp);
  if (stmt == nullptr || handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    if (position == 0) throw Failure(Err::InvalidPosition, "defines are numbered from 1");
    if (!ocivzt::isDefinableType(dty)) {
      throw Failure(Err::UnsupportedDataType, "external type " + std::to_string(dty) + " cannot be defined");
    }
    if (valuep == nullptr && value_sz > 0) throw Failure(Err::InvalidArgument, "no buffer for the values");
    // Growing to the position leaves lower, unused positions as null slots, which storeRow skips.
    if (stmt->defines.size() < position) stmt->defines.resize(position);
    std::unique_ptr<OCIDefine>& slot = stmt->defines[position - 1];
    // Defining a position again reuses its define handle and overwrites its settings.
    if (!slot) slot = std::make_unique<OCIDefine>(stmt->env, stmt);
    OCIDefine& d = *slot;
    d.position = position;
    d.valuep = valuep;
    d.valueSize = value_sz;
    d.dty = dty;
    d.indp = static_cast<sb2*>(indp);
    d.rlenp = rlenp;
    d.rcodep = rcodep;
    // Strides default to one element each; OCIDefineArrayOfStruct can change them.
    d.valueStride = value_sz > 0 ? static_cast<ub4>(value_sz) : 0;
    d.indStride = sizeof(sb2);
    d.rlenStride = sizeof(ub2);
    d.rcodeStride = sizeof(ub2);
    if (defnp != nullptr) *defnp = &d;
    return OCI_SUCCESS;
  });
}

sword OCIDefineArrayOfStruct(OCIDefine* defnp, OCIError* errhp, ub4 pvskip, ub4 indskip, ub4 rlskip,
                             ub4 rcskip) {
  auto* d = handleCast<OCIDefine>(defnp);
  if (d == nullptr || handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  d->valueStride = pvskip;
  // A zero skip falls back to the element size for indicators, lengths and codes, but a zero value
  // skip is kept as given.
  d->indStride = indskip != 0 ? indskip : sizeof(sb2);
  d->rlenStride = rlskip != 0 ? rlskip : sizeof(ub2);
  d->rcodeStride = rcskip != 0 ? rcskip : sizeof(ub2);
  return OCI_SUCCESS;
}

sword OCIStmtFetch(OCIStmt* stmtp, OCIError* errhp, ub4 nrows, ub2 orientation, ub4 /*mode*/) {
  auto* stmt = handleCast<OCIStmt>(stmtp);
  if (stmt == nullptr || handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    if (orientation != OCI_FETCH_NEXT && orientation != OCI_DEFAULT) {
      throw Failure(Err::NotSupported, "only forward fetching");
    }
    return ocivzt::fetchRows(*stmt, errhp, nrows);
  });
}

}  // extern "C"
