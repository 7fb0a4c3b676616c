// LOBs in rows through the C++ interface: the application's patterns of
// writing them, rollback, multibyte text, and the getters of LOB columns.
#include <string>

#include "lob_fixture.h"

namespace {

using vzt_test::LobDatabaseTest;

using LobRows = LobDatabaseTest;

// Byte i is the low 8 bits of (i * 131) ^ (i >> 8), so bytes 256 apart differ: byte 1 is 131,
// while byte 256 is 33536 ^ 1 = 33537, whose low byte is 1.
std::string bytes(std::size_t n) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 131) ^ (i >> 8));
  return out;
}

// Text of one- to four-byte UTF-8 characters.
std::string multibyte(int repeat) {
  std::string out;
  // Each repetition holds one character of each UTF-8 length plus a space, 14 bytes in all.
  for (int i = 0; i < repeat; ++i) out += "z\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE6\x97\xA5 ";
  return out;
}

TEST_F(LobRows, InsertEmptySelectWriteCommitStoresExactlyTheBytesWritten) {
  // 5 MiB divides into 80 pieces of 65536, so the loop never writes a short or overrunning final
  // piece.
  const std::string data = bytes(5 << 20);
  const std::string text = multibyte(3000);
  withRow(conn, "SELECT b, c FROM docs WHERE id = 1 FOR UPDATE", [&](vudo::ResultSet* rs) {
    vudo::Blob blob = rs->getBlob(1);
    vudo::Stream* stream = blob.getStream();
    for (std::size_t at = 0; at < data.size(); at += 65536) {
      stream->writeBuffer(const_cast<char*>(data.data() + at), 65536);
    }
    blob.closeStream(stream);
    vudo::Clob clob = rs->getClob(2);
    writeAll(clob, text);
  });
  conn->commit();

  // A second connection checks that the committed bytes can be seen outside the writing
  // connection.
  vudo::Connection* other = env->createConnection("test", "test", databasePath());
  withRow(other, "SELECT b, c FROM docs WHERE id = 1", [&](vudo::ResultSet* rs) {
    vudo::Blob blob = rs->getBlob(1);
    EXPECT_TRUE(streamAll(blob, 1 << 20) == data);
    EXPECT_EQ(rs->getString(2), text);
  });
  env->terminateConnection(other);
}

TEST_F(LobRows, AnObjectMadeForTheConnectionIsInsertedWithExactlyItsBytes) {
  const std::string data = bytes(6 << 20);  // large enough to live in a temporary file
  const std::string text = multibyte(10);
  vudo::Blob blob(conn);
  vudo::Stream* stream = blob.getStream();
  stream->writeBuffer(const_cast<char*>(data.data()), static_cast<unsigned int>(data.size()));
  blob.closeStream(stream);
  vudo::Clob clob(conn);
  writeAll(clob, text);
  vudo::Statement* stmt = conn->createStatement("INSERT INTO docs VALUES (2, :1, :2)");
  stmt->setBlob(1, blob);
  stmt->setClob(2, clob);
  EXPECT_EQ(stmt->executeUpdate(), 1u);
  conn->terminateStatement(stmt);
  conn->commit();
  // length(b) and typeof(c) show from the SQL side that the bound objects were stored with their
  // exact size and that the CLOB was stored as text.
  withRow(conn, "SELECT b, c, length(b), typeof(c) FROM docs WHERE id = 2", [&](vudo::ResultSet* rs) {
    EXPECT_EQ(rs->getInt(3), static_cast<int>(data.size()));
    EXPECT_EQ(rs->getString(4), "text");
    // getBytes on the BLOB column returns the whole value as one Bytes.
    vudo::Bytes back = rs->getBytes(1);
    ASSERT_EQ(back.length(), data.size());
    std::string got(data.size(), '\0');
    back.getBytes(reinterpret_cast<unsigned char*>(got.data()), back.length(), 0, 0);
    EXPECT_TRUE(got == data);
    EXPECT_EQ(rs->getString(2), text);
  });
}

TEST_F(LobRows, ARollbackAfterWritesThroughLocatorsLeavesTheRowAsItWas) {
  run("UPDATE docs SET b = x'01020304', c = 'kept' WHERE id = 1");
  conn->commit();
  withRow(conn, "SELECT b, c FROM docs WHERE id = 1", [&](vudo::ResultSet* rs) {
    vudo::Blob blob = rs->getBlob(1);
    writeAll(blob, "\xFF\xFF");           // inside the length
    vudo::Clob clob = rs->getClob(2);
    writeAll(clob, "replaced and longer");  // beyond it
    EXPECT_EQ(clob.length(), 19u);
  });
  // Rolling back must undo writes made through the locators, whether they stayed inside the old
  // length or went beyond it.
  conn->rollback();
  withRow(conn, "SELECT hex(b) || ':' || c FROM docs WHERE id = 1",
          [&](vudo::ResultSet* rs) { EXPECT_EQ(rs->getString(1), "01020304:kept"); });
}

TEST_F(LobRows, MultibyteTextReadsBackCharacterExactInAnyPieces) {
  const std::string text = multibyte(700);
  withRow(conn, "SELECT c FROM docs WHERE id = 1", [&](vudo::ResultSet* rs) {
    vudo::Clob clob = rs->getClob(1);
    writeAll(clob, text);
  });
  conn->commit();
  withRow(conn, "SELECT c FROM docs WHERE id = 1", [&](vudo::ResultSet* rs) {
    vudo::Clob clob = rs->getClob(1);
    // Small odd piece sizes put the piece boundaries inside multibyte characters.
    for (unsigned int piece : {5u, 7u, 11u, 4097u}) {
      EXPECT_EQ(streamAll(clob, piece), text) << "stream pieces of " << piece;
      std::string read;
      std::string buffer(piece, '\0');
      // Offsets start at 1 and advance by the count each read returns; a read that returns 0 marks
      // the end.
      for (unsigned int offset = 1;;) {
        unsigned int n = clob.read(piece, reinterpret_cast<unsigned char*>(buffer.data()), piece, offset);
        if (n == 0) break;
        read.append(buffer, 0, n);
        offset += n;
      }
      EXPECT_EQ(read, text) << "read pieces of " << piece;
    }
  });
}

TEST_F(LobRows, NullLobColumnsReadAsNull) {
  run("INSERT INTO docs VALUES (3, NULL, NULL)");
  withRow(conn, "SELECT b, c FROM docs WHERE id = 3", [&](vudo::ResultSet* rs) {
    EXPECT_TRUE(rs->isNull(1));
    EXPECT_TRUE(rs->getBytes(1).isNull());
    // A NULL CLOB reads as an empty string, and a NULL BLOB gives an uninitialized Blob.
    EXPECT_EQ(rs->getString(2), "");
    EXPECT_FALSE(rs->getBlob(1).isInitialized());
  });
}

}  // namespace
