// The trace lines of operations: their prefix, their levels, and secrets kept out.
#include <regex>

#include "vudo_fixture.h"
#include "vztConnection.h"
#include "vztTrace.h"

namespace {

using vzt_test::TraceCapture;

void insertOneRow(const std::string& password) {
  vudo::Environment* env = vudo::Environment::createEnvironment();
  vudo::Connection* conn = env->createConnection("scott", password, "");
  vudo::Statement* stmt = conn->createStatement("CREATE TABLE t (a INTEGER)");
  stmt->executeUpdate();
  stmt->executeUpdate("INSERT INTO t VALUES (1)");
  conn->terminateStatement(stmt);
  env->terminateConnection(conn);
  vudo::Environment::terminateEnvironment(env);
}

TEST(Trace, EveryOperationWritesPrefixedLinesAtLevel14) {
  TraceCapture trace(14);
  insertOneRow("secret");
  std::vector<std::string> lines = trace.lines();
  ASSERT_FALSE(lines.empty());
  const std::regex prefix(R"(^ \[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{6}\]\[\d+\]TRACE:[ A-Za-z.]{10,30}\[[A-Za-z:~_]+\]\d+: .*$)");
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, prefix)) << line;
  std::string text = trace.text();
  EXPECT_NE(text.find("vztStatement.cpp[vudo::vztStatement::executeUpdate]"), std::string::npos);
  EXPECT_NE(text.find("[vudo::vztStatement::executeUpdate]"), std::string::npos);
  EXPECT_NE(text.find("[vudo::vztConnection::vztConnection]"), std::string::npos);
  EXPECT_NE(text.find("ocirows:1\n"), std::string::npos);
}

TEST(Trace, Level15AndAboveWritesNothing) {
  TraceCapture trace(15);
  insertOneRow("secret");
  EXPECT_TRUE(trace.text().empty());
}

TEST(Trace, ThePasswordNeverAppears) {
  TraceCapture trace(0);
  insertOneRow("Tr0ub4dor&3");
  std::string text = trace.text();
  EXPECT_EQ(text.find("Tr0ub4dor&3"), std::string::npos);
  EXPECT_NE(text.find("userName:scott password:*** connectString:"), std::string::npos);
}

TEST(Trace, PasswordsInsideConnectStringsAreMaskedToo) {
  EXPECT_EQ(vudo::vztConnection::redactedConnectString("postgresql://app:hunter2@db.example/sales"),
            "postgresql://app:***@db.example/sales");
  EXPECT_EQ(vudo::vztConnection::redactedConnectString("pg:host=db user=app password=hunter2 dbname=x"),
            "pg:host=db user=app password=*** dbname=x");
  EXPECT_EQ(vudo::vztConnection::redactedConnectString("/var/lib/app/data.db"), "/var/lib/app/data.db");
}

TEST(Trace, AFailureTracesItsCauseAndNoLeavingLine) {
  TraceCapture trace(14);
  vudo::Environment* env = vudo::Environment::createEnvironment();
  vudo::Connection* conn = env->createConnection("", "", "");
  vudo::Statement* stmt = conn->createStatement();
  EXPECT_THROW(stmt->executeUpdate("INSERT INTO missing VALUES (1)"), vudo::SQLException);
  conn->terminateStatement(stmt);
  env->terminateConnection(conn);
  vudo::Environment::terminateEnvironment(env);
  std::vector<std::string> lines = trace.lines();
  std::vector<std::string> executeUpdateLines;
  for (const std::string& line : lines) {
    if (line.find("[vudo::vztStatement::executeUpdate]") != std::string::npos) executeUpdateLines.push_back(line);
  }
  ASSERT_GE(executeUpdateLines.size(), 3u);
  EXPECT_NE(executeUpdateLines.front().find("entering..."), std::string::npos);
  EXPECT_NE(executeUpdateLines.back().find("OCIStmtExecute() error"), std::string::npos);
  for (const std::string& line : executeUpdateLines) EXPECT_EQ(line.find("leaving..."), std::string::npos);
  EXPECT_NE(trace.text().find("throwSQLException() errcode:2002 sqlstate:42P01 msg:VZT-02002"), std::string::npos);
}

struct NameCase {
  const char* pretty;
  const char* name;
};

TEST(Trace, FunctionNamesLoseReturnTypesAndParameters) {
  static constexpr auto a = vudo::trace::qualifiedName("unsigned int vudo::vztStatement::executeUpdate(const string&)");
  static constexpr auto b = vudo::trace::qualifiedName("vudo::vztBindBuff::vztBindBuff(vudo::vztStatement*, int, int)");
  static constexpr auto c = vudo::trace::qualifiedName("vudo::Number::operator int() const");
  static constexpr auto d = vudo::trace::qualifiedName("vudo::Number& vudo::Number::operator+=(const vudo::Number&)");
  static constexpr auto e = vudo::trace::qualifiedName("bool vudo::operator<(const Number&, const Number&)");
  static constexpr auto f = vudo::trace::qualifiedName("std::vector<vudo::MetaData> vudo::MetaData::getVector(AttrId) const");
  EXPECT_STREQ(a.data(), "vudo::vztStatement::executeUpdate");
  EXPECT_STREQ(b.data(), "vudo::vztBindBuff::vztBindBuff");
  EXPECT_STREQ(c.data(), "vudo::Number::operator int");
  EXPECT_STREQ(d.data(), "vudo::Number::operator+=");
  EXPECT_STREQ(e.data(), "vudo::operator<");
  EXPECT_STREQ(f.data(), "vudo::MetaData::getVector");
}

TEST(Trace, FileNamesArePaddedToTenAndCutToThirty) {
  TraceCapture trace(14);
  mylog(" [%s][%u]%s:%10.30s[%s]%d: x\n", "t", 1u, "TRACE", po_basename("a/b/short.cpp"), "f", 1);
  mylog(" [%s][%u]%s:%10.30s[%s]%d: x\n", "t", 1u, "TRACE",
        po_basename("/src/a_very_long_source_file_name_for_tests.cpp"), "f", 1);
  std::vector<std::string> lines = trace.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " [t][1]TRACE: short.cpp[f]1: x");
  EXPECT_EQ(lines[1], " [t][1]TRACE:a_very_long_source_file_name_f[f]1: x");
}

}  // namespace
