// Every setter's value goes in as a parameter and comes back out unchanged.
#include <cstring>
#include <string>

#include "vudo_fixture.h"

namespace {

using vzt_test::DatabaseTest;
using vzt_test::expectSqlException;

class SettersTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    run("CREATE TABLE v (id INTEGER PRIMARY KEY, i INTEGER, u INTEGER, f REAL, d REAL, n NUMBER(38,10), "
        "s VARCHAR(100), dt DATE, ts TIMESTAMP(9), b BLOB)");
  }
  // Reuses the given statement, so its SQL is replaced by the SELECT and the insert text is gone
  // afterwards. The caller must close the returned result set. The select list starts at i, so
  // result column k holds insert parameter k+1; e.g. parameter 2 (i) reads back as column 1. A
  // missing row only records a failure through EXPECT_EQ, and the set is still returned.
  vudo::ResultSet* selectRow(vudo::Statement* stmt, int id) {
    vudo::Statement* q = stmt;
    q->setSQL("SELECT i, u, f, d, n, s, dt, ts, b FROM v WHERE id = :1");
    q->setInt(1, id);
    vudo::ResultSet* rs = q->executeQuery();
    EXPECT_EQ(rs->next(), vudo::ResultSet::DATA_AVAILABLE);
    return rs;
  }
};

TEST_F(SettersTest, ValuesRoundTripExactly) {
  vudo::Statement* stmt = conn->createStatement("INSERT INTO v (id, i, u, f, d, n, s, dt, ts, b) "
                                                "VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9, :10)");
  vudo::Number exact;
  exact.fromText(env, "-1234567890.12345", "");  // what a NUMERIC column of SQLite keeps exactly
  unsigned char raw[] = {0x00, 0xff, 0x10, 0x00, 0x7f};
  stmt->setInt(1, 1);
  // Written as a subtraction because 2147483648 does not fit in int; this is the smallest int, and
  // the next line binds the largest 32-bit unsigned value, so both ends of each range must
  // survive.
  stmt->setInt(2, -2147483647 - 1);
  stmt->setUInt(3, 4294967295u);
  stmt->setFloat(4, 0.1f);
  // The exact comparisons of the float and double below pass only if neither value is rounded on
  // its way through the REAL columns.
  stmt->setDouble(5, 0.30000000000000004);
  stmt->setNumber(6, exact);
  // Multibyte UTF-8 text; getString must return the very same bytes.
  stmt->setString(7, "naïve — ✓ 日本");
  // A year far before 1900, and next a leap day with all nine fractional digits of the timestamp.
  stmt->setDate(8, vudo::Date(env, 1066, 10, 14, 9, 30, 0));
  stmt->setTimestamp(9, vudo::Timestamp(env, 2024, 2, 29, 23, 59, 59, 123456789));
  stmt->setBytes(10, vudo::Bytes(raw, sizeof raw));
  EXPECT_EQ(stmt->executeUpdate(), 1u);

  vudo::ResultSet* rs = selectRow(stmt, 1);
  EXPECT_EQ(rs->getInt(1), -2147483647 - 1);
  EXPECT_EQ(rs->getUInt(2), 4294967295u);
  EXPECT_EQ(rs->getFloat(3), 0.1f);
  EXPECT_EQ(rs->getDouble(4), 0.30000000000000004);
  EXPECT_EQ(rs->getNumber(5).toText(env, ""), "-1234567890.12345");
  EXPECT_EQ(rs->getString(6), "naïve — ✓ 日本");
  EXPECT_EQ(rs->getDate(7).toText("YYYY-MM-DD hh24:mi:ss"), "1066-10-14 09:30:00");
  EXPECT_EQ(rs->getTimestamp(8).toText("YYYY-MM-DD HH24:MI:SS.FF9", 9), "2024-02-29 23:59:59.123456789");
  vudo::Bytes back = rs->getBytes(9);
  ASSERT_EQ(back.length(), sizeof raw);  // its own length: nothing padded
  unsigned char out[sizeof raw];
  back.getBytes(out, sizeof out);
  EXPECT_EQ(std::memcmp(out, raw, sizeof raw), 0);
  stmt->closeResultSet(rs);
  conn->terminateStatement(stmt);
}

TEST_F(SettersTest, NullsAndTheirIndicators) {
  vudo::Statement* stmt = conn->createStatement("INSERT INTO v (id, i, s, dt) VALUES (:1, :2, :3, :4)");
  stmt->setInt(1, 2);
  // Each null carries a type: an integer and a string position here.
  stmt->setNull(2, vudo::VZT_INT);
  stmt->setNull(3, vudo::VZT_STRING);
  stmt->setNull(4, vudo::VZT_SQLT_DAT);  // any type: the value is never read
  // isNull reports a position's indicator before execution; position 1 holds the id 2, so it is
  // not null.
  EXPECT_TRUE(stmt->isNull(2));
  EXPECT_FALSE(stmt->isNull(1));
  EXPECT_EQ(stmt->executeUpdate(), 1u);
  vudo::ResultSet* rs = selectRow(stmt, 2);
  // Result columns 1, 6 and 7 are i, s and dt, the three positions bound as null.
  EXPECT_TRUE(rs->isNull(1));
  EXPECT_TRUE(rs->isNull(6));
  EXPECT_TRUE(rs->isNull(7));
  stmt->closeResultSet(rs);
  // A type of zero is refused even for a null, with the message checked below.
  auto unset = expectSqlException([&] { stmt->setNull(1, static_cast<vudo::Type>(0)); });
  EXPECT_EQ(unset.getMessage(), "data type must be set before set data buff");
  conn->terminateStatement(stmt);
}

TEST_F(SettersTest, TextIsNeverCutAndTheMaximumSizeIsHonoured) {
  vudo::Statement* stmt = conn->createStatement("INSERT INTO v (id, s) VALUES (:1, :2)");
  stmt->setInt(1, 3);
  // From here on, parameter 2 may hold at most 5 bytes.
  stmt->setMaxParamSize(2, 5);
  // The 8-byte text is refused rather than cut to 5, and the error message names the position.
  auto tooLong = expectSqlException([&] { stmt->setString(2, "abcdefgh"); });
  EXPECT_EQ(tooLong.getErrorCode(), -120);
  EXPECT_NE(tooLong.getMessage().find("parameter 2"), std::string::npos) << tooLong.getMessage();
  stmt->setString(2, "abcde");  // exactly the maximum: bound whole
  stmt->executeUpdate();
  // A maximum of zero is refused, and the row inserted above is unaffected, as the read below
  // shows.
  auto zero = expectSqlException([&] { stmt->setMaxParamSize(2, 0); });
  EXPECT_EQ(zero.getMessage(), "vztFieldBuff::setMaxParamSize() must be >0");
  vudo::ResultSet* rs = selectRow(stmt, 3);
  EXPECT_EQ(rs->getString(6), "abcde");
  stmt->closeResultSet(rs);
  conn->terminateStatement(stmt);
}

TEST_F(SettersTest, PositionsOutsideTheTextAreRefused) {
  vudo::Statement* stmt = conn->createStatement("INSERT INTO v (id) VALUES (:1)");
  // With one placeholder only position 1 exists: 0 lies below the first position and 2 above the
  // last.
  for (unsigned int bad : {0u, 2u}) {
    auto e = expectSqlException([&] { stmt->setInt(bad, 1); });
    EXPECT_EQ(e.getMessage(), "wrong param index");
  }
  // A statement with no placeholders refuses even position 1.
  vudo::Statement* none = conn->createStatement("DELETE FROM v");
  auto e = expectSqlException([&] { none->setInt(1, 1); });
  EXPECT_EQ(e.getMessage(), "wrong param index");
  // A default-constructed Number is null, and setNumber refuses it.
  auto nullNumber = expectSqlException([&] { stmt->setNumber(1, vudo::Number()); });
  EXPECT_EQ(nullNumber.getMessage(), "Number is NULL");
  conn->terminateStatement(none);
  conn->terminateStatement(stmt);
}

TEST_F(SettersTest, AHostileTextIsStoredAsText) {
  vudo::Statement* stmt = conn->createStatement("INSERT INTO v (id, s) VALUES (:1, :2)");
  stmt->setInt(1, 4);
  // The text is bound as a value, so its quote and semicolon are stored as characters and table v
  // still exists; reading the row back shows both.
  stmt->setString(2, "'); DROP TABLE v; --");
  stmt->executeUpdate();
  vudo::ResultSet* rs = selectRow(stmt, 4);
  EXPECT_EQ(rs->getString(6), "'); DROP TABLE v; --");
  stmt->closeResultSet(rs);
  conn->terminateStatement(stmt);
}

TEST_F(SettersTest, QueriesTakeParametersToo) {
  run("INSERT INTO v (id, s) VALUES (5, 'x'), (6, 'y'), (7, 'x')");
  // Question-mark placeholders are numbered from 1 in order, as :1 and :2 are.
  vudo::Statement* stmt = conn->createStatement("SELECT count(*) FROM v WHERE s = ? AND id > ?");
  stmt->setString(1, "x");
  stmt->setInt(2, 5);
  vudo::ResultSet* rs = stmt->executeQuery();
  ASSERT_EQ(rs->next(), vudo::ResultSet::DATA_AVAILABLE);
  // Rows 5 and 7 hold 'x', and only 7 has id > 5, so the count is 1.
  EXPECT_EQ(rs->getInt(1), 1);
  stmt->closeResultSet(rs);
  conn->terminateStatement(stmt);
}

}  // namespace

namespace {

using vzt_test::DatabaseTest;

class ChangingTypesTest : public DatabaseTest {};

// Each setter replaces what the position held before, descriptors included,
// whatever kind they were.
TEST_F(ChangingTypesTest, APositionChangesTypeFromSetterToSetter) {
  // Column v has no declared type, so each kind of value bound below can be stored.
  run("CREATE TABLE c (v)");
  vudo::Statement* stmt = conn->createStatement("INSERT INTO c VALUES (:1)");
  vudo::Blob blob(conn);
  unsigned char bytes[] = {1, 2, 3};
  blob.write(3, bytes, 3, 1);
  // Position 1 goes from a LOB to a date, then a timestamp, back to a LOB and then an int; only
  // the last binding, 7, is inserted.
  stmt->setBlob(1, blob);
  stmt->setDate(1, vudo::Date(env, 2024, 1, 2));
  stmt->setTimestamp(1, vudo::Timestamp(env, 2024, 1, 2, 3, 4, 5, 6));
  stmt->setBlob(1, blob);
  stmt->setInt(1, 7);
  EXPECT_EQ(stmt->executeUpdate(), 1u);
  // An empty Clob is replaced by a typed null, so the second insert stores NULL.
  stmt->setClob(1, vudo::Clob(conn));
  stmt->setNull(1, vudo::VZT_TIMESTAMP);
  EXPECT_EQ(stmt->executeUpdate(), 1u);
  conn->terminateStatement(stmt);
}

}  // namespace
