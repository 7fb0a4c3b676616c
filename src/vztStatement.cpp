#include "vztStatement.h"

#include <cstring>

#include "occivzt/Blob.h"
#include "occivzt/Bytes.h"
#include "occivzt/Clob.h"
#include "occivzt/Date.h"
#include "occivzt/Number.h"
#include "occivzt/Timestamp.h"
#include "vztConnection.h"
#include "vztEnvironment.h"
#include "vztOCIError.h"
#include "vztTrace.h"

namespace vudo {
namespace {

// Statement types whose bind count is read: queries, DML, blocks, unknown.
bool takesParameters(unsigned short type) {
  return type == OCI_STMT_UNKNOWN || type == OCI_STMT_SELECT || type == OCI_STMT_UPDATE ||
         type == OCI_STMT_DELETE || type == OCI_STMT_INSERT || type == OCI_STMT_BEGIN ||
         type == OCI_STMT_DECLARE;
}

[[noreturn]] void notAvailableYet(const char* operation) {
  std::string message = std::string(operation) + " is not available yet";
  TRACE_LOG(VZT_TRACE, "%s\n", message.c_str());
  vztOCIError::throwSQLException(kOwnErrorCode, message.c_str());
}

}  // namespace

Statement::~Statement() noexcept(false) = default;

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
  if (OCIHandleAlloc(envhp, reinterpret_cast<void**>(&vzt_errhp), OCI_HTYPE_ERROR, 0, nullptr) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIHandleAlloc(OCI_HTYPE_ERROR) error\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleAlloc vzt_errhp\n");
  }
  if (OCIHandleAlloc(envhp, reinterpret_cast<void**>(&vzt_stmthp), OCI_HTYPE_STMT, 0, nullptr) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIHandleAlloc(OCI_HTYPE_STMT) error\n");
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
  if (vzt_rs != nullptr) closeResultSet(reinterpret_cast<ResultSet*>(vzt_rs));
  releaseBindBuff();
  for (Statement*& cursor : cursor_st) {
    if (cursor != nullptr) {
      delete cursor;
      cursor = nullptr;
    }
  }
  if (vzt_stmthp != nullptr) {
    if (OCIHandleFree(vzt_stmthp, OCI_HTYPE_STMT) != OCI_SUCCESS) {
      vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleFree Statement stmthp");
    }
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
  sql = text;
  closeResultSet(reinterpret_cast<ResultSet*>(vzt_rs));
  vzt_rs = nullptr;
  releaseBindBuff();
  maxIterations = 0;
  iterationCount = 0;
  prepareSQL();
  TRACE_LOG(VZT_TRACE, "statement type: %u\n", static_cast<unsigned>(stmt_type));
  if (takesParameters(stmt_type)) {
    ub4 count = 0;
    if (OCIAttrGet(vzt_stmthp, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_BIND_COUNT, vzt_errhp) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_HTYPE_STMT, OCI_ATTR_BIND_COUNT) error\n");
      vztOCIError::throwSQLException(vzt_errhp);
    }
    TRACE_LOG(VZT_TRACE, "iNbParameters: %u\n", count);
    if (count != 0) createBindBuff(static_cast<int>(count));
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztStatement::prepareSQL() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (sql.empty()) {
    TRACE_LOG(VZT_TRACE, "Failed to prepareSQL ,sql.length() == 0\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to prepareSQL ,sql.length() == 0");
  }
  if (OCIStmtPrepare(vzt_stmthp, vzt_errhp, reinterpret_cast<const OCIText*>(sql.data()),
                     static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIStmtPrepare() error\n");
    vztOCIError::throwSQLException(vzt_errhp);
  }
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
  releaseBindBuff();
  if (count > 0) notAvailableYet("Statement parameters");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztStatement::releaseBindBuff() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  vzt_bindbuff = nullptr;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Statement::Status vztStatement::execute(const std::string& text) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "sql:%s\n", text.c_str());
  if (!text.empty()) setSQL(text);
  if (stmt_type == OCI_STMT_SELECT) {
    executeQuery(std::string());
    return RESULT_SET_AVAILABLE;
  }
  executeUpdate(std::string());
  return UPDATE_COUNT_AVAILABLE;
}

unsigned int vztStatement::readRowCount() const {
  ub4 count = 0;
  sword status = OCIAttrGet(vzt_stmthp, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_ROW_COUNT, vzt_errhp);
  if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO) {
    TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_HTYPE_STMT, OCI_ATTR_ROW_COUNT) error\n");
    vztOCIError::throwSQLException(vzt_errhp);
  }
  return count;
}

ub4 vztStatement::executeMode() const { return autoCommit ? OCI_COMMIT_ON_SUCCESS : OCI_DEFAULT; }

unsigned int vztStatement::executeUpdate(const std::string& text) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  OCISvcCtx* svchp = connection->getOCISvcCtx();
  TRACE_LOG(VZT_TRACE, "sql:%s\n", text.c_str());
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
  ub4 iterations = maxIterations == 0 ? 1 : iterationCount + 1;
  sword status = OCIStmtExecute(svchp, vzt_stmthp, vzt_errhp, iterations, 0, nullptr, nullptr, executeMode());
  if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO && status != OCI_NO_DATA) {
    ub4 count = 0;
    sword countStatus = OCIAttrGet(vzt_stmthp, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_ROW_COUNT, vzt_errhp);
    if (countStatus != OCI_SUCCESS && countStatus != OCI_SUCCESS_WITH_INFO) {
      TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_HTYPE_STMT, OCI_ATTR_ROW_COUNT) error\n");
    } else {
      TRACE_LOG(VZT_TRACE, "OCIStmtExecute() error\n");
    }
    vztOCIError::throwSQLException(vzt_errhp);
  }
  unsigned int rows = readRowCount();
  TRACE_LOG(VZT_TRACE, "ocirows:%u\n", rows);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return rows;
}

unsigned int vztStatement::getUpdateCount() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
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

ResultSet* vztStatement::getResultSet() { return reinterpret_cast<ResultSet*>(vzt_rs); }

void vztStatement::setOCIStmt(OCIStmt* stmt) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "pocismt:%p\n", static_cast<void*>(stmt));
  if (vzt_stmthp != nullptr) {
    if (OCIHandleFree(vzt_stmthp, OCI_HTYPE_STMT) != OCI_SUCCESS) {
      vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleFree Statement stmthp");
    }
  }
  vzt_stmthp = stmt;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// --------------------------------------------------------------------------
// Operations of later capabilities.

ResultSet* vztStatement::executeQuery(const std::string&) { notAvailableYet("Statement::executeQuery"); }
void vztStatement::closeResultSet(ResultSet* resultSet) {
  if (resultSet != nullptr) notAvailableYet("Statement::closeResultSet");
}
vztColAttr* vztStatement::createvztColAttr(OCIStmt*) { notAvailableYet("Statement::createvztColAttr"); }
vztBindBuff& vztStatement::bindBuff() const { notAvailableYet("Statement parameters"); }
void vztStatement::setInt(unsigned int, int) { notAvailableYet("Statement::setInt"); }
void vztStatement::setFloat(unsigned int, float) { notAvailableYet("Statement::setFloat"); }
void vztStatement::setDouble(unsigned int, double) { notAvailableYet("Statement::setDouble"); }
void vztStatement::setString(unsigned int, const std::string&) { notAvailableYet("Statement::setString"); }
void vztStatement::setNull(unsigned int, Type) { notAvailableYet("Statement::setNull"); }
void vztStatement::setDate(unsigned int, const Date&) { notAvailableYet("Statement::setDate"); }
void vztStatement::setTimestamp(unsigned int, const Timestamp&) { notAvailableYet("Statement::setTimestamp"); }
void vztStatement::setBlob(unsigned int, const Blob&) { notAvailableYet("Statement::setBlob"); }
void vztStatement::setClob(unsigned int, const Clob&) { notAvailableYet("Statement::setClob"); }
void vztStatement::setBytes(unsigned int, const Bytes&) { notAvailableYet("Statement::setBytes"); }
void vztStatement::registerOutParam(unsigned int, Type, unsigned int, const std::string&) {
  notAvailableYet("Statement::registerOutParam");
}
bool vztStatement::isNull(unsigned int) const { notAvailableYet("Statement::isNull"); }
ResultSet* vztStatement::getCursor(unsigned int) { notAvailableYet("Statement::getCursor"); }
int vztStatement::getInt(unsigned int) { notAvailableYet("Statement::getInt"); }
float vztStatement::getFloat(unsigned int) { notAvailableYet("Statement::getFloat"); }
double vztStatement::getDouble(unsigned int) { notAvailableYet("Statement::getDouble"); }
std::string vztStatement::getString(unsigned int) { notAvailableYet("Statement::getString"); }
Bytes vztStatement::getBytes(unsigned int) { notAvailableYet("Statement::getBytes"); }
Date vztStatement::getDate(unsigned int) { notAvailableYet("Statement::getDate"); }
Timestamp vztStatement::getTimestamp(unsigned int) { notAvailableYet("Statement::getTimestamp"); }
Blob vztStatement::getBlob(unsigned int) { notAvailableYet("Statement::getBlob"); }
Clob vztStatement::getClob(unsigned int) { notAvailableYet("Statement::getClob"); }
void vztStatement::setMaxParamSize(unsigned int, unsigned int) { notAvailableYet("Statement::setMaxParamSize"); }
void vztStatement::setDataBuffer(unsigned int, void*, Type, int, unsigned short*, short*, unsigned short*) {
  notAvailableYet("Statement::setDataBuffer");
}
unsigned int vztStatement::executeArrayUpdate(unsigned int) { notAvailableYet("Statement::executeArrayUpdate"); }
void vztStatement::setMaxIterations(unsigned int) { notAvailableYet("Statement::setMaxIterations"); }
unsigned int vztStatement::getMaxIterations() const { return maxIterations; }
void vztStatement::addIteration() { notAvailableYet("Statement::addIteration"); }
void vztStatement::setNumber(unsigned int, const Number&) { notAvailableYet("Statement::setNumber"); }
Number vztStatement::getNumber(unsigned int) { notAvailableYet("Statement::getNumber"); }
void vztStatement::setUInt(unsigned int, unsigned int) { notAvailableYet("Statement::setUInt"); }
unsigned int vztStatement::getUInt(unsigned int) { notAvailableYet("Statement::getUInt"); }

}  // namespace vudo
