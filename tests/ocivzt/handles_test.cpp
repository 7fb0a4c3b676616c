// Entry points refuse null and wrong handles, and errors come back through OCIErrorGet.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "connect_string.h"
#include "error.h"
#include "ocivzt.h"

namespace {

// Each test gets an environment and an error handle, which TearDown frees in the reverse order of
// their creation.
class CallLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OCIEnvCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr), OCI_SUCCESS);
    ASSERT_EQ(OCIHandleAlloc(env, reinterpret_cast<void**>(&err), OCI_HTYPE_ERROR, 0, nullptr), OCI_SUCCESS);
  }
  void TearDown() override {
    OCIHandleFree(err, OCI_HTYPE_ERROR);
    OCIHandleFree(env, OCI_HTYPE_ENV);
  }
  OCIEnv* env = nullptr;
  OCIError* err = nullptr;
};

TEST_F(CallLibraryTest, WrongOrNullHandlesAreRefusedNotFollowed) {
  OCIStmt* stmt = nullptr;
  ASSERT_EQ(OCIHandleAlloc(env, reinterpret_cast<void**>(&stmt), OCI_HTYPE_STMT, 0, nullptr), OCI_SUCCESS);
  const OCIText sql[] = "select 1";
  // A null statement, an error handle passed as a statement, and a statement passed as an error
  // handle are all refused. This shows that each handle carries its type and is checked.
  EXPECT_EQ(OCIStmtPrepare(nullptr, err, sql, 8, OCI_NTV_SYNTAX, OCI_DEFAULT), OCI_INVALID_HANDLE);
  EXPECT_EQ(OCIStmtPrepare(reinterpret_cast<OCIStmt*>(err), err, sql, 8, OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_INVALID_HANDLE);
  EXPECT_EQ(OCIStmtPrepare(stmt, reinterpret_cast<OCIError*>(stmt), sql, 8, OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_INVALID_HANDLE);
  EXPECT_EQ(OCIHandleFree(stmt, OCI_HTYPE_ERROR), OCI_INVALID_HANDLE);  // the type must match
  EXPECT_EQ(OCIHandleFree(stmt, OCI_HTYPE_STMT), OCI_SUCCESS);
  // Allocating under a null environment is refused in the same way.
  EXPECT_EQ(OCIHandleAlloc(nullptr, reinterpret_cast<void**>(&stmt), OCI_HTYPE_STMT, 0, nullptr), OCI_INVALID_HANDLE);
}

TEST_F(CallLibraryTest, ErrorGetCutsTheMessageToTheBufferAndAlwaysTerminates) {
  char sqlstate[6];
  sb4 code = 0;
  OCIText small[16];
  // Before any error is recorded, record 1 does not exist and OCIErrorGet reports OCI_NO_DATA.
  EXPECT_EQ(OCIErrorGet(err, 1, reinterpret_cast<OCIText*>(sqlstate), &code, small, sizeof small, OCI_HTYPE_ERROR),
            OCI_NO_DATA);
  // Records a UniqueViolation whose 300-character text is far longer than the 16-byte buffer.
  ocivzt::report(err, ocivzt::Err::UniqueViolation, std::string(300, 'x'));
  ASSERT_EQ(OCIErrorGet(err, 1, reinterpret_cast<OCIText*>(sqlstate), &code, small, sizeof small, OCI_HTYPE_ERROR),
            OCI_SUCCESS);
  // The error surfaces as code 2010 and SQLSTATE 23505. Its message starts with "VZT-02010: " and
  // is cut to 15 characters plus the terminator.
  EXPECT_EQ(code, 2010);
  EXPECT_STREQ(sqlstate, "23505");
  EXPECT_STREQ(reinterpret_cast<char*>(small), "VZT-02010: uniq");
}

struct ConnectCase {
  const char* text;
  ocivzt::Target::Backend backend;
  const char* location;
  bool uri;
  int busyTimeoutMs;
};

TEST(ConnectStrings, NameTheBackendAndTheDatabase) {
  using B = ocivzt::Target::Backend;
  // An empty string gives SQLite in memory. An "sqlite:" prefix is stripped, and a bare path is
  // taken as SQLite. A file: URI is kept whole, marked as a URI, and its busy_timeout is read. A
  // postgresql URL is kept whole, while a "pg:" prefix is stripped. The busy timeout is 5000 ms
  // unless the string sets it.
  const ConnectCase cases[] = {
      {"", B::Sqlite, ":memory:", false, 5000},
      {"sqlite::memory:", B::Sqlite, ":memory:", false, 5000},
      {"sqlite:/tmp/a.db", B::Sqlite, "/tmp/a.db", false, 5000},
      {"data/b.db", B::Sqlite, "data/b.db", false, 5000},
      {"file:c.db?mode=ro&busy_timeout=250", B::Sqlite, "file:c.db?mode=ro&busy_timeout=250", true, 250},
      {"postgresql://u@h/db", B::Postgres, "postgresql://u@h/db", false, 5000},
      {"pg:host=h dbname=d", B::Postgres, "host=h dbname=d", false, 5000},
  };
  for (const ConnectCase& c : cases) {
    ocivzt::Target t = ocivzt::parseConnectString(c.text);
    EXPECT_EQ(t.backend, c.backend) << c.text;
    EXPECT_EQ(t.location, c.location) << c.text;
    EXPECT_EQ(t.uri, c.uri) << c.text;
    EXPECT_EQ(t.busyTimeoutMs, c.busyTimeoutMs) << c.text;
  }
  // "sqlite:" with nothing after it, and a negative busy timeout, are refused.
  EXPECT_THROW(ocivzt::parseConnectString("sqlite:"), ocivzt::Failure);
  EXPECT_THROW(ocivzt::parseConnectString("file:x.db?busy_timeout=-1"), ocivzt::Failure);
}

}  // namespace
