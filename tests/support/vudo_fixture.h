// A fixture with an environment and a connection to a fresh database.
#pragma once

#include <gtest/gtest.h>
#include <occivzt.h>

#include <functional>
#include <string>

#include "test_support.h"

namespace vzt_test {

// Runs `body` and returns the SQLException it throws; fails the test when
// nothing is thrown.
inline vudo::vztSQLException expectSqlException(const std::function<void()>& body) {
  try {
    body();
  } catch (const vudo::vztSQLException& e) {
    return e;
  }
  ADD_FAILURE() << "no SQLException was thrown";
  return vudo::vztSQLException(0, reinterpret_cast<const unsigned char*>(""), nullptr);
}

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env = vudo::Environment::createEnvironment();
    conn = env->createConnection("test", "test", databasePath());
  }
  void TearDown() override {
    env->terminateConnection(conn);
    vudo::Environment::terminateEnvironment(env);
  }

  // A file database in a directory of its own.
  std::string databasePath() const { return dir.file("test.db"); }

  unsigned int run(const std::string& sql) {
    vudo::Statement* stmt = conn->createStatement();
    unsigned int count = 0;
    try {
      count = stmt->executeUpdate(sql);
    } catch (...) {
      conn->terminateStatement(stmt);
      throw;
    }
    conn->terminateStatement(stmt);
    return count;
  }

  TempDir dir;
  vudo::Environment* env = nullptr;
  vudo::Connection* conn = nullptr;
};

}  // namespace vzt_test
