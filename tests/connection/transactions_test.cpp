// Log-on, transactions and their visibility across connections.
#include <chrono>

#include "vudo_fixture.h"

namespace {

using vzt_test::DatabaseTest;
using vzt_test::expectSqlException;

// Rows of t as another session sees them: an UPDATE that touches every row
// reports how many there are.
unsigned int countRows(vudo::Connection* c) {
  vudo::Statement* s = c->createStatement();
  unsigned int n = s->executeUpdate("UPDATE t SET id = id");
  c->rollback();
  c->terminateStatement(s);
  return n;
}

class TransactionsTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(10))");
    conn->commit();
    other = env->createConnection("other", "other", databasePath());
  }
  void TearDown() override {
    env->terminateConnection(other);
    DatabaseTest::TearDown();
  }
  vudo::Connection* other = nullptr;
};

TEST_F(TransactionsTest, OtherSessionsSeeCommittedRowsOnly) {
  EXPECT_EQ(run("INSERT INTO t VALUES (1, 'a')"), 1u);
  conn->commit();
  EXPECT_EQ(run("INSERT INTO t VALUES (2, 'b')"), 1u);
  conn->rollback();
  EXPECT_EQ(countRows(other), 1u);
  EXPECT_EQ(countRows(conn), 1u);
}

TEST_F(TransactionsTest, EndingASessionRollsBackWhatItDidNotCommit) {
  run("INSERT INTO t VALUES (1, 'a')");
  env->terminateConnection(conn);
  conn = env->createConnection("test", "test", databasePath());
  EXPECT_EQ(countRows(conn), 0u);
}

TEST_F(TransactionsTest, AutoCommitCommitsEachSuccessfulExecution) {
  vudo::Statement* s = conn->createStatement();
  EXPECT_FALSE(s->getAutoCommit());
  s->setAutoCommit(true);
  EXPECT_TRUE(s->getAutoCommit());
  s->executeUpdate("INSERT INTO t VALUES (1, 'a')");
  conn->terminateStatement(s);
  EXPECT_EQ(countRows(other), 1u);
}

TEST_F(TransactionsTest, AWriterWaitsForTheBusyTimeoutThenFails) {
  vudo::Connection* impatient =
      env->createConnection("", "", "file:" + databasePath() + "?busy_timeout=50");
  run("INSERT INTO t VALUES (1, 'a')");  // holds the write lock until commit
  auto started = std::chrono::steady_clock::now();
  vudo::Statement* s = impatient->createStatement();
  auto e = expectSqlException([&] { s->executeUpdate("INSERT INTO t VALUES (2, 'b')"); });
  EXPECT_EQ(e.getErrorCode(), 1010);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(40));
  impatient->terminateStatement(s);
  env->terminateConnection(impatient);
}

TEST(Logon, AnEmptyConnectStringGivesAPrivateDatabase) {
  vudo::Environment* env = vudo::Environment::createEnvironment();
  vudo::Connection* a = env->createConnection("", "", "");
  vudo::Connection* b = env->createConnection("", "", "sqlite::memory:");
  vudo::Statement* s = a->createStatement("CREATE TABLE t (id INTEGER)");
  s->executeUpdate();
  a->terminateStatement(s);
  vudo::Statement* missing = b->createStatement();
  auto e = expectSqlException([&] { missing->executeUpdate("INSERT INTO t VALUES (1)"); });
  EXPECT_EQ(e.getErrorCode(), 2002);
  b->terminateStatement(missing);
  env->terminateConnection(a);
  env->terminateConnection(b);
  vudo::Environment::terminateEnvironment(env);
}

TEST(Logon, ADatabaseThatCannotBeOpenedIsRefusedWithTheCause) {
  vudo::Environment* env = vudo::Environment::createEnvironment();
  auto e = expectSqlException([&] { env->createConnection("u", "p", "/no/such/directory/x.db"); });
  EXPECT_EQ(e.getErrorCode(), 1001);
  EXPECT_NE(e.getMessage().find("/no/such/directory/x.db"), std::string::npos) << e.getMessage();
  auto bad = expectSqlException([&] { env->createConnection("u", "p", "file:x.db?busy_timeout=soon"); });
  EXPECT_EQ(bad.getErrorCode(), 1004);
  env->terminateConnection(nullptr);  // ignored
  vudo::Environment::terminateEnvironment(env);
}

}  // namespace
