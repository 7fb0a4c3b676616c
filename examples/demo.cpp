// A tour of occivzt on the embedded database: a table, rows inserted with one
// array execution, a query with a parameter read through the typed getters,
// exact decimals, a ref cursor opened by a block, and a table's description.
#include <occivzt.h>

#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

namespace {

// IF NOT EXISTS lets the CREATE succeed when the database file already has the table.
void createAndFill(vudo::Connection* conn) {
  vudo::Statement* stmt = conn->createStatement(
      "CREATE TABLE IF NOT EXISTS fruit (id INTEGER PRIMARY KEY, name VARCHAR(20), price NUMBER(8,2), "
      "picked DATE)");
  stmt->executeUpdate();

  // Three rows in one execution, from the application's own arrays.
  int ids[] = {1, 2, 3};
  // Fixed 21-byte rows, so sizeof names[0] gives the stride between names.
  char names[][21] = {"apple", "pear", "plum"};
  double prices[] = {0.35, 0.50, 0.20};
  // The same statement is reused: setSQL replaces the CREATE with the INSERT. The picked date
  // comes from the database's DATE('now').
  stmt->setSQL("INSERT INTO fruit (id, name, price, picked) VALUES (:1, :2, :3, DATE('now'))");
  stmt->setDataBuffer(1, ids, vudo::VZT_SQLT_INT, sizeof(int), nullptr);
  stmt->setDataBuffer(2, names, vudo::VZT_SQLT_STR, sizeof names[0], nullptr);
  stmt->setDataBuffer(3, prices, vudo::VZT_SQLT_BDOUBLE, sizeof(double), nullptr);
  // Uses the first three elements of each bound array, one row per element.
  stmt->executeArrayUpdate(3);
  // The count covers the whole array execution, so it reports all three rows.
  std::cout << "inserted " << stmt->getUpdateCount() << " rows in one execution\n";
  conn->commit();
  conn->terminateStatement(stmt);
}

void queryWithAParameter(vudo::Environment* env, vudo::Connection* conn) {
  vudo::Statement* stmt = conn->createStatement("SELECT id, name, price, picked FROM fruit WHERE price < :1 ORDER BY id");
  // Of the three prices, 0.35 (apple) and 0.20 (plum) are below 0.40; 0.50 (pear) is not.
  stmt->setDouble(1, 0.40);
  vudo::ResultSet* rs = stmt->executeQuery();
  // The sum is a Number, not a double, so 0.35 + 0.20 prints as exactly 0.55.
  vudo::Number total(0);
  std::cout << "fruit under 0.40:\n";
  while (rs->next() == vudo::ResultSet::DATA_AVAILABLE) {
    vudo::Number price = rs->getNumber(3);
    total += price;
    std::cout << "  " << rs->getInt(1) << " " << std::left << std::setw(6) << rs->getString(2) << " "
              << price.toText(env, "FM990.00") << " picked " << rs->getDate(4).toText("YYYY-MM-DD") << "\n";
  }
  std::cout << "  total " << total.toText(env, "") << " (exact: 0.35 + 0.20)\n";
  stmt->closeResultSet(rs);
  conn->terminateStatement(stmt);
}

void cursorFromABlock(vudo::Connection* conn) {
  // :1 and :2 are outputs and :3 is an input. The block fills the count and opens the cursor in
  // one execution.
  vudo::Statement* stmt = conn->createStatement(
      "BEGIN SELECT count(*) INTO :1 FROM fruit; OPEN :2 FOR SELECT name FROM fruit WHERE id > :3 ORDER BY id; END;");
  stmt->registerOutParam(1, vudo::VZT_INT);
  stmt->registerOutParam(2, vudo::VZT_CURSOR);
  // With the three rows inserted above, id > 1 leaves pear and plum.
  stmt->setInt(3, 1);
  stmt->executeUpdate();
  std::cout << "the block counted " << stmt->getInt(1) << " fruit; its cursor gives:";
  // The cursor is read only after executeUpdate has run the block.
  vudo::ResultSet* cursor = stmt->getCursor(2);
  while (cursor->next() == vudo::ResultSet::DATA_AVAILABLE) std::cout << " " << cursor->getString(1);
  std::cout << "\n";
  conn->terminateStatement(stmt);
}

void describe(vudo::Connection* conn) {
  // Describes the table by name. Its column list comes back as a vector of MetaData, one per
  // column.
  vudo::MetaData table = conn->getMetaData("fruit", vudo::MetaData::PTYPE_TABLE);
  std::cout << "table " << table.getString(vudo::MetaData::ATTR_NAME) << ":\n";
  for (const vudo::MetaData& column : table.getVector(vudo::MetaData::ATTR_LIST_COLUMNS)) {
    std::cout << "  " << std::left << std::setw(7) << column.getString(vudo::MetaData::ATTR_NAME)
              << " type " << column.getInt(vudo::MetaData::ATTR_DATA_TYPE) << " size "
              << column.getInt(vudo::MetaData::ATTR_DATA_SIZE) << " precision "
              << column.getInt(vudo::MetaData::ATTR_PRECISION) << " scale "
              << column.getInt(vudo::MetaData::ATTR_SCALE) << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string database = argc > 1 ? argv[1] : "";  // empty: a private in-memory database
  try {
    vudo::Environment* env = vudo::Environment::createEnvironment();
    // The user name and password are both "demo"; the third argument selects the database.
    vudo::Connection* conn = env->createConnection("demo", "demo", database);
    createAndFill(conn);
    queryWithAParameter(env, conn);
    cursorFromABlock(conn);
    describe(conn);
    env->terminateConnection(conn);
    vudo::Environment::terminateEnvironment(env);
  } catch (const vudo::SQLException& e) {
    std::cerr << "error " << e.getErrorCode() << ": " << e.getMessage() << "\n";
    return 1;
  }
  return 0;
}
