// A SQLite database connection as a backend session.
#pragma once

#include <sqlite3.h>

#include <memory>

#include "../backend.h"

namespace ocivzt::sqlite {

class SqliteSession : public backend::Session,
                      public std::enable_shared_from_this<SqliteSession> {
 public:
  explicit SqliteSession(sqlite3* db);
  ~SqliteSession() override;
  SqliteSession(const SqliteSession&) = delete;
  SqliteSession& operator=(const SqliteSession&) = delete;

  std::unique_ptr<backend::Statement> prepare(const SqlText& sql) override;
  void beginFor(ub2 statementType) override;
  void commit() override;
  void rollback() override;
  bool inTransaction() override;
  backend::ObjectDescription describeObject(std::string_view name, ub1 type) override;

  sqlite3* db() const { return db_; }

 private:
  void run(sqlite3_stmt* statement);
  sqlite3_stmt* prepareControl(const char* text);

  sqlite3* db_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace ocivzt::sqlite
