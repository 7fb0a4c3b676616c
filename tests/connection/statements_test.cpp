// Executing texts without parameters: statement types, update counts and errors.
#include "vudo_fixture.h"

namespace {

using vzt_test::DatabaseTest;
using vzt_test::expectSqlException;

class StatementsTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    stmt = conn->createStatement();
    stmt->executeUpdate("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(10) NOT NULL)");
  }
  void TearDown() override {
    conn->terminateStatement(stmt);
    DatabaseTest::TearDown();
  }
  vudo::Statement* stmt = nullptr;
};

TEST_F(StatementsTest, ExecuteReportsUpdateCounts) {
  EXPECT_EQ(stmt->execute("INSERT INTO t VALUES (1, 'a')"), vudo::Statement::UPDATE_COUNT_AVAILABLE);
  EXPECT_EQ(stmt->getUpdateCount(), 1u);
  EXPECT_EQ(stmt->executeUpdate("INSERT INTO t VALUES (2, 'b')"), 1u);
  EXPECT_EQ(stmt->executeUpdate("UPDATE t SET name = 'c'"), 2u);
  EXPECT_EQ(stmt->executeUpdate("UPDATE t SET name = 'd' WHERE id = 99"), 0u);  // no row is not an error
  EXPECT_EQ(stmt->executeUpdate("DELETE FROM t WHERE id = 1"), 1u);
  EXPECT_EQ(stmt->executeUpdate("CREATE INDEX t_name ON t (name)"), 0u);
  EXPECT_EQ(stmt->getUpdateCount(), 0u);
}

TEST_F(StatementsTest, ATextIsPreparedOnceAndRunsAgain) {
  vudo::Statement* s = conn->createStatement("INSERT INTO t (name) VALUES ('x')");
  EXPECT_EQ(s->executeUpdate(), 1u);
  EXPECT_EQ(s->executeUpdate(), 1u);
  conn->terminateStatement(s);
  EXPECT_EQ(stmt->executeUpdate("UPDATE t SET name = name"), 2u);
}

struct DatabaseErrorCase {
  const char* sql;
  int code;
  const char* databaseText;
};

TEST_F(StatementsTest, DatabaseErrorsCarryTheCatalogueNumberAndTheDatabaseText) {
  stmt->executeUpdate("INSERT INTO t VALUES (1, 'a')");
  const DatabaseErrorCase cases[] = {
      {"INSERT INTO t VALUES (1, 'b')", 2010, "UNIQUE constraint failed: t.id"},
      {"INSERT INTO t (id) VALUES (2)", 2011, "NOT NULL constraint failed: t.name"},
      {"INSERT INTO missing VALUES (1)", 2002, "no such table: missing"},
      {"UPDATE t SET nosuch = 1", 2003, "no such column: nosuch"},
      {"INSERT INTO t VALUES (", 2001, "incomplete input"},
      {"CREATE TABLE t (x INTEGER)", 2004, "table t already exists"},
      {"DELETE FROM t; DELETE FROM t", 2001, "one statement per text"},
  };
  for (const DatabaseErrorCase& c : cases) {
    auto e = expectSqlException([&] { stmt->executeUpdate(c.sql); });
    EXPECT_EQ(e.getErrorCode(), c.code) << c.sql;
    EXPECT_NE(e.getMessage().find(c.databaseText), std::string::npos) << e.getMessage();
    EXPECT_EQ(e.getMessage().rfind("VZT-", 0), 0u) << e.getMessage();
  }
}

TEST_F(StatementsTest, OwnErrorsCarryMinus120AndTheirText) {
  vudo::Statement* empty = conn->createStatement();
  auto e = expectSqlException([&] { empty->execute(""); });
  EXPECT_EQ(e.getErrorCode(), -120);
  EXPECT_EQ(e.getMessage(), "Failed to prepareSQL ,sql.length() == 0");
  conn->terminateStatement(empty);

  auto query = expectSqlException([&] { stmt->executeUpdate("SELECT * FROM t"); });
  EXPECT_EQ(query.getErrorCode(), -120);
  EXPECT_EQ(query.getMessage(), "method executeUpdate,query statements not supported");
}

TEST(SQLExceptionTest, TheBaseClassAndCopiesKeepWhatTheyCarry) {
  vudo::SQLException base;
  EXPECT_EQ(base.getErrorCode(), -120);
  EXPECT_EQ(base.getMessage(), "SQLException can't be used as an instance");

  const unsigned char state[6] = {'2', '3', '5', '0', '5', '\0'};
  vudo::vztSQLException original(2010, reinterpret_cast<const unsigned char*>("VZT-02010: x"), state);
  vudo::vztSQLException copy(original);
  vudo::vztSQLException assigned(0, reinterpret_cast<const unsigned char*>(""), nullptr);
  assigned = original;
  for (const vudo::vztSQLException* e : {&copy, &assigned}) {
    EXPECT_EQ(e->getErrorCode(), 2010);
    EXPECT_EQ(e->getMessage(), "VZT-02010: x");
  }
  const vudo::SQLException& asBase = copy;
  EXPECT_EQ(asBase.getErrorCode(), 2010);
}

}  // namespace
