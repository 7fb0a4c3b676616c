// Objects given back in any order the interface allows, and statements that
// change their text.
#include "vudo_fixture.h"
#include "vztConnection.h"
#include "vztEnvironment.h"

namespace {

using vzt_test::DatabaseTest;
using vzt_test::expectSqlException;

TEST(Lifecycle, ReleasingTwiceDoesTheWorkOnce) {
  vudo::Environment* env = vudo::Environment::createEnvironment(vudo::Environment::THREADED, nullptr, nullptr,
                                                                 nullptr, nullptr);
  auto* conn = static_cast<vudo::vztConnection*>(env->createConnection("u", "p", ""));
  conn->release();
  conn->release();  // not logged on any more: nothing to do
  EXPECT_EQ(conn->getOCISvcCtx(), nullptr);
  conn->setvztEnvironment(static_cast<vudo::vztEnvironment*>(env));
  EXPECT_EQ(conn->getvztEnvironment(), env);
  conn->setvztEnvironment(nullptr);  // a set environment is never replaced
  EXPECT_EQ(conn->getvztEnvironment(), env);
  env->terminateConnection(conn);
  auto* impl = static_cast<vudo::vztEnvironment*>(env);
  impl->release();
  impl->release();
  EXPECT_EQ(env->getOCIEnvironment(), nullptr);
  vudo::Environment::terminateEnvironment(env);
}

class StatementTextTest : public DatabaseTest {};

TEST_F(StatementTextTest, AnEmptyStatementIsPreparedLater) {
  vudo::Statement* stmt = conn->createStatement("");
  auto e = expectSqlException([&] { stmt->executeUpdate(); });
  EXPECT_EQ(e.getMessage(), "Failed to prepareSQL ,sql.length() == 0");
  stmt->setSQL("CREATE TABLE t (id INTEGER)");
  EXPECT_EQ(stmt->executeUpdate(), 0u);
  auto noParams = expectSqlException([&] { stmt->setInt(1, 1); });  // DDL has no bind buffer
  EXPECT_EQ(noParams.getMessage(), "wrong param index");
  conn->terminateStatement(stmt);
  conn->terminateStatement(nullptr);
}

TEST_F(StatementTextTest, IterationsCountTheRowsFilledAndANewTextStartsOver) {
  run("CREATE TABLE t (id INTEGER)");
  vudo::Statement* stmt = conn->createStatement("INSERT INTO t VALUES (:1)");
  stmt->setMaxIterations(5);
  stmt->setInt(1, 1);
  for (int i = 2; i <= 4; ++i) {
    stmt->addIteration();
    stmt->setInt(1, i);
  }
  EXPECT_EQ(stmt->executeUpdate(), 4u);
  stmt->setSQL("INSERT INTO t VALUES (:1)");
  EXPECT_EQ(stmt->getMaxIterations(), 0u);
  stmt->setInt(1, 5);
  EXPECT_EQ(stmt->executeUpdate(), 1u);
  stmt->setMaxIterations(2);
  stmt->setInt(1, 6);
  stmt->addIteration();
  stmt->setInt(1, 7);
  stmt->addIteration();  // one more than the arrays hold: the execution sends the two rows
  EXPECT_EQ(stmt->executeUpdate(), 2u);
  EXPECT_EQ(run("UPDATE t SET id = id"), 7u);
  conn->terminateStatement(stmt);
}

}  // namespace
