// Preparing and executing statements.
#include "stmt.h"

#include <algorithm>
#include <limits>
#include <string>

#include "error.h"
#include "lob.h"
#include "session.h"
#include "statement_run.h"

using ocivzt::Err;
using ocivzt::Failure;
using ocivzt::guarded;
using ocivzt::handleCast;

// Closes any open query while the backend statement still exists. A cursor leaves its owner's
// list, so the owner never deletes it again. The owner clears each cursor's cursorOwner before
// deleting it, so that cursor's destructor does not erase from the vector this loop walks.
OCIStmt::~OCIStmt() {
  closeQuery();
  if (cursorOwner != nullptr) {
    auto& siblings = cursorOwner->cursors;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (OCIStmt* cursor : cursors) {
    cursor->cursorOwner = nullptr;
    delete cursor;
  }
}

// The destructor reads these two links, so a cursor is deleted once, by whichever of it and its
// owner goes first.
void OCIStmt::adoptCursor(OCIStmt* cursor) {
  cursor->cursorOwner = this;
  cursors.push_back(cursor);
}

// The backend is reset only while a query is open, but the flags are cleared every time, so this
// may be called on a statement never executed.
void OCIStmt::closeQuery() {
  if (backendStmt && queryOpen) backendStmt->reset();
  queryOpen = false;
  rowPending = false;
  exhausted = false;
}

namespace ocivzt {

backend::Statement& backendStatementFor(OCIStmt& stmt, OCISvcCtx* svc) {
  backend::Session& session = sessionOf(svc);
  // The statement is prepared again when there is none yet or the service context now answers
  // another session. The old backend statement is dropped before stmt.session is replaced, so the
  // session it was prepared on is still held while it is destroyed.
  if (!stmt.backendStmt || stmt.session.get() != &session) {
    stmt.backendStmt.reset();
    stmt.session = sharedSessionOf(svc);
    stmt.backendStmt = session.prepare(stmt.sql);
  }
  return *stmt.backendStmt;
}

// Example: 5000000000 exceeds the ub4 maximum and becomes 4294967295; 7 stays 7.
ub4 clampCount(std::uint64_t count) {
  return count > std::numeric_limits<ub4>::max() ? std::numeric_limits<ub4>::max()
                                                 : static_cast<ub4>(count);
}

namespace {

// Needs backendStmt already prepared by backendStatementFor. One iteration binds row 0 and resets
// the backend even when execute throws, so the next execution starts clean. Several iterations go
// through the batch, and on failure rowCount still records the rows changed before it. An INSERT,
// UPDATE or DELETE that changed no row answers OCI_NO_DATA; any other type succeeds with zero.
sword executeChange(OCIStmt& stmt, OCIError* err, ub4 iters) {
  if (iters == 0) {
    throw Failure(Err::InvalidArgument, "a statement that is not a query runs at least one iteration");
  }
  backend::Statement& backendStmt = *stmt.backendStmt;
  stmt.session->beginFor(stmt.sql.statementType);
  std::uint64_t changed = 0;
  if (!stmt.sql.intoTargets.empty()) {
    if (iters != 1) throw Failure(Err::NotSupported, "RETURNING ... INTO in an array execution");
    changed = runReturning(stmt, stmt.sql, {}, backendStmt);
  } else if (iters == 1) {
    bindRow(stmt, 0, backendStmt);
    try {
      changed = backendStmt.execute(false);
    } catch (...) {
      backendStmt.reset();
      throw;
    }
    backendStmt.reset();
  } else {
    StatementRowBinder binder(stmt);
    ub4 rowsDone = 0;
    try {
      backendStmt.executeBatch(iters, binder, rowsDone, changed);
    } catch (...) {
      stmt.rowCount = clampCount(changed);
      throw;
    }
  }
  stmt.rowCount = clampCount(changed);
  ub2 type = stmt.sql.statementType;
  bool dml = type == OCI_STMT_UPDATE || type == OCI_STMT_DELETE || type == OCI_STMT_INSERT;
  if (dml && changed == 0) {
    report(err, Err::NoDataFound, "the statement changed no row");
    return OCI_NO_DATA;
  }
  return OCI_SUCCESS;
}

}  // namespace
}  // namespace ocivzt

extern "C" {

sword OCIStmtPrepare(OCIStmt* stmtp, OCIError* errhp, const OCIText* stmt, ub4 stmt_len,
                     ub4 /*language*/, ub4 /*mode*/) {
  auto* st = handleCast<OCIStmt>(stmtp);
  if (st == nullptr || handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    // The previous text's state is cleared before the new text is scanned, and prepared stays
    // false while scanSql runs. A text that fails to scan therefore leaves the handle unprepared,
    // not holding old state.
    if (stmt == nullptr || stmt_len == 0) throw Failure(Err::InvalidArgument, "empty statement text");
    st->closeQuery();
    st->backendStmt.reset();
    st->blockStatements.clear();
    st->block.reset();
    st->fixedParams.reset();
    st->session.reset();
    st->binds.clear();
    st->defines.clear();
    st->columns.clear();
    st->rowCount = 0;
    st->prepared = false;
    st->sql = ocivzt::scanSql(std::string_view(reinterpret_cast<const char*>(stmt), stmt_len));
    st->prepared = true;
    return OCI_SUCCESS;
  });
}

sword OCIStmtExecute(OCISvcCtx* svchp, OCIStmt* stmtp, OCIError* errhp, ub4 iters, ub4 /*rowoff*/,
                     const OCISnapshot* /*snap_in*/, OCISnapshot* /*snap_out*/, ub4 mode) {
  auto* svc = handleCast<OCISvcCtx>(svchp);
  auto* st = handleCast<OCIStmt>(stmtp);
  if (svc == nullptr || st == nullptr || handleCast<OCIError>(errhp) == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  return guarded(errhp, [&] {
    if (!st->prepared) throw Failure(Err::NotPrepared);
    st->closeQuery();
    st->rowCount = 0;
    // LOB values that writes changed in length reach their rows before the
    // session's next statement, so it sees them.
    ocivzt::sessionOf(svc);
    st->lobs = svc->session->lobs;
    svc->session->lobs->flush();
    ub2 type = st->sql.statementType;
    if (type == OCI_STMT_BEGIN || type == OCI_STMT_DECLARE) {
      if (iters != 1) throw Failure(Err::NotSupported, "a block runs once per execution");
      std::shared_ptr<ocivzt::backend::Session> session = ocivzt::sharedSessionOf(svc);
      // A block's statements were prepared on the session it last ran on, so a change of session
      // clears them.
      if (st->session != session) {
        st->blockStatements.clear();
        st->session = std::move(session);
      }
      sword status = ocivzt::runBlock(*st, errhp);
      if ((mode & OCI_COMMIT_ON_SUCCESS) != 0) st->session->commit();
      return status;
    }
    ocivzt::backendStatementFor(*st, svc);
    if (st->sql.statementType == OCI_STMT_SELECT) {
      return ocivzt::executeQuery(*st, errhp, iters, mode);
    }
    sword status = ocivzt::executeChange(*st, errhp, iters);
    // The commit follows any status returned, OCI_NO_DATA included; only a thrown failure skips
    // it.
    if ((mode & OCI_COMMIT_ON_SUCCESS) != 0) st->session->commit();
    return status;
  });
}

}  // extern "C"
