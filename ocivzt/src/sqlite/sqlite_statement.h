// A prepared SQLite statement behind the backend seam.
#pragma once

#include <sqlite3.h>

#include <memory>

#include "../backend.h"
#include "sqlite_session.h"

namespace ocivzt::sqlite {

class SqliteStatement : public backend::Statement {
 public:
  SqliteStatement(std::shared_ptr<SqliteSession> session, const SqlText& sql);
  ~SqliteStatement() override;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void bind(int position, const backend::Param& value) override;
  std::uint64_t execute(bool query) override;
  bool next() override;
  int columnCount() override;
  backend::ColumnDescription describe(int column) override;
  void cell(int column, backend::Cell& out) override;
  std::uint64_t changes() override;
  void reset() override;

 private:
  [[noreturn]] void fail() const;
  void noteChanges();

  std::shared_ptr<SqliteSession> session_;
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  bool onRow_ = false;
  sqlite3_int64 changesBefore_ = 0;  // the connection's total when the run began
  std::uint64_t changes_ = 0;
};

}  // namespace ocivzt::sqlite
