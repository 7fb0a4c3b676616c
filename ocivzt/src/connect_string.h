// Connect strings: which backend a log-on goes to and where.
//
//   ""                        SQLite, a private in-memory database
//   sqlite::memory:           SQLite, in memory
//   sqlite:PATH, or a path    SQLite file, created if missing
//   file:...                  a SQLite URI, passed on (?mode=ro works);
//                             busy_timeout=MS sets the busy timeout
//   postgresql://, postgres:// PostgreSQL, a libpq URI
//   pg:KEY=VALUE ...          PostgreSQL, a libpq key/value string
#pragma once

#include <string>
#include <string_view>

namespace ocivzt {

struct Target {
  enum class Backend { Sqlite, Postgres };
  Backend backend = Backend::Sqlite;
  std::string location;  // SQLite: a path, ":memory:" or a file: URI; PostgreSQL: the libpq string
  bool uri = false;      // SQLite: location is a file: URI
  int busyTimeoutMs = 5000;
};

// Throws Failure(InvalidConnectString) for a text that names no backend it can serve.
Target parseConnectString(std::string_view text);

}  // namespace ocivzt
