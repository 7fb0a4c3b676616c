// A logged-on session through the C call interface, for the layer's own tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "call_errors.h"
#include "ocivzt.h"

// Base fixture for call-interface tests. SetUp creates the env, error, server, service-context,
// session and statement handles, attaches, links the server to the service context and begins the
// session. TearDown ends the session and frees the handles in the reverse order of allocation. All
// tests share one stmt and one err, so each prepare replaces the last statement and lastError
// reports the most recent failure.
class CallSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OCIEnvCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr), OCI_SUCCESS);
    alloc(&err, OCI_HTYPE_ERROR);
    alloc(&srv, OCI_HTYPE_SERVER);
    alloc(&svc, OCI_HTYPE_SVCCTX);
    alloc(&usr, OCI_HTYPE_SESSION);
    alloc(&stmt, OCI_HTYPE_STMT);
    ASSERT_EQ(OCIServerAttach(srv, err, nullptr, 0, OCI_DEFAULT), OCI_SUCCESS);
    // The server handle must be set on the service context before OCISessionBegin, which uses that
    // context.
    ASSERT_EQ(OCIAttrSet(svc, OCI_HTYPE_SVCCTX, srv, 0, OCI_ATTR_SERVER, err), OCI_SUCCESS);
    ASSERT_EQ(OCISessionBegin(svc, err, usr, OCI_CRED_RDBMS, OCI_DEFAULT), OCI_SUCCESS) << lastError();
  }
  void TearDown() override {
    OCISessionEnd(svc, err, usr, OCI_DEFAULT);
    OCIHandleFree(stmt, OCI_HTYPE_STMT);
    OCIHandleFree(usr, OCI_HTYPE_SESSION);
    OCIHandleFree(svc, OCI_HTYPE_SVCCTX);
    OCIHandleFree(srv, OCI_HTYPE_SERVER);
    OCIHandleFree(err, OCI_HTYPE_ERROR);
    OCIHandleFree(env, OCI_HTYPE_ENV);
  }

  template <class H>
  void alloc(H** h, ub4 type) {
    // ASSERT inside this helper returns only from alloc, so SetUp keeps running after a failed
    // allocation.
    ASSERT_EQ(OCIHandleAlloc(env, reinterpret_cast<void**>(h), type, 0, nullptr), OCI_SUCCESS);
  }

  sword prepare(const std::string& sql) {
    return OCIStmtPrepare(stmt, err, reinterpret_cast<const OCIText*>(sql.data()), static_cast<ub4>(sql.size()),
                          OCI_NTV_SYNTAX, OCI_DEFAULT);
  }
  // iters is the number of rows taken from bound arrays; it defaults to 1 for a single statement,
  // and names() passes 0 for its query.
  sword execute(ub4 iters = 1, ub4 mode = OCI_DEFAULT) {
    return OCIStmtExecute(svc, stmt, err, iters, 0, nullptr, nullptr, mode);
  }
  // Prepares and runs a text without parameters; fails the test on error.
  void run(const std::string& sql) {
    ASSERT_EQ(prepare(sql), OCI_SUCCESS) << lastError();
    sword status = execute();
    // OCI_NO_DATA is accepted too, because an update that changes no rows reports it.
    ASSERT_TRUE(status == OCI_SUCCESS || status == OCI_NO_DATA) << sql << ": " << lastError();
  }
  // Returns the row count of the last execute on stmt; if the attribute read fails, the test is
  // marked failed and 0 is returned.
  ub4 rowCount() {
    ub4 n = 0;
    EXPECT_EQ(OCIAttrGet(stmt, OCI_HTYPE_STMT, &n, nullptr, OCI_ATTR_ROW_COUNT, err), OCI_SUCCESS);
    return n;
  }
  std::string lastError() { return vzt_test::lastErrorText(err); }
  sb4 lastErrorCode() { return vzt_test::lastErrorNumber(err); }

  OCIEnv* env = nullptr;
  OCIError* err = nullptr;
  OCIServer* srv = nullptr;
  OCISvcCtx* svc = nullptr;
  OCISession* usr = nullptr;
  OCIStmt* stmt = nullptr;
};
