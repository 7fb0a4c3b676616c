// A SQLite database connection as a backend session.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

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

  std::uint64_t lobLength(const backend::StoredLob& lob) override;
  std::size_t lobRead(const backend::StoredLob& lob, std::uint64_t offset, void* out, std::size_t n) override;
  void lobWrite(const backend::StoredLob& lob, std::uint64_t offset, const void* data, std::size_t n) override;
  void lobReplace(const backend::StoredLob& lob, const backend::LobSource& content) override;
  void lobReleased(const backend::StoredLob& lob) override;

  sqlite3* db() const { return db_; }

  // The name by which a query reaches the rowid of a table: "rowid", or
  // "_rowid_" or "oid" when the table has a column of that name; empty when
  // all three are taken.
  std::string rowidName(const std::string& schema, const std::string& table);

 private:
  // An incremental-I/O handle kept open between calls, so that reading a LOB
  // piece by piece does not start from its first page for every piece.
  struct OpenBlob {
    backend::StoredLob lob;
    sqlite3_blob* handle = nullptr;
    bool writable = false;
  };

  void run(sqlite3_stmt* statement);
  sqlite3_stmt* prepareControl(const char* text);
  sqlite3_blob* blobFor(const backend::StoredLob& lob, bool write);
  void reopen(const backend::StoredLob& lob, bool write);
  void closeBlob(const backend::StoredLob& lob);
  void closeBlobs();
  [[noreturn]] void lobFailure(const backend::StoredLob& lob);

  sqlite3* db_;
  std::vector<OpenBlob> blobs_;  // most recently used last
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace ocivzt::sqlite
