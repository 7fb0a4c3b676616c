// Out-parameters, blocks, ref cursors and describe through the C++ interface.
#include <string>
#include <vector>

#include "vudo_fixture.h"

namespace {

using vzt_test::DatabaseTest;
using vzt_test::expectSqlException;

class OutParamsTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(20))");
    run("INSERT INTO t VALUES (1, 'one'), (2, 'two'), (3, 'three'), (4, 'four')");
    conn->commit();
  }
  std::string cursorRows(vudo::ResultSet* rs) {
    std::string out;
    while (rs->next() == vudo::ResultSet::DATA_AVAILABLE) out += std::to_string(rs->getInt(1)) + rs->getString(2) + " ";
    return out;
  }
};

TEST_F(OutParamsTest, ARefCursorReturnsTheRowsOfItsQuery) {
  vudo::Statement* stmt =
      conn->createStatement("BEGIN OPEN :1 FOR SELECT id, name FROM t WHERE id > :2 ORDER BY id; END;");
  stmt->registerOutParam(1, vudo::VZT_CURSOR);
  stmt->setInt(2, 2);
  stmt->executeUpdate();
  EXPECT_EQ(cursorRows(stmt->getCursor(1)), "3three 4four ");

  auto again = expectSqlException([&] { stmt->getCursor(1); });
  EXPECT_EQ(again.getErrorCode(), -120);

  stmt->setInt(2, 3);
  stmt->executeUpdate();
  EXPECT_EQ(cursorRows(stmt->getCursor(1)), "4four ");

  auto notACursor = expectSqlException([&] { stmt->getCursor(2); });
  EXPECT_EQ(notACursor.getErrorCode(), -120);
  conn->terminateStatement(stmt);
}

TEST_F(OutParamsTest, SelectIntoAndReturningFillTheParameters) {
  vudo::Statement* stmt = conn->createStatement("BEGIN SELECT COUNT(*) INTO :1 FROM t; END;");
  stmt->registerOutParam(1, vudo::VZT_INT);
  EXPECT_EQ(stmt->getInt(1), 0);  // the preset value, before any execution
  stmt->execute();
  EXPECT_EQ(stmt->getInt(1), 4);

  stmt->setSQL("INSERT INTO t (name) VALUES (:1) RETURNING id, name INTO :2, :3");
  stmt->setString(1, "five");
  stmt->registerOutParam(2, vudo::VZT_INT);
  stmt->registerOutParam(3, vudo::VZT_STRING, 20);
  EXPECT_EQ(stmt->executeUpdate(), 1u);
  EXPECT_EQ(stmt->getInt(2), 5);
  EXPECT_EQ(stmt->getString(3), "five");

  stmt->setSQL("UPDATE t SET name = 'a name that is far too long' WHERE id = 1 RETURNING name INTO :1");
  stmt->registerOutParam(1, vudo::VZT_STRING, 4);
  auto cut = expectSqlException([&] { stmt->executeUpdate(); });
  EXPECT_EQ(cut.getErrorCode(), 3001);
  conn->terminateStatement(stmt);
}

TEST_F(OutParamsTest, ABlockThatFailsKeepsWhatRanBeforeIt) {
  vudo::Statement* stmt = conn->createStatement(
      "BEGIN INSERT INTO t VALUES (10, 'x'); UPDATE t SET name = 'y' WHERE id = 10; INSERT INTO t VALUES (1, 'dup'); END;");
  auto e = expectSqlException([&] { stmt->executeUpdate(); });
  EXPECT_EQ(e.getErrorCode(), 2010);
  stmt->setSQL("BEGIN SELECT name INTO :1 FROM t WHERE id = 10; END;");
  stmt->registerOutParam(1, vudo::VZT_STRING, 10);
  stmt->executeUpdate();
  EXPECT_EQ(stmt->getString(1), "y");
  conn->rollback();
  auto gone = expectSqlException([&] { stmt->executeUpdate(); });
  EXPECT_EQ(gone.getErrorCode(), 2020);
  conn->terminateStatement(stmt);
}

TEST_F(OutParamsTest, DescribeGivesTheColumnsATableWasCreatedWith) {
  run("CREATE TABLE d (a INTEGER NOT NULL, b VARCHAR(30), c NUMBER(12,3), e DATE, f CHAR(2))");
  vudo::MetaData table = conn->getMetaData("D", vudo::MetaData::PTYPE_TABLE);
  EXPECT_EQ(table.getInt(vudo::MetaData::ATTR_PTYPE), vudo::MetaData::PTYPE_TABLE);
  EXPECT_EQ(table.getInt(vudo::MetaData::ATTR_NUM_COLS), 5);
  EXPECT_EQ(table.getString(vudo::MetaData::ATTR_NAME), "d");
  std::vector<vudo::MetaData> columns = table.getVector(vudo::MetaData::ATTR_LIST_COLUMNS);
  ASSERT_EQ(columns.size(), 5u);
  struct Expected {
    const char* name;
    int type, size, precision, scale, nullable;
  } expected[] = {{"a", 2, 22, 10, 0, 0}, {"b", 1, 30, 0, 0, 1}, {"c", 2, 22, 12, 3, 1}, {"e", 12, 7, 0, 0, 1},
                  {"f", 96, 2, 0, 0, 1}};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const vudo::MetaData& c = columns[i];
    EXPECT_EQ(c.getString(vudo::MetaData::ATTR_NAME), expected[i].name);
    EXPECT_EQ(c.getInt(vudo::MetaData::ATTR_DATA_TYPE), expected[i].type) << expected[i].name;
    EXPECT_EQ(c.getInt(vudo::MetaData::ATTR_DATA_SIZE), expected[i].size) << expected[i].name;
    EXPECT_EQ(c.getInt(vudo::MetaData::ATTR_PRECISION), expected[i].precision) << expected[i].name;
    EXPECT_EQ(c.getInt(vudo::MetaData::ATTR_SCALE), expected[i].scale) << expected[i].name;
    EXPECT_EQ(c.getInt(vudo::MetaData::ATTR_IS_NULL), expected[i].nullable) << expected[i].name;
  }
  std::vector<vudo::MetaData> copies = columns;  // the describe lives as long as any of them
  columns.clear();
  EXPECT_EQ(copies[1].getString(vudo::MetaData::ATTR_NAME), "b");
}

TEST_F(OutParamsTest, AnUnknownNameFailsOnlyWhenItIsRead) {
  vudo::MetaData missing = conn->getMetaData("no_such_table");
  EXPECT_EQ(missing.getInt(vudo::MetaData::ATTR_NUM_COLS), 0);
  EXPECT_THROW(missing.getString(vudo::MetaData::ATTR_NAME), vudo::SQLException);
  EXPECT_THROW(missing.getVector(vudo::MetaData::ATTR_LIST_COLUMNS), vudo::SQLException);
  auto noParam = expectSqlException([&] { vudo::MetaData(conn, static_cast<OCIParam*>(nullptr)); });
  EXPECT_EQ(noParam.getMessage(), "Failed to construct MetaData,OCIParam is null");
}

}  // namespace
