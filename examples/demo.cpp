// A first look at occivzt on the embedded database: create a table, insert
// rows, commit, and read the update counts.
#include <occivzt.h>

#include <iostream>
#include <memory>

int main(int argc, char** argv) {
  const std::string database = argc > 1 ? argv[1] : "";  // empty: a private in-memory database
  try {
    vudo::Environment* env = vudo::Environment::createEnvironment();
    vudo::Connection* conn = env->createConnection("demo", "demo", database);

    vudo::Statement* stmt = conn->createStatement();
    stmt->executeUpdate("CREATE TABLE IF NOT EXISTS fruit (id INTEGER PRIMARY KEY, name VARCHAR(20), price NUMBER(8,2))");
    unsigned int inserted = 0;
    inserted += stmt->executeUpdate("INSERT INTO fruit (name, price) VALUES ('apple', 0.35)");
    inserted += stmt->executeUpdate("INSERT INTO fruit (name, price) VALUES ('pear', 0.50)");
    inserted += stmt->executeUpdate("INSERT INTO fruit (name, price) VALUES ('plum', 0.20)");
    std::cout << "inserted " << inserted << " rows\n";
    conn->commit();

    unsigned int updated = stmt->executeUpdate("UPDATE fruit SET price = price * 2 WHERE price < 0.40");
    std::cout << "doubled the price of " << updated << " cheap fruit\n";
    conn->rollback();
    std::cout << "rolled the price change back\n";

    conn->terminateStatement(stmt);
    env->terminateConnection(conn);
    vudo::Environment::terminateEnvironment(env);
  } catch (const vudo::SQLException& e) {
    std::cerr << "error " << e.getErrorCode() << ": " << e.getMessage() << "\n";
    return 1;
  }
  return 0;
}
