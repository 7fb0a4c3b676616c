// A prepared SQLite statement behind the backend seam.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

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
  void lobCell(int column, backend::LobCell& out) override;
  std::uint64_t changes() override;
  void reset() override;

 private:
  [[noreturn]] void fail() const;
  sqlite3_stmt* prepareText(const std::string& text);
  void reachLobsInRows(const std::string& text);
  sqlite3_stmt* valueQuery(int column);
  void resetValueQueries();
  void noteChanges();

  std::shared_ptr<SqliteSession> session_;
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;  // the statement that runs
  bool onRow_ = false;
  bool forUpdate_ = false;        // a trailing FOR UPDATE was taken off
  int columns_ = 0;               // the select list's columns, without the hidden rowid

  // A query whose LOB columns are reached in their rows runs as a rewrite of
  // its text: each such column is replaced by its type (SQLite reads the type
  // without the value) and the table's rowid follows as a hidden last column.
  // `meta_` is the text as written, prepared and never run, which describes
  // the columns.
  sqlite3_stmt* meta_ = nullptr;
  int rowidColumn_ = -1;
  std::string lobSchema_;
  std::string lobTable_;
  std::string rowidName_;
  std::vector<std::string> lobColumn_;        // per column: its name in the table, or empty
  std::vector<sqlite3_stmt*> valueQueries_;   // per column: reads the value itself when asked for it
  std::vector<bool> valueStepped_;
  sqlite3_int64 changesBefore_ = 0;  // the connection's total when the run began
  std::uint64_t changes_ = 0;
};

}  // namespace ocivzt::sqlite
