// Statement handles and the bind, define and parameter objects that hang off
// them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend.h"
#include "handle.h"
#include "number.h"
#include "sql_text.h"

struct OCIStmt;

namespace ocivzt::lob {
class SessionLobs;
}
namespace ocivzt {
struct BlockPlan;

// The values a cursor opened by a block runs with, owned by its statement.
struct FixedParams {
  std::vector<backend::Param> values;
  std::vector<std::string> texts;
  std::vector<OCINumber> numbers;
};
}  // namespace ocivzt

// One bound parameter position: where its values are, as the caller laid
// them out (element i at valuep + i * valueStride).
struct OCIBind : ocivzt::Handle {
  static constexpr ub4 kType = OCI_HTYPE_BIND;
  OCIBind(OCIEnv* env, OCIStmt* owner) : Handle(kType, env), stmt(owner) {}
  OCIStmt* stmt;
  ub4 position = 0;
  void* valuep = nullptr;
  sb4 valueSize = 0;
  ub2 dty = 0;
  sb2* indp = nullptr;
  ub2* alenp = nullptr;
  ub2* rcodep = nullptr;
  ub4 valueStride = 0;
  ub4 indStride = sizeof(sb2);
  ub4 alenStride = sizeof(ub2);
  ub4 rcodeStride = sizeof(ub2);
  // Holds a value decoded from the element while the statement runs.
  OCINumber scratchNumber{};
  // Holds the bytes of a bound LOB (or their mapping) while the statement runs.
  std::shared_ptr<const void> scratchLob;
};

// One defined select-list column: where fetched values go.
struct OCIDefine : ocivzt::Handle {
  static constexpr ub4 kType = OCI_HTYPE_DEFINE;
  OCIDefine(OCIEnv* env, OCIStmt* owner) : Handle(kType, env), stmt(owner) {}
  OCIStmt* stmt;
  ub4 position = 0;
  void* valuep = nullptr;
  sb4 valueSize = 0;
  ub2 dty = 0;
  sb2* indp = nullptr;
  ub2* rlenp = nullptr;
  ub2* rcodep = nullptr;
  ub4 valueStride = 0;
  ub4 indStride = sizeof(sb2);
  ub4 rlenStride = sizeof(ub2);
  ub4 rcodeStride = sizeof(ub2);
};

// A parameter descriptor: a select-list column of a statement, or an object,
// column or argument of a describe. Children (the columns of a table) belong
// to their parent; all of them belong to the statement or describe handle.
struct OCIParam : ocivzt::Handle {
  static constexpr ub4 kType = OCI_DTYPE_PARAM;
  explicit OCIParam(OCIEnv* env) : Handle(kType, env) {}
  ub1 ptype = 0;
  ocivzt::backend::ColumnDescription column;
  std::vector<std::unique_ptr<OCIParam>> children;
};

struct OCIStmt : ocivzt::Handle {
  static constexpr ub4 kType = OCI_HTYPE_STMT;
  explicit OCIStmt(OCIEnv* env) : Handle(kType, env) {}
  ~OCIStmt();

  bool prepared = false;
  ocivzt::SqlText sql;

  // The backend statement, prepared on first execution against the session
  // it runs on; prepared again when the text or the session changes.
  std::shared_ptr<ocivzt::backend::Session> session;
  std::unique_ptr<ocivzt::backend::Statement> backendStmt;
  // The stored LOBs of the session it last ran on, for the locators it fetches.
  std::weak_ptr<ocivzt::lob::SessionLobs> lobs;

  std::vector<std::unique_ptr<OCIBind>> binds;      // by position - 1
  std::vector<std::unique_ptr<OCIDefine>> defines;  // by position - 1

  // Query state.
  bool queryOpen = false;     // executed, rows may remain
  bool rowPending = false;    // the backend stands on a row not yet delivered
  bool exhausted = false;     // the backend answered its last row
  std::vector<std::unique_ptr<OCIParam>> columns;  // described select list

  ub4 rowCount = 0;  // rows changed by the last DML execution, or fetched so far

  // A block's statements, parsed at its first run, and their backend
  // statements on `session`.
  std::shared_ptr<const ocivzt::BlockPlan> block;
  std::vector<std::unique_ptr<ocivzt::backend::Statement>> blockStatements;
  // Set on a cursor a block opened.
  std::unique_ptr<ocivzt::FixedParams> fixedParams;

  // Cursors this statement's blocks opened: whoever frees one first (the
  // application, or this statement when it goes) frees it once.
  void adoptCursor(OCIStmt* cursor);
  std::vector<OCIStmt*> cursors;
  OCIStmt* cursorOwner = nullptr;

  void closeQuery();
};
