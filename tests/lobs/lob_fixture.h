// A database with a table of LOBs, and helpers to select and stream them
// through the C++ interface.
#pragma once

#include <string>

#include "vudo_fixture.h"

namespace vzt_test {

class LobDatabaseTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    run("CREATE TABLE docs (id INTEGER PRIMARY KEY, b BLOB, c CLOB)");
    run("INSERT INTO docs VALUES (1, EMPTY_BLOB(), EMPTY_CLOB())");
    conn->commit();
  }

  // Runs `body` with the result set of a query standing on its first row.
  template <class Body>
  void withRow(vudo::Connection* on, const std::string& sql, Body body) {
    vudo::Statement* stmt = on->createStatement(sql);
    vudo::ResultSet* rs = stmt->executeQuery();
    try {
      ASSERT_EQ(rs->next(), vudo::ResultSet::DATA_AVAILABLE) << sql;
      body(rs);
    } catch (...) {
      stmt->closeResultSet(rs);
      on->terminateStatement(stmt);
      throw;
    }
    stmt->closeResultSet(rs);
    on->terminateStatement(stmt);
  }

  // The whole object read through a stream in pieces of `piece` bytes.
  template <class Lob>
  static std::string streamAll(Lob& lob, unsigned int piece) {
    vudo::Stream* stream = lob.getStream();
    std::string out;
    std::string buffer(piece, '\0');
    for (int n; (n = stream->readBuffer(buffer.data(), piece)) != -1;) out.append(buffer, 0, static_cast<std::size_t>(n));
    lob.closeStream(stream);
    return out;
  }

  template <class Lob>
  static void writeAll(Lob& lob, const std::string& data) {
    lob.write(static_cast<unsigned int>(data.size()), reinterpret_cast<unsigned char*>(const_cast<char*>(data.data())),
              static_cast<unsigned int>(data.size()), 1);
  }
};

}  // namespace vzt_test
