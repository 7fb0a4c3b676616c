/*
 * Implements a database connection over OCI handles. The constructor allocates error, server,
 * service-context and session handles from the environment, attaches to the server named by the
 * connect string, links the server into the service context, puts the user name and password on
 * the session and begins it. release ends the session, detaches and frees the handles. The handle
 * pointers shared by all methods are non-null only between a successful log-on and release; the
 * destructor itself only logs. Statements are built from the environment's OCI handle and this
 * connection. commit and rollback act on the service context. Connect strings reach the trace only
 * after redactedConnectString.
 */
#include "vztConnection.h"

#include <cstring>
#include <regex>

#include "vztEnvironment.h"
#include "vztOCIError.h"
#include "vztStatement.h"
#include "vztTrace.h"

namespace vudo {
namespace {

// The returned pointer aliases the string's characters, so it is valid only while that string
// lives unchanged.
const OCIText* textOf(const std::string& s) { return reinterpret_cast<const OCIText*>(s.c_str()); }

// Length of a text as the call library takes it: up to its first zero byte.
ub4 lengthOf(const std::string& s) { return static_cast<ub4>(std::strlen(s.c_str())); }

}  // namespace

Connection::~Connection() = default;

std::string vztConnection::redactedConnectString(const std::string& connectString) {
  // user:secret@host in a URI, and password=secret in a key/value string.
  static const std::regex uriPassword(R"((://[^:/@]*:)[^@]*@)");
  static const std::regex keyPassword(R"((password\s*=\s*)('(?:[^'\\]|\\.)*'|\S*))", std::regex::icase);
  std::string out = std::regex_replace(connectString, uriPassword, "$1***@");
  return std::regex_replace(out, keyPassword, "$1***");
}

vztConnection::vztConnection() : env(nullptr), srvhp(nullptr), svchp(nullptr), usrhp(nullptr), errhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

vztConnection::vztConnection(const std::string& userName, const std::string& password,
                             const std::string& connectString, const Environment* environment)
    : env(const_cast<vztEnvironment*>(dynamic_cast<const vztEnvironment*>(environment))),
      srvhp(nullptr),
      svchp(nullptr),
      usrhp(nullptr),
      errhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  OCIEnv* envhp = environment->getOCIEnvironment();
  TRACE_LOG(VZT_TRACE, "userName:%s password:%s connectString:%s env:%p\n", userName.c_str(), "***",
            redactedConnectString(connectString).c_str(), static_cast<const void*>(environment));
  try {
    // The error handle is allocated first because every later failure is reported through it.
    if (OCIHandleAlloc(envhp, reinterpret_cast<void**>(&errhp), OCI_HTYPE_ERROR, 0, nullptr) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIHandleAlloc(OCI_HTYPE_ERROR) error\n");
      vztOCIError::throwSQLException(errhp);
    }
    if (OCIHandleAlloc(envhp, reinterpret_cast<void**>(&srvhp), OCI_HTYPE_SERVER, 0, nullptr) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIHandleAlloc(OCI_HTYPE_SERVER) error\n");
      vztOCIError::throwSQLException(errhp);
    }
    if (OCIHandleAlloc(envhp, reinterpret_cast<void**>(&svchp), OCI_HTYPE_SVCCTX, 0, nullptr) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIHandleAlloc(OCI_HTYPE_SVCCTX) error\n");
      vztOCIError::throwSQLException(errhp);
    }
    if (OCIHandleAlloc(envhp, reinterpret_cast<void**>(&usrhp), OCI_HTYPE_SESSION, 0, nullptr) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIHandleAlloc(OCI_HTYPE_SESSION) error\n");
      vztOCIError::throwSQLException(errhp);
    }
    if (OCIServerAttach(srvhp, errhp, textOf(connectString), static_cast<sb4>(lengthOf(connectString)),
                        OCI_DEFAULT) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIServerAttach() error\n");
      vztOCIError::throwSQLException(errhp);
    }
    // The service context has to carry the server before OCISessionBegin can use it.
    if (OCIAttrSet(svchp, OCI_HTYPE_SVCCTX, srvhp, 0, OCI_ATTR_SERVER, errhp) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIAttrSet(OCI_HTYPE_SVCCTX, OCI_ATTR_SERVER) error\n");
      vztOCIError::throwSQLException(errhp);
    }
    if (OCIAttrSet(usrhp, OCI_HTYPE_SESSION, const_cast<OCIText*>(textOf(userName)), lengthOf(userName),
                   OCI_ATTR_USERNAME, errhp) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIAttrSet(OCI_HTYPE_SESSION, OCI_ATTR_USERNAME) error\n");
      vztOCIError::throwSQLException(errhp);
    }
    if (OCIAttrSet(usrhp, OCI_HTYPE_SESSION, const_cast<OCIText*>(textOf(password)), lengthOf(password),
                   OCI_ATTR_PASSWORD, errhp) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIAttrSet(OCI_HTYPE_SESSION, OCI_ATTR_PASSWORD) error\n");
      vztOCIError::throwSQLException(errhp);
    }
    // OCI_CRED_RDBMS authenticates with the user name and password just set on the session handle.
    if (OCISessionBegin(svchp, errhp, usrhp, OCI_CRED_RDBMS, OCI_DEFAULT) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCISessionBegin() error\n");
      vztOCIError::throwSQLException(errhp);
    }
  } catch (...) {
    // A failed log-on leaves nothing behind.
    freeHandles();
    throw;
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztConnection::freeHandles() {
  // Null checks are needed because a failure can stop the constructor after only some handles
  // exist.
  if (usrhp != nullptr) OCIHandleFree(usrhp, OCI_HTYPE_SESSION);
  if (svchp != nullptr) OCIHandleFree(svchp, OCI_HTYPE_SVCCTX);
  if (srvhp != nullptr) OCIHandleFree(srvhp, OCI_HTYPE_SERVER);
  if (errhp != nullptr) OCIHandleFree(errhp, OCI_HTYPE_ERROR);
  // Nulling the pointers makes a later release return at once instead of freeing again.
  usrhp = nullptr;
  svchp = nullptr;
  srvhp = nullptr;
  errhp = nullptr;
}

vztConnection::~vztConnection() { TRACE_LOG(VZT_TRACE, "entering...\n"); }

void vztConnection::release() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // A null session handle means no log-on succeeded or release already ran, so a repeated call
  // does nothing.
  if (usrhp == nullptr) {
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return;
  }
  // The session ends before the server detaches, and the error handle is freed last because the
  // earlier calls report through it.
  if (OCISessionEnd(svchp, errhp, usrhp, OCI_DEFAULT) != OCI_SUCCESS) vztOCIError::throwSQLException(errhp);
  if (OCIServerDetach(srvhp, errhp, OCI_DEFAULT) != OCI_SUCCESS) vztOCIError::throwSQLException(errhp);
  if (OCIHandleFree(usrhp, OCI_HTYPE_SESSION) != OCI_SUCCESS) {
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleFree Connection usrhp");
  }
  if (OCIHandleFree(svchp, OCI_HTYPE_SVCCTX) != OCI_SUCCESS) {
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleFree Connection svchp");
  }
  if (OCIHandleFree(srvhp, OCI_HTYPE_SERVER) != OCI_SUCCESS) {
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleFree Connection srvhp");
  }
  if (OCIHandleFree(errhp, OCI_HTYPE_ERROR) != OCI_SUCCESS) {
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleFree Connection errhp");
  }
  // Resetting every pointer is what makes the next release return early.
  vztConnectionInit();
  env = nullptr;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztConnection::setvztEnvironment(vztEnvironment* environment) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // An environment already set is never replaced.
  if (env == nullptr) env = environment;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztConnection::vztConnectionInit() {
  env = nullptr;
  srvhp = nullptr;
  svchp = nullptr;
  usrhp = nullptr;
  errhp = nullptr;
}

Statement* vztConnection::createStatement(const std::string& sql) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "sql:%s\n", sql.c_str());
  OCIEnv* envhp = env->getOCIEnvironment();
  auto* statement = new vztStatement(envhp, this);
  // An empty string yields a statement with no SQL set. If setSQL throws, the statement is deleted
  // before rethrowing, so nothing leaks.
  if (!sql.empty()) {
    try {
      statement->setSQL(sql);
    } catch (...) {
      delete statement;
      throw;
    }
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return statement;
}

void vztConnection::terminateStatement(Statement* statement) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // The statement is destroyed with delete, matching createStatement; the caller must not use it
  // afterwards.
  delete statement;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztConnection::commit() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (OCITransCommit(svchp, errhp, OCI_DEFAULT) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCITransCommit() error\n");
    vztOCIError::throwSQLException(errhp);
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztConnection::rollback() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (OCITransRollback(svchp, errhp, OCI_DEFAULT) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCITransRollback() error\n");
    vztOCIError::throwSQLException(errhp);
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

MetaData vztConnection::getMetaData(const std::string& object, MetaData::ParamType type) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // The const_cast is there because MetaData takes a non-const connection pointer.
  return MetaData(const_cast<vztConnection*>(this), object, type);
}

}  // namespace vudo
