// Checks an installed occivzt from outside the source tree: logs on to a file
// database, writes, commits, rolls back, and checks what a second session sees.
#include <occivzt.h>

#include <iostream>

namespace {

unsigned int rowsSeenBy(vudo::Connection* conn) {
  vudo::Statement* stmt = conn->createStatement();
  unsigned int rows = stmt->executeUpdate("UPDATE notes SET id = id");  // touches every row
  conn->rollback();
  conn->terminateStatement(stmt);
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: consumer DATABASE-FILE\n";
    return 2;
  }
  try {
    vudo::Environment* env = vudo::Environment::createEnvironment();
    vudo::Connection* writer = env->createConnection("app", "app", argv[1]);
    vudo::Statement* stmt = writer->createStatement("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)");
    stmt->executeUpdate();
    stmt->executeUpdate("INSERT INTO notes (body) VALUES ('kept')");
    writer->commit();
    stmt->executeUpdate("INSERT INTO notes (body) VALUES ('dropped')");
    writer->rollback();
    writer->terminateStatement(stmt);

    vudo::Connection* reader = env->createConnection("app", "app", argv[1]);
    unsigned int rows = rowsSeenBy(reader);
    env->terminateConnection(reader);
    env->terminateConnection(writer);
    vudo::Environment::terminateEnvironment(env);
    if (rows != 1) {
      std::cerr << "a second session saw " << rows << " rows, expected 1\n";
      return 1;
    }
  } catch (const vudo::SQLException& e) {
    std::cerr << "error " << e.getErrorCode() << ": " << e.getMessage() << "\n";
    return 1;
  }
  std::cout << "consumer: ok\n";
  return 0;
}
