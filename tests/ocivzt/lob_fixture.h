// Sessions on a database file and LOB helpers through the C call interface,
// for the tests of large objects.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "call_errors.h"
#include "ocivzt.h"
#include "test_support.h"

// The fixture logs the main session on to one database file in a temporary directory. Its helpers
// run statements and read, write and size LOBs through the C interface.
class LobTest : public ::testing::Test {
 protected:
  // Holds the handles of one logon. Tests can log further sessions on to the same file next to
  // main.
  struct Session {
    OCIServer* srv = nullptr;
    OCISvcCtx* svc = nullptr;
    OCISession* usr = nullptr;
    OCIStmt* stmt = nullptr;
  };

  void SetUp() override {
    ASSERT_EQ(OCIEnvCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr), OCI_SUCCESS);
    ASSERT_EQ(OCIHandleAlloc(env, reinterpret_cast<void**>(&err), OCI_HTYPE_ERROR, 0, nullptr), OCI_SUCCESS);
    logOn(main);
    // The helpers use svc when no service context is passed. A test that logs main off and on
    // again must copy main.svc here again.
    svc = main.svc;
  }
  void TearDown() override {
    // Locators are freed before main logs off.
    for (OCILobLocator* loc : locators) OCIDescriptorFree(loc, OCI_DTYPE_LOB);
    logOff(main);
    OCIHandleFree(err, OCI_HTYPE_ERROR);
    OCIHandleFree(env, OCI_HTYPE_ENV);
  }

  // Every session attaches to the same lobs.db, so two sessions share one database. A failed
  // ASSERT here returns from logOn only.
  void logOn(Session& s) {
    std::string path = dir.file("lobs.db");
    ASSERT_EQ(OCIHandleAlloc(env, reinterpret_cast<void**>(&s.srv), OCI_HTYPE_SERVER, 0, nullptr), OCI_SUCCESS);
    ASSERT_EQ(OCIHandleAlloc(env, reinterpret_cast<void**>(&s.svc), OCI_HTYPE_SVCCTX, 0, nullptr), OCI_SUCCESS);
    ASSERT_EQ(OCIHandleAlloc(env, reinterpret_cast<void**>(&s.usr), OCI_HTYPE_SESSION, 0, nullptr), OCI_SUCCESS);
    ASSERT_EQ(OCIHandleAlloc(env, reinterpret_cast<void**>(&s.stmt), OCI_HTYPE_STMT, 0, nullptr), OCI_SUCCESS);
    ASSERT_EQ(OCIServerAttach(s.srv, err, reinterpret_cast<const OCIText*>(path.c_str()), static_cast<sb4>(path.size()),
                              OCI_DEFAULT),
              OCI_SUCCESS);
    // The service context must hold the server before the session can begin on it.
    ASSERT_EQ(OCIAttrSet(s.svc, OCI_HTYPE_SVCCTX, s.srv, 0, OCI_ATTR_SERVER, err), OCI_SUCCESS);
    ASSERT_EQ(OCISessionBegin(s.svc, err, s.usr, OCI_CRED_RDBMS, OCI_DEFAULT), OCI_SUCCESS) << lastError();
  }
  void logOff(Session& s) {
    // A session that was never logged on has a null svc and is skipped. The reset at the end makes
    // a second call do nothing.
    if (s.svc == nullptr) return;
    OCISessionEnd(s.svc, err, s.usr, OCI_DEFAULT);
    OCIHandleFree(s.stmt, OCI_HTYPE_STMT);
    OCIHandleFree(s.usr, OCI_HTYPE_SESSION);
    OCIHandleFree(s.svc, OCI_HTYPE_SVCCTX);
    OCIHandleFree(s.srv, OCI_HTYPE_SERVER);
    s = Session{};
  }

  sword prepare(Session& s, const std::string& sql) {
    return OCIStmtPrepare(s.stmt, err, reinterpret_cast<const OCIText*>(sql.data()), static_cast<ub4>(sql.size()),
                          OCI_NTV_SYNTAX, OCI_DEFAULT);
  }
  void run(const std::string& sql) { run(main, sql); }
  // A statement that yields no row may return OCI_NO_DATA, which counts as success here.
  void run(Session& s, const std::string& sql) {
    ASSERT_EQ(prepare(s, sql), OCI_SUCCESS) << lastError();
    sword status = OCIStmtExecute(s.svc, s.stmt, err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
    ASSERT_TRUE(status == OCI_SUCCESS || status == OCI_NO_DATA) << sql << ": " << lastError();
  }
  void commit(Session& s) { ASSERT_EQ(OCITransCommit(s.svc, err, OCI_DEFAULT), OCI_SUCCESS) << lastError(); }

  // A fresh locator, freed with the fixture.
  OCILobLocator* newLocator() {
    void* p = nullptr;
    EXPECT_EQ(OCIDescriptorAlloc(env, &p, OCI_DTYPE_LOB, 0, nullptr), OCI_SUCCESS);
    // Recording the locator in locators makes TearDown free it.
    locators.push_back(static_cast<OCILobLocator*>(p));
    return static_cast<OCILobLocator*>(p);
  }
  // Takes over a locator obtained elsewhere so that TearDown frees it too.
  OCILobLocator* adopt(OCILobLocator* loc) {
    EXPECT_NE(loc, nullptr);
    locators.push_back(loc);
    return loc;
  }
  OCILobLocator* newClob() {
    OCILobLocator* loc = newLocator();
    EXPECT_EQ(OCILobCreateTemporary(svc, err, loc, 0, 1, OCI_TEMP_CLOB, 0, OCI_DURATION_SESSION), OCI_SUCCESS);
    return loc;
  }

  // Column `column` of the first row of a query, defined as a LOB of type `dty`.
  OCILobLocator* selectLob(Session& s, const std::string& sql, ub2 dty = SQLT_BLOB, sb2* indicator = nullptr,
                           ub4 column = 1) {
    // The define points at the local `loc`, and the single-iteration execute fetches the first row
    // into it. A NULL column sets ind to -1, which is reported only when indicator is given.
    OCILobLocator* loc = newLocator();
    sb2 ind = 0;
    EXPECT_EQ(prepare(s, sql), OCI_SUCCESS) << lastError();
    OCIDefine* define = nullptr;
    EXPECT_EQ(OCIDefineByPos(s.stmt, &define, err, column, &loc, sizeof loc, dty, &ind, nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS)
        << lastError();
    EXPECT_EQ(OCIStmtExecute(s.svc, s.stmt, err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << sql << ": " << lastError();
    if (indicator != nullptr) *indicator = ind;
    return loc;
  }

  // Column 1 of the first row of a query, as text.
  std::string scalar(Session& s, const std::string& sql) {
    // 4001 bytes hold 4000 characters plus the terminator. A NULL column comes back as the text
    // "NULL".
    char text[4001] = {};
    sb2 ind = 0;
    EXPECT_EQ(prepare(s, sql), OCI_SUCCESS) << lastError();
    OCIDefine* define = nullptr;
    EXPECT_EQ(OCIDefineByPos(s.stmt, &define, err, 1, text, sizeof text, SQLT_STR, &ind, nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    EXPECT_EQ(OCIStmtExecute(s.svc, s.stmt, err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << sql << ": " << lastError();
    return ind == -1 ? "NULL" : text;
  }

  sword write(OCISvcCtx* on, OCILobLocator* loc, ub4 offset, std::string_view bytes) {
    // amount is both passed in and set by the call. Offsets count from 1.
    ub4 amount = static_cast<ub4>(bytes.size());
    return OCILobWrite(on, err, loc, &amount, offset, const_cast<char*>(bytes.data()), amount, OCI_ONE_PIECE,
                       nullptr, nullptr, 0, 1);
  }
  void put(OCILobLocator* loc, ub4 offset, std::string_view bytes) {
    ASSERT_EQ(write(svc, loc, offset, bytes), OCI_SUCCESS) << lastError();
  }
  // Up to `amount` bytes at `offset`; the test fails when the read does.
  std::string get(OCILobLocator* loc, ub4 offset, ub4 amount, OCISvcCtx* on = nullptr) {
    // Returns an empty string both at the end of the LOB and when the read fails, and the failure
    // is flagged by the EXPECT.
    std::string buffer(amount, '\0');
    ub4 n = amount;
    sword status = OCILobRead(on != nullptr ? on : svc, err, loc, &n, offset, buffer.data(), amount, nullptr,
                              nullptr, 0, 1);
    EXPECT_EQ(status, OCI_SUCCESS) << lastError();
    buffer.resize(status == OCI_SUCCESS ? n : 0);
    return buffer;
  }
  // The whole LOB read in pieces of `piece` bytes, as a stream reads it.
  std::string getAll(OCILobLocator* loc, ub4 piece, std::vector<std::string>* pieces = nullptr,
                     OCISvcCtx* on = nullptr) {
    std::string all;
    // The loop relies on a read just past the end succeeding with zero bytes. For 10 bytes read in
    // pieces of 4, reads at offsets 1, 5 and 9 give 4, 4 and 2 bytes, and offset 11 gives nothing.
    for (ub4 offset = 1;;) {
      std::string got = get(loc, offset, piece, on);
      if (got.empty()) break;
      if (pieces != nullptr) pieces->push_back(got);
      all += got;
      offset += static_cast<ub4>(got.size());
    }
    return all;
  }
  ub4 length(OCILobLocator* loc, OCISvcCtx* on = nullptr) {
    ub4 n = 0;
    EXPECT_EQ(OCILobGetLength(on != nullptr ? on : svc, err, loc, &n), OCI_SUCCESS) << lastError();
    return n;
  }

  std::string lastError() { return vzt_test::lastErrorText(err); }
  sb4 lastErrorCode() { return vzt_test::lastErrorNumber(err); }

  vzt_test::TempDir dir;
  OCIEnv* env = nullptr;
  OCIError* err = nullptr;
  Session main;
  OCISvcCtx* svc = nullptr;
  std::vector<OCILobLocator*> locators;
};

// Error numbers of the catalogue the tests look for.
constexpr sb4 kInvalidLobLocator = 4001;
constexpr sb4 kLobOffsetOutOfRange = 4002;
constexpr sb4 kLobReadOnly = 4003;
constexpr sb4 kLobAlreadyOpen = 4005;
constexpr sb4 kLobNotOpen = 4006;
// 3001 is also the code a fetch reports when a value is longer than its buffer.
constexpr sb4 kValueTooLarge = 3001;
