// LOBs stored in rows: locators from queries, reading in pieces, writing
// inside the session's transaction, binding, and the queries whose LOB
// columns can and cannot be reached in their rows.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "lob_fixture.h"

namespace {

// Row 1 holds four bytes and 'one', row 2 holds NULLs, and row 3 holds empty LOBs. They are
// committed so that other sessions see them.
class StoredLob : public LobTest {
 protected:
  void SetUp() override {
    LobTest::SetUp();
    run("CREATE TABLE docs (id INTEGER PRIMARY KEY, b BLOB, c CLOB)");
    run("INSERT INTO docs VALUES (1, x'00010203', 'one')");
    run("INSERT INTO docs VALUES (2, NULL, NULL)");
    run("INSERT INTO docs VALUES (3, EMPTY_BLOB(), EMPTY_CLOB())");
    commit(main);
  }
};

// Builds a pattern that repeats slowly. i * 7 cycles every 256 bytes, and i >> 9 shifts the
// pattern by one every 512 bytes. For example, byte 512 is seed + 3584 + 1, which is seed + 1
// modulo 256, so a piece misplaced by 256 or 512 bytes shows up.
std::string bytes(std::size_t n, char seed) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>(seed + i * 7 + (i >> 9));
  return out;
}

TEST_F(StoredLob, InsertEmptySelectWriteCommitStoresExactlyTheBytesWritten) {
  // 3 << 20 is 3145728 bytes, written in 100000-byte pieces. substr shortens the last piece to
  // 45728 bytes.
  const std::string data = bytes(3 << 20, 'a');
  OCILobLocator* loc = selectLob(main, "SELECT b FROM docs WHERE id = 3 FOR UPDATE");
  // Status 1 is what the tests expect from a locator that reaches its row.
  EXPECT_EQ(zqInnerGetStreamStatus(loc), 1);
  for (std::size_t at = 0; at < data.size(); at += 100000) put(loc, static_cast<ub4>(at + 1), data.substr(at, 100000));
  EXPECT_EQ(length(loc), data.size());
  // The session's next statement sees the value.
  EXPECT_EQ(scalar(main, "SELECT length(b) FROM docs WHERE id = 3"), std::to_string(data.size()));
  // typeof shows that the bytes are stored as a BLOB and not as text.
  EXPECT_EQ(scalar(main, "SELECT typeof(b) FROM docs WHERE id = 3"), "blob");
  commit(main);

  Session other;
  // The second session sees only committed data. 65521 does not divide 3145728, so its last piece
  // is partial.
  logOn(other);
  OCILobLocator* read = selectLob(other, "SELECT b FROM docs WHERE id = 3");
  EXPECT_TRUE(getAll(read, 65521, nullptr, other.svc) == data);
  OCIDescriptorFree(read, OCI_DTYPE_LOB);
  // The descriptor was the last one pushed, so popping it keeps TearDown from freeing it again.
  locators.pop_back();
  logOff(other);
}

TEST_F(StoredLob, RollbackAfterWritesThroughLocatorsLeavesTheRowsAsTheyWere) {
  // Writes and trims through locators belong to the session's transaction. Byte 2 onward of
  // 00010203 becomes FF FF, giving 00 FF FF 03, and the trim to 3 leaves 00 FF FF.
  OCILobLocator* inPlace = selectLob(main, "SELECT b FROM docs WHERE id = 1");
  put(inPlace, 2, "\xFF\xFF");
  OCILobLocator* growing = selectLob(main, "SELECT c FROM docs WHERE id = 1", SQLT_CLOB);
  put(growing, 4, " and more");
  ASSERT_EQ(OCILobTrim(svc, err, inPlace, 3), OCI_SUCCESS);
  EXPECT_EQ(get(inPlace, 1, 10), std::string("\x00\xFF\xFF", 3));
  EXPECT_EQ(get(growing, 1, 20), "one and more");
  ASSERT_EQ(OCITransRollback(svc, err, OCI_DEFAULT), OCI_SUCCESS);

  // After the rollback, both the row and the locators read the original values again.
  EXPECT_EQ(scalar(main, "SELECT hex(b) || ':' || c FROM docs WHERE id = 1"), "00010203:one");
  EXPECT_EQ(get(inPlace, 1, 10), std::string("\x00\x01\x02\x03", 4));
  EXPECT_EQ(get(growing, 1, 20), "one");
}

TEST_F(StoredLob, WritesInsideAndBeyondTheLengthAndTrimsReachTheRow) {
  // The steps give "One", then "One" with two blanks and "x" at 6, which is six characters. The
  // trim to 6 keeps all of that, and "yz" at 7 gives "One  xyz". typeof text shows that the CLOB
  // is stored as text.
  OCILobLocator* loc = selectLob(main, "SELECT c FROM docs WHERE id = 1", SQLT_CLOB);
  put(loc, 1, "O");           // inside the length: to the row at once
  put(loc, 6, "x");           // beyond: the gap is blank-filled
  ASSERT_EQ(OCILobTrim(svc, err, loc, 6), OCI_SUCCESS);
  put(loc, 7, "yz");
  commit(main);
  EXPECT_EQ(scalar(main, "SELECT c || '|' || typeof(c) FROM docs WHERE id = 1"), "One  xyz|text");
}

TEST_F(StoredLob, FetchingARowDoesNotReadItsLobAndReadsGoInPieces) {
  // 16 MiB is written in 1 MiB pieces. Fetching the row and reading it back in 1 MiB pieces must
  // each raise SQLite's peak memory by less than 4 MiB.
  const std::string data = bytes(16 << 20, 'q');
  {
    OCILobLocator* loc = selectLob(main, "SELECT b FROM docs WHERE id = 3");
    for (std::size_t at = 0; at < data.size(); at += 1 << 20) put(loc, static_cast<ub4>(at + 1), data.substr(at, 1 << 20));
    commit(main);
  }
  // Calling with 1 resets the high-water mark to the current usage. The later calls with 0 read
  // the mark.
  sqlite3_memory_highwater(1);
  sqlite3_int64 before = sqlite3_memory_used();
  OCILobLocator* loc = selectLob(main, "SELECT id, b FROM docs WHERE id = 3", SQLT_BLOB, nullptr, 2);
  EXPECT_LT(sqlite3_memory_highwater(0) - before, 4 << 20) << "the fetch read the LOB";
  std::string all;
  for (ub4 offset = 1;;) {
    std::string got = get(loc, offset, 1 << 20);
    if (got.empty()) break;
    all += got;
    offset += static_cast<ub4>(got.size());
  }
  EXPECT_TRUE(all == data);
  EXPECT_LT(sqlite3_memory_highwater(0) - before, 4 << 20) << "a read held the LOB whole";
}

TEST_F(StoredLob, QueriesOverOneTableReachTheirLobsInTheRowAndOthersGetReadOnlyCopies) {
  // Queries over a single table give locators that reach their row, with status 1. DISTINCT,
  // joins, compound selects, WITH and expressions give copies, with status 0, whose writes fail
  // with kLobReadOnly. In table "odd" a declared column named rowid hides SQLite's built-in rowid.
  run("CREATE TABLE other (id INTEGER, note TEXT)");
  run("INSERT INTO other VALUES (1, 'n')");
  run("CREATE TABLE odd (rowid TEXT, b BLOB)");  // "rowid" names a column here
  run("INSERT INTO odd VALUES ('r1', x'0a0b'), ('r2', x'0c0d')");
  commit(main);
  struct Case {
    const char* sql;
    ub4 column;
    bool inRow;
  } cases[] = {
      {"SELECT b FROM docs WHERE id = 1", 1, true},
      {"SELECT * FROM docs WHERE id = 1", 2, true},
      {"select d.b AS x, d.id from docs d where d.id = 1", 1, true},
      {"SELECT ALL id, (SELECT 1), b FROM docs WHERE id = ?1 OR id = 1 ORDER BY id", 3, true},
      {"SELECT b FROM docs WHERE id = 1 FOR UPDATE", 1, true},
      {"SELECT b FROM docs WHERE id = 1 for update of b nowait;", 1, true},
      {"SELECT b FROM odd WHERE rowid = 'r2'", 1, true},
      {"SELECT DISTINCT b FROM docs WHERE id = 1", 1, false},
      {"SELECT b FROM docs JOIN other ON other.id = docs.id", 1, false},
      {"SELECT b FROM docs WHERE id = 1 UNION ALL SELECT b FROM docs WHERE id = 1", 1, false},
      {"WITH d AS (SELECT * FROM docs) SELECT b FROM d WHERE id = 1", 1, false},
      {"SELECT b || x'' FROM docs WHERE id = 1", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    OCILobLocator* loc = newLocator();
    sb2 ind = 0;
    ASSERT_EQ(prepare(main, c.sql), OCI_SUCCESS) << lastError();
    OCIBind* bind = nullptr;
    int one = 1;
    // Only the case with ?1 binds a value.
    if (std::string(c.sql).find("?1") != std::string::npos) {
      ASSERT_EQ(OCIBindByPos(main.stmt, &bind, err, 1, &one, sizeof one, SQLT_INT, nullptr, nullptr, nullptr, 0,
                             nullptr, OCI_DEFAULT),
                OCI_SUCCESS);
    }
    OCIDefine* define = nullptr;
    ASSERT_EQ(OCIDefineByPos(main.stmt, &define, err, c.column, &loc, sizeof loc, SQLT_BLOB, &ind, nullptr, nullptr,
                             OCI_DEFAULT),
              OCI_SUCCESS);
    ASSERT_EQ(OCIStmtExecute(svc, main.stmt, err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS) << lastError();
    bool odd = std::string(c.sql).find("odd") != std::string::npos;
    // In the odd table the query picks r2, whose bytes are 0c0d.
    EXPECT_EQ(get(loc, 1, 10), odd ? std::string("\x0c\x0d") : std::string("\x00\x01\x02\x03", 4));
    EXPECT_EQ(zqInnerGetStreamStatus(loc), c.inRow ? 1 : 0);
    if (!c.inRow) {
      EXPECT_EQ(write(svc, loc, 1, "z"), OCI_ERROR);
      EXPECT_EQ(lastErrorCode(), kLobReadOnly);
    }
  }
  // The describe still shows the columns as written.
  ASSERT_EQ(prepare(main, "select d.b AS x, d.id from docs d"), OCI_SUCCESS);
  // Executing with zero iterations gives the describe without fetching. The alias and the BLOB
  // type must appear as written.
  ASSERT_EQ(OCIStmtExecute(svc, main.stmt, err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  void* param = nullptr;
  ASSERT_EQ(OCIParamGet(main.stmt, OCI_HTYPE_STMT, err, &param, 1), OCI_SUCCESS);
  OCIText* name = nullptr;
  ub4 nameLength = 0;
  ub2 type = 0;
  OCIAttrGet(param, OCI_DTYPE_PARAM, &name, &nameLength, OCI_ATTR_NAME, err);
  OCIAttrGet(param, OCI_DTYPE_PARAM, &type, nullptr, OCI_ATTR_DATA_TYPE, err);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name), nameLength), "x");
  EXPECT_EQ(type, SQLT_BLOB);

  // A write through the locator of the table with a "rowid" column reaches its own row.
  OCILobLocator* loc = selectLob(main, "SELECT b FROM odd WHERE rowid = 'r2'");
  // Writing at offset 3 appends two 0x21 bytes to r2's 0c0d and leaves r1 as it was.
  put(loc, 3, "!!");
  commit(main);
  EXPECT_EQ(scalar(main, "SELECT group_concat(rowid || '=' || hex(b), ' ') FROM odd"), "r1=0A0B r2=0C0D2121");
}

TEST_F(StoredLob, NullLobsNameNoLobAndNumbersArriveAsValues) {
  sb2 ind = 0;
  // A NULL LOB gives indicator -1 and a locator that is not initialized. Its length reads 0, and
  // writing to it fails with kInvalidLobLocator.
  OCILobLocator* loc = selectLob(main, "SELECT b FROM docs WHERE id = 2", SQLT_BLOB, &ind);
  EXPECT_EQ(ind, -1);
  boolean init = 1;
  ASSERT_EQ(OCILobLocatorIsInit(env, err, loc, &init), OCI_SUCCESS);
  EXPECT_FALSE(init);
  EXPECT_EQ(length(loc), 0u);
  EXPECT_EQ(write(svc, loc, 1, "x"), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), kInvalidLobLocator);

  // The number 42 in a LOB column is still fetched through a BLOB define and reads back as the
  // text "42".
  run("UPDATE docs SET b = 42 WHERE id = 2");
  OCILobLocator* number = selectLob(main, "SELECT b FROM docs WHERE id = 2", SQLT_BLOB, &ind);
  EXPECT_EQ(ind, 0);
  EXPECT_EQ(get(number, 1, 10), "42");
  // A LOB column defined as raw bytes still fetches its value.
  unsigned char raw[8] = {};
  ub2 rawLength = 0;
  ASSERT_EQ(prepare(main, "SELECT b FROM docs WHERE id = 1"), OCI_SUCCESS);
  OCIDefine* define = nullptr;
  ASSERT_EQ(OCIDefineByPos(main.stmt, &define, err, 1, raw, sizeof raw, SQLT_BIN, nullptr, &rawLength, nullptr,
                           OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIStmtExecute(svc, main.stmt, err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS) << lastError();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), rawLength), std::string("\x00\x01\x02\x03", 4));
}

TEST_F(StoredLob, ABoundStoredLobCopiesItsValueIntoAnotherRow) {
  // Binding the stored locator inserts a copy of its value, including the write still pending, and
  // the copy is stored as text.
  OCILobLocator* loc = selectLob(main, "SELECT c FROM docs WHERE id = 1", SQLT_CLOB);
  put(loc, 4, "-pending");  // not yet in the row: the flush before the insert puts it there
  ASSERT_EQ(prepare(main, "INSERT INTO docs (id, c) VALUES (4, :1)"), OCI_SUCCESS);
  OCIBind* bind = nullptr;
  ASSERT_EQ(OCIBindByPos(main.stmt, &bind, err, 1, &loc, sizeof loc, SQLT_CLOB, nullptr, nullptr, nullptr, 0, nullptr,
                         OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIStmtExecute(svc, main.stmt, err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS) << lastError();
  EXPECT_EQ(scalar(main, "SELECT c || '|' || typeof(c) FROM docs WHERE id = 4"), "one-pending|text");
}

TEST_F(StoredLob, ALocatorIsReachedOnlyThroughItsOwnSession) {
  // Another session's service context cannot use the locator. After main logs off and on again,
  // the old locator stays invalid even for the new main session, and svc is refreshed because the
  // helpers default to it.
  OCILobLocator* loc = selectLob(main, "SELECT b FROM docs WHERE id = 1");
  Session other;
  logOn(other);
  ub4 n = 0;
  EXPECT_EQ(OCILobGetLength(other.svc, err, loc, &n), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), kInvalidLobLocator);
  logOff(other);
  logOff(main);
  logOn(main);
  svc = main.svc;
  EXPECT_EQ(OCILobGetLength(svc, err, loc, &n), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), kInvalidLobLocator);
}

TEST_F(StoredLob, ClobPiecesConcatenateToTheExactText) {
  std::string text;
  // Each repetition is 14 bytes long and holds 2-, 3- and 4-byte characters, 7000 bytes in all.
  for (int i = 0; i < 500; ++i) text += "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80 ";
  OCILobLocator* loc = selectLob(main, "SELECT c FROM docs WHERE id = 3", SQLT_CLOB);
  put(loc, 1, text);
  commit(main);
  OCILobLocator* read = selectLob(main, "SELECT c FROM docs WHERE id = 3", SQLT_CLOB);
  // Small piece sizes would cut inside a character. Each piece must begin on a character boundary,
  // since a byte of the form 10xxxxxx continues a character, and all the pieces together must give
  // back the exact text.
  for (ub4 piece : {4u, 7u, 13u, 4099u}) {
    std::vector<std::string> pieces;
    EXPECT_EQ(getAll(read, piece, &pieces), text) << "pieces of " << piece;
    for (const std::string& p : pieces) {
      EXPECT_NE(static_cast<unsigned char>(p[0]) & 0xC0, 0x80) << "a piece starts inside a character";
    }
  }
}

}  // namespace
