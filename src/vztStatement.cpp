/*
 * Wraps one OCI statement handle and its own error handle, and runs SQL text through them as a
 * query, as DML or a block, or as an array of iterations. setSQL drops the current result set and
 * bind buffer, prepares the text and reads its type. For statement types that take parameters, it
 * sizes a vztBindBuff to the bind count. Every parameter setter and out-value getter goes through
 * bindBuff. executeQuery creates a vztResultSet remembered in vzt_rs, and getCursor wraps a cursor
 * handle returned through a parameter in a new statement kept in cursor_st. release frees all of
 * these and both handles.
 */
#include "vztStatement.h"

#include <algorithm>
#include <cstring>

#include "occivzt/Blob.h"
#include "occivzt/Bytes.h"
#include "occivzt/Clob.h"
#include "occivzt/Date.h"
#include "occivzt/Number.h"
#include "occivzt/Timestamp.h"
#include "vztBindBuff.h"
#include "vztColAttr.h"
#include "vztFieldBuff.h"
#include "vztConnection.h"
#include "vztEnvironment.h"
#include "vztOCIError.h"
#include "vztResultSet.h"
#include "vztTrace.h"

namespace vudo {
namespace {

// Statement types whose bind count is read: queries, DML, blocks, unknown.
bool takesParameters(unsigned short type) {
  // OCI_STMT_UNKNOWN is included so that placeholders are still counted when the type cannot be
  // determined.
  return type == OCI_STMT_UNKNOWN || type == OCI_STMT_SELECT || type == OCI_STMT_UPDATE ||
         type == OCI_STMT_DELETE || type == OCI_STMT_INSERT || type == OCI_STMT_BEGIN ||
         type == OCI_STMT_DECLARE;
}

}  // namespace

// noexcept(false) lets the destructor pass on the exceptions that release throws when a handle
// free fails.
Statement::~Statement() noexcept(false) = default;

// env is only traced; both handles are allocated from the connection's environment. cursor_st{}
// starts every cursor slot as null.
vztStatement::vztStatement(OCIEnv* env, vztConnection* conn)
    : vzt_rs(nullptr),
      vzt_bindbuff(nullptr),
      connection(conn),
      vzt_stmthp(nullptr),
      vzt_errhp(nullptr),
      stmt_type(0),
      maxIterations(0),
      iterationCount(0),
      autoCommit(false),
      cursor_st{} {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "env:%p con:%p\n", static_cast<void*>(env), static_cast<void*>(conn));
  OCIEnv* envhp = connection->getvztEnvironment()->getOCIEnvironment();
  // The error handle comes first. If it fails there is nothing to free, and the error is reported
  // as an own error because no error handle exists yet.
  if (OCIHandleAlloc(envhp, reinterpret_cast<void**>(&vzt_errhp), OCI_HTYPE_ERROR, 0, nullptr) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIHandleAlloc(OCI_HTYPE_ERROR) error\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleAlloc vzt_errhp\n");
  }
  if (OCIHandleAlloc(envhp, reinterpret_cast<void**>(&vzt_stmthp), OCI_HTYPE_STMT, 0, nullptr) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIHandleAlloc(OCI_HTYPE_STMT) error\n");
    // The constructor throws, so the destructor will not run; the error handle must be freed here
    // or it is lost.
    OCIHandleFree(vzt_errhp, OCI_HTYPE_ERROR);
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleAlloc vzt_stmthp\n");
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

vztStatement::~vztStatement() noexcept(false) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  release();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztStatement::release() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // The result set and its defines are torn down before the statement handle they fetch from is
  // freed.
  if (vzt_rs != nullptr) closeResultSet(vzt_rs);
  releaseBindBuff();
  // Each cursor statement frees its own handle and result set in its destructor.
  for (Statement*& cursor : cursor_st) {
    if (cursor != nullptr) {
      delete cursor;
      cursor = nullptr;
    }
  }
  if (vzt_stmthp != nullptr) {
    // A failed free throws, and the destructor passes that on.
    if (OCIHandleFree(vzt_stmthp, OCI_HTYPE_STMT) != OCI_SUCCESS) {
      vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleFree Statement stmthp");
    }
    // Nulling after the free makes a second release skip the handle.
    vzt_stmthp = nullptr;
  }
  if (vzt_errhp != nullptr) {
    if (OCIHandleFree(vzt_errhp, OCI_HTYPE_ERROR) != OCI_SUCCESS) {
      vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleFree Statement errhp");
    }
    vzt_errhp = nullptr;
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztStatement::setSQL(const std::string& text) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "sql:%s\n", text.c_str());
  // The text is stored first because prepareSQL reads it from the member.
  sql = text;
  // The remembered result set is deleted; a null vzt_rs makes closeResultSet do nothing.
  closeResultSet(vzt_rs);
  vzt_rs = nullptr;
  releaseBindBuff();
  // Iteration counts belong to the previous text's arrays, so they start over.
  maxIterations = 0;
  iterationCount = 0;
  prepareSQL();
  TRACE_LOG(VZT_TRACE, "statement type: %u\n", static_cast<unsigned>(stmt_type));
  if (takesParameters(stmt_type)) {
    ub4 count = 0;
    // For example, "insert into t values(:1,:2)" reports 2, and a bind buffer of 2 positions is
    // built.
    if (OCIAttrGet(vzt_stmthp, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_BIND_COUNT, vzt_errhp) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_HTYPE_STMT, OCI_ATTR_BIND_COUNT) error\n");
      vztOCIError::throwSQLException(vzt_errhp);
    }
    TRACE_LOG(VZT_TRACE, "iNbParameters: %u\n", count);
    // With zero placeholders vzt_bindbuff stays null, so every setter throws wrong param index.
    if (count != 0) createBindBuff(static_cast<int>(count));
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztStatement::prepareSQL() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // Empty text is refused before OCI is called.
  if (sql.empty()) {
    TRACE_LOG(VZT_TRACE, "Failed to prepareSQL ,sql.length() == 0\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to prepareSQL ,sql.length() == 0");
  }
  // The length is passed explicitly, so the text needs no terminator.
  if (OCIStmtPrepare(vzt_stmthp, vzt_errhp, reinterpret_cast<const OCIText*>(sql.data()),
                     static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIStmtPrepare() error\n");
    vztOCIError::throwSQLException(vzt_errhp);
  }
  // The type is read again after every prepare, and execute, executeQuery and executeUpdate choose
  // their paths from it.
  setStatementType();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztStatement::setStatementType() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  ub2 type = 0;
  if (OCIAttrGet(vzt_stmthp, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, vzt_errhp) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_HTYPE_STMT, OCI_ATTR_STMT_TYPE) error\n");
    vztOCIError::throwSQLException(vzt_errhp);
  }
  TRACE_LOG(VZT_TRACE, "stmt_type:%u\n", static_cast<unsigned>(type));
  stmt_type = type;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztStatement::createBindBuff(int count) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "ParameterCount:%d\n", count);
  // Any earlier bind buffer is dropped before the new one replaces it.
  releaseBindBuff();
  if (count > 0) vzt_bindbuff = new vztBindBuff(this, count, 1);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztStatement::releaseBindBuff() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  delete vzt_bindbuff;
  vzt_bindbuff = nullptr;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Statement::Status vztStatement::execute(const std::string& text) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "sql:%s\n", text.c_str());
  // An empty argument reruns the already prepared text without preparing it again.
  if (!text.empty()) setSQL(text);
  if (stmt_type == OCI_STMT_SELECT) {
    // The result set is not returned from here; the caller gets it from getResultSet.
    executeQuery(std::string());
    return RESULT_SET_AVAILABLE;
  }
  executeUpdate(std::string());
  return UPDATE_COUNT_AVAILABLE;
}

unsigned int vztStatement::readRowCount() const {
  ub4 count = 0;
  sword status = OCIAttrGet(vzt_stmthp, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_ROW_COUNT, vzt_errhp);
  // Success with info still yields a usable count.
  if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO) {
    TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_HTYPE_STMT, OCI_ATTR_ROW_COUNT) error\n");
    vztOCIError::throwSQLException(vzt_errhp);
  }
  return count;
}

// With autoCommit on, each execution commits on success; otherwise the transaction is left to the
// connection.
ub4 vztStatement::executeMode() const { return autoCommit ? OCI_COMMIT_ON_SUCCESS : OCI_DEFAULT; }

unsigned int vztStatement::executeUpdate(const std::string& text) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  OCISvcCtx* svchp = connection->getOCISvcCtx();
  TRACE_LOG(VZT_TRACE, "sql:%s\n", text.c_str());
  // With no text given and none stored, setSQL with the empty string reaches prepareSQL, which
  // throws its empty-text error.
  if (!text.empty()) {
    setSQL(text);
  } else if (sql.empty()) {
    setSQL(text);
  }
  if (stmt_type == OCI_STMT_SELECT) {
    TRACE_LOG(VZT_TRACE, "this->stmt_type:%u method executeUpdate,query statements not supported\n",
              static_cast<unsigned>(stmt_type));
    vztOCIError::throwSQLException(kOwnErrorCode, "method executeUpdate,query statements not supported");
  }
  // Every row filled so far; never more rows than the arrays hold.
  ub4 iterations = maxIterations == 0 ? 1 : std::min(iterationCount + 1, maxIterations);
  sword status = OCIStmtExecute(svchp, vzt_stmthp, vzt_errhp, iterations, 0, nullptr, nullptr, executeMode());
  // OCI_NO_DATA is not an error here; for example, an update that matches no rows returns it.
  if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO && status != OCI_NO_DATA) {
    ub4 count = 0;
    // The row count is read only to choose the trace line; the thrown error still comes from the
    // error handle.
    sword countStatus = OCIAttrGet(vzt_stmthp, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_ROW_COUNT, vzt_errhp);
    if (countStatus != OCI_SUCCESS && countStatus != OCI_SUCCESS_WITH_INFO) {
      TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_HTYPE_STMT, OCI_ATTR_ROW_COUNT) error\n");
    } else {
      TRACE_LOG(VZT_TRACE, "OCIStmtExecute() error\n");
    }
    vztOCIError::throwSQLException(vzt_errhp);
  }
  // The rows processed by this execution.
  unsigned int rows = readRowCount();
  TRACE_LOG(VZT_TRACE, "ocirows:%u\n", rows);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return rows;
}

unsigned int vztStatement::getUpdateCount() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // Reports the count of the most recent execution on this handle.
  unsigned int rows = readRowCount();
  TRACE_LOG(VZT_TRACE, "ocirows:%u\n", rows);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return rows;
}

void vztStatement::setAutoCommit(bool value) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "autoCommit:%d\n", value ? 1 : 0);
  autoCommit = value;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

bool vztStatement::getAutoCommit() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return autoCommit;
}

ResultSet* vztStatement::getResultSet() { return vzt_rs; }

void vztStatement::setOCIStmt(OCIStmt* stmt) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "pocismt:%p\n", static_cast<void*>(stmt));
  // The statement takes ownership of stmt. The handle it held is freed first, and release frees
  // the new one later.
  if (vzt_stmthp != nullptr) {
    if (OCIHandleFree(vzt_stmthp, OCI_HTYPE_STMT) != OCI_SUCCESS) {
      vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleFree Statement stmthp");
    }
  }
  vzt_stmthp = stmt;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// ------------------------------------------------------------------ queries

ResultSet* vztStatement::executeQuery(const std::string& text) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "sql:%s\n", text.c_str());
  if (!text.empty()) setSQL(text);
  if (stmt_type != OCI_STMT_SELECT) {
    TRACE_LOG(VZT_TRACE, "this->stmt_type:%u ExecuteQuery can only execute query statement\n",
              static_cast<unsigned>(stmt_type));
    vztOCIError::throwSQLException(kOwnErrorCode, "ExecuteQuery can only execute query statement");
  }
  // Iterations of 0 executes the query without fetching rows; the result set's next does the
  // fetching.
  if (OCIStmtExecute(connection->getOCISvcCtx(), vzt_stmthp, vzt_errhp, 0, 0, nullptr, nullptr, OCI_DEFAULT) !=
      OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIStmtExecute() error\n");
    vztOCIError::throwSQLException(vzt_errhp);
  }
  // A result set of an earlier execution stays the application's to close.
  vzt_rs = new vztResultSet(this);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return vzt_rs;
}

void vztStatement::closeResultSet(ResultSet* resultSet) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "resultSet:%p\n", static_cast<void*>(resultSet));
  if (resultSet != nullptr) {
    TRACE_LOG(VZT_TRACE, "rs:%p  this->vzt_rs:%p\n", static_cast<void*>(resultSet), static_cast<void*>(vzt_rs));
    // A ResultSet of another class casts to null and is still deleted.
    auto* rs = dynamic_cast<vztResultSet*>(resultSet);
    // The owning statement forgets it only when it is the one it remembers.
    vztStatement* owner = rs != nullptr ? rs->getStatement() : nullptr;
    // The owner can be a cursor statement made by getCursor. Clearing its vzt_rs keeps that
    // statement from deleting the same object again in its release.
    if (owner != nullptr && owner->getResultSet() == rs) owner->setResultSet(nullptr);
    if (rs == vzt_rs) vzt_rs = nullptr;
    // Deletion runs the vztResultSet destructor, which releases its field buffer.
    delete resultSet;
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

vztColAttr* vztStatement::createvztColAttr(OCIStmt* stmthp) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "stmthp:%p\n", static_cast<void*>(stmthp));
  ub4 count = 0;
  // Counts come from this statement's own handle; the stmthp argument is only traced.
  if (OCIAttrGet(vzt_stmthp, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT, vzt_errhp) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIAttrGet() get column count error\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to get column count");
  }
  TRACE_LOG(VZT_TRACE, "column count:%u\n", count);
  // Positions are 1-based, from 1 to count, matching the loop below.
  auto* colattr = new vztColAttr(static_cast<int>(count));
  try {
    for (ub4 position = 1; position <= count; ++position) {
      void* param = nullptr;
      // Each position yields its own parameter descriptor.
      if (OCIParamGet(vzt_stmthp, OCI_HTYPE_STMT, vzt_errhp, &param, position) != OCI_SUCCESS) {
        TRACE_LOG(VZT_TRACE, "OCIParamGet(OCI_HTYPE_STMT) error\n");
        vztOCIError::throwSQLException(kOwnErrorCode, "OCIParamGet(OCI_HTYPE_STMT) error");
      }
      ub2 type = 0;
      ub2 length = 0;
      sb2 precision = 0;
      sb1 scale = 0;
      OCIText* name = nullptr;
      ub4 size = 0;
      // Only a failed name read throws. The reads below are unchecked, and their locals start at
      // zero.
      if (OCIAttrGet(param, OCI_DTYPE_PARAM, &name, &size, OCI_ATTR_NAME, vzt_errhp) != OCI_SUCCESS) {
        TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_DTYPE_PARAM, OCI_ATTR_NAME) error\n");
        vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIAttrGet OCI_ATTR_NAME");
      }
      OCIAttrGet(param, OCI_DTYPE_PARAM, &type, &size, OCI_ATTR_DATA_TYPE, vzt_errhp);
      OCIAttrGet(param, OCI_DTYPE_PARAM, &length, &size, OCI_ATTR_DATA_SIZE, vzt_errhp);
      OCIAttrGet(param, OCI_DTYPE_PARAM, &precision, &size, OCI_ATTR_PRECISION, vzt_errhp);
      OCIAttrGet(param, OCI_DTYPE_PARAM, &scale, &size, OCI_ATTR_SCALE, vzt_errhp);
      int index = static_cast<int>(position);
      colattr->setName(index, reinterpret_cast<const char*>(name));
      colattr->setType(index, type);
      colattr->setLength(index, length);
      colattr->setPrecision(index, precision);
      colattr->setScale(index, scale);
      TRACE_LOG(VZT_TRACE, "column:%u name:%s field_type:%u field_len:%u field_precision:%d field_scale:%d\n", position,
                reinterpret_cast<const char*>(name), type, length, precision, scale);
    }
  } catch (...) {
    // Any failure deletes the partly filled attributes before the exception passes on.
    delete colattr;
    throw;
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return colattr;
}

// --------------------------------------------------------------------------
// Operations of later capabilities.

vztBindBuff& vztStatement::bindBuff() const {
  // A text without parameters has no positions at all.
  if (vzt_bindbuff == nullptr) {
    // Every parameter setter and out-value getter comes through here, so all of them fail alike
    // when no placeholders exist.
    TRACE_LOG(VZT_TRACE, "wrong param index\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "wrong param index");
  }
  return *vzt_bindbuff;
}

void vztStatement::setInt(unsigned int paramIndex, int x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // The parameter index is passed on unchanged.
  bindBuff().setInt(paramIndex, x);
}

void vztStatement::setUInt(unsigned int paramIndex, unsigned int x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  bindBuff().setUInt(paramIndex, x);
}

void vztStatement::setFloat(unsigned int paramIndex, float x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  bindBuff().setFloat(paramIndex, x);
}

void vztStatement::setDouble(unsigned int paramIndex, double x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  bindBuff().setDouble(paramIndex, x);
}

void vztStatement::setString(unsigned int paramIndex, const std::string& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  bindBuff().setString(paramIndex, x);
}

void vztStatement::setNull(unsigned int paramIndex, Type type) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  bindBuff().setNull(paramIndex, type);
}

void vztStatement::setDate(unsigned int paramIndex, const Date& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  bindBuff().setDate(paramIndex, x);
}

void vztStatement::setTimestamp(unsigned int paramIndex, const Timestamp& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  bindBuff().setTimestamp(paramIndex, x);
}

void vztStatement::setBlob(unsigned int paramIndex, const Blob& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  bindBuff().setBlob(paramIndex, x);
}

void vztStatement::setClob(unsigned int paramIndex, const Clob& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  bindBuff().setClob(paramIndex, x);
}

void vztStatement::setBytes(unsigned int paramIndex, const Bytes& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  bindBuff().setBytes(paramIndex, x);
}

void vztStatement::setNumber(unsigned int paramIndex, const Number& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  bindBuff().setNumber(paramIndex, x);
}

void vztStatement::registerOutParam(unsigned int paramIndex, Type type, unsigned int maxSize,
                                    const std::string& sqltype) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  bindBuff().registerOutParam(paramIndex, type, maxSize, sqltype);
}

void vztStatement::setDataBuffer(unsigned int paramIndex, void* buffer, Type type, int size, unsigned short* length,
                                 short* ind, unsigned short* rc) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  bindBuff().setDataBuffer(paramIndex, buffer, type, size, length, ind, rc);
}

void vztStatement::setMaxParamSize(unsigned int paramIndex, unsigned int maxSize) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // The maximum size is kept in the bind buffer's field buffer, the same one the out-value getters
  // read.
  bindBuff().getFieldBuff()->setMaxParamSize(paramIndex, maxSize);
}

bool vztStatement::isNull(unsigned int paramIndex) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%u\n", paramIndex);
  // Out values are read from the buffers bound for this statement, so they hold data only after an
  // execution.
  return bindBuff().getFieldBuff()->isNull(paramIndex);
}

int vztStatement::getInt(unsigned int paramIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return bindBuff().getFieldBuff()->getInt(paramIndex);
}

unsigned int vztStatement::getUInt(unsigned int paramIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return bindBuff().getFieldBuff()->getUInt(paramIndex);
}

float vztStatement::getFloat(unsigned int paramIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return bindBuff().getFieldBuff()->getFloat(paramIndex);
}

double vztStatement::getDouble(unsigned int paramIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return bindBuff().getFieldBuff()->getDouble(paramIndex);
}

std::string vztStatement::getString(unsigned int paramIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return bindBuff().getFieldBuff()->getString(paramIndex);
}

Bytes vztStatement::getBytes(unsigned int paramIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return bindBuff().getFieldBuff()->getBytes(paramIndex);
}

Date vztStatement::getDate(unsigned int paramIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return bindBuff().getFieldBuff()->getDate(paramIndex);
}

Timestamp vztStatement::getTimestamp(unsigned int paramIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return bindBuff().getFieldBuff()->getTimestamp(paramIndex);
}

Blob vztStatement::getBlob(unsigned int paramIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return bindBuff().getFieldBuff()->getBlob(paramIndex);
}

Clob vztStatement::getClob(unsigned int paramIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return bindBuff().getFieldBuff()->getClob(paramIndex);
}

Number vztStatement::getNumber(unsigned int paramIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return bindBuff().getFieldBuff()->getNumber(paramIndex);
}

// ---------------------------------------------------------- array execution

void vztStatement::setMaxIterations(unsigned int value) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "maxIterations:%u\n", value);
  // A new maximum starts counting filled rows again from zero.
  iterationCount = 0;
  maxIterations = value;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

unsigned int vztStatement::getMaxIterations() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return maxIterations;
}

void vztStatement::addIteration() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // Each call marks one more filled row. executeUpdate runs iterationCount + 1 rows, capped at
  // maxIterations.
  iterationCount = iterationCount + 1;
  TRACE_LOG(VZT_TRACE, "iterationCount : %u\n", iterationCount);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

unsigned int vztStatement::executeArrayUpdate(unsigned int arrayLength) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  OCISvcCtx* svchp = connection->getOCISvcCtx();
  TRACE_LOG(VZT_TRACE, "arrayLength:%u\n", arrayLength);
  if (stmt_type == OCI_STMT_SELECT) {
    TRACE_LOG(VZT_TRACE, "this->stmt_type:%u method executeArrayUpdate,query statements not supported\n",
              static_cast<unsigned>(stmt_type));
    vztOCIError::throwSQLException(kOwnErrorCode, "method executeArrayUpdate,query statements not supported");
  }
  // arrayLength rows run as given; iterationCount and maxIterations are not consulted.
  sword status = OCIStmtExecute(svchp, vzt_stmthp, vzt_errhp, arrayLength, 0, nullptr, nullptr, executeMode());
  if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO) {
    TRACE_LOG(VZT_TRACE, "OCIStmtExecute() error\n");
    vztOCIError::throwSQLException(vzt_errhp);
  }
  unsigned int rows = readRowCount();
  TRACE_LOG(VZT_TRACE, "ocirows:%u\n", rows);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return 1;
}

ResultSet* vztStatement::getCursor(unsigned int paramIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%u\n", paramIndex);
  // A statement without placeholders throws here before any cursor check.
  vztFieldBuff& params = *bindBuff().getFieldBuff();
  FieldData& data = params.field(static_cast<int>(paramIndex));
  // cursor_st has kCursorSlots entries indexed directly by paramIndex.
  if (paramIndex >= kCursorSlots) {
    TRACE_LOG(VZT_TRACE, "getCursor: parameter above 2047\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "getCursor: parameter index must be below 2048");
  }
  // Only a parameter defined as SQLT_CUR holds a statement handle.
  if (data.definetype != SQLT_CUR) {
    TRACE_LOG(VZT_TRACE, "getCursor: not a cursor parameter\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "getCursor: the parameter is not registered as a cursor");
  }
  // Each execution leaves one statement handle; it is taken once.
  OCIStmt* handle = nullptr;
  // The handle's bytes are copied out of the parameter buffer.
  std::memcpy(&handle, data.buff, sizeof handle);
  if (handle == nullptr) {
    TRACE_LOG(VZT_TRACE, "getCursor: no cursor stored\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "getCursor: no cursor to take; execute the statement first");
  }
  // A cursor already taken for this parameter is deleted together with its result set. Any pointer
  // the application kept from the earlier call is then invalid.
  if (cursor_st[paramIndex] != nullptr) {
    delete cursor_st[paramIndex];
    cursor_st[paramIndex] = nullptr;
  }
  // The new statement allocates a handle of its own, which setOCIStmt frees and replaces.
  auto* cursor = static_cast<vztStatement*>(connection->createStatement(std::string()));
  cursor_st[paramIndex] = cursor;
  cursor->setOCIStmt(handle);
  // Zeroing the buffer means a second getCursor without a new execution throws no cursor to take.
  std::memset(data.buff, 0, sizeof handle);
  // The type is set directly because the cursor is never prepared, and executeQuery would refuse
  // any other type.
  cursor->stmt_type = OCI_STMT_SELECT;
  // The result set belongs to the cursor statement, which this statement deletes through cursor_st
  // in release.
  cursor->vzt_rs = new vztResultSet(cursor);
  TRACE_LOG(VZT_TRACE, "this->cursor_st[%u]->vzt_rs : %p\n", paramIndex, static_cast<void*>(cursor->vzt_rs));
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return cursor->vzt_rs;
}

}  // namespace vudo
