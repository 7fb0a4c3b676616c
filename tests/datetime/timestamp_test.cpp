// Timestamp: the owned descriptor, its fields and zone, its text, copies and
// assignment (the constructors the field buffers use are tested through queries).
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "datetime_fixture.h"
#include "occivzt/Date.h"
#include "occivzt/Timestamp.h"

namespace vudo {

// A Timestamp's first member is its descriptor (the class is standard-layout,
// so a pointer to it is a pointer to that member): the tests reach it to
// break a Timestamp on purpose.
static_assert(std::is_standard_layout_v<Timestamp>);
OCIDateTime*& descriptorOf(Timestamp& ts) { return *reinterpret_cast<OCIDateTime**>(&ts); }

namespace {

using TimestampTest = testing::DatetimeTest;
using testing::ownError;

std::string iso(const Timestamp& ts) { return ts.toText("YYYY-MM-DD HH24:MI:SS.FF9 TZH:TZM", 9); }

TEST_F(TimestampTest, NullTimestampRefusesEveryAccess) {
  Timestamp ts;
  EXPECT_TRUE(ts.isNull());
  int y = 0, zh = 7, zm = 7;
  unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0, fs = 0;
  EXPECT_EQ(ownError([&] { ts.getDate(y, mo, d); }), "Failed to Timestamp::getDate");
  EXPECT_EQ(ownError([&] { ts.getTime(h, mi, s, fs); }), "Failed to Timestamp::getTime");
  EXPECT_EQ(ownError([&] { ts.setDate(2024, 1, 1); }), "Failed to Timestamp::setDate");
  EXPECT_EQ(ownError([&] { ts.setTime(1, 2, 3, 4); }), "Failed to Timestamp::setTime");
  EXPECT_EQ(ownError([&] { ts.setTimeZoneOffset(5, 30); }), "Failed to Timestamp::setTimeZoneOffset");
  EXPECT_EQ(ownError([&] { ts.toText("YYYY", 0); }), "Failed to Timestamp::toText ");
  ts.getTimeZoneOffset(zh, zm);
  EXPECT_EQ(zh, 0);
  EXPECT_EQ(zm, 0);
  ts.setNull();
  EXPECT_TRUE(ts.isNull());
}

TEST_F(TimestampTest, KeepsItsZoneThroughEveryChange) {
  Timestamp ts(env, 2024, 3, 7, 8, 5, 9, 123456789, 5, 30);
  int zh = 0, zm = 0;
  ts.getTimeZoneOffset(zh, zm);
  EXPECT_EQ(zh * 100 + zm, 530);
  EXPECT_EQ(iso(ts), "2024-03-07 08:05:09.123456789 +05:30");

  ts.setDate(1999, 12, 31);
  EXPECT_EQ(iso(ts), "1999-12-31 08:05:09.123456789 +05:30") << "time, fraction and zone kept";
  ts.setTime(23, 59, 58, 5);
  EXPECT_EQ(iso(ts), "1999-12-31 23:59:58.000000005 +05:30") << "date and zone kept";
  ts.setTimeZoneOffset(-3, -30);
  ts.getTimeZoneOffset(zh, zm);
  EXPECT_EQ(zh * 100 + zm, -330);
  EXPECT_EQ(iso(ts), "1999-12-31 23:59:58.000000005 -03:30");
  ts.setTimeZoneOffset(0, -30);
  EXPECT_EQ(ts.toText("TZH:TZM", 0), "-00:30");
  EXPECT_EQ(Timestamp(env, 2024, 1, 1, 0, 0, 0, 0, -3, 30).toText("TZH:TZM", 0), "-03:30") << "either sign convention";
  EXPECT_EQ(Timestamp(env, 2024).toText("TZH:TZM", 0), "+00:00");

  EXPECT_NE(ownError([&] { ts.setTimeZoneOffset(15, 0); }), "");
  EXPECT_EQ(iso(ts), "1999-12-31 23:59:58.000000005 -00:30") << "a refused change changes nothing";
}

TEST_F(TimestampTest, RefusesInvalidValuesWithoutChangingTheOldOne) {
  for (auto build : {+[](Environment* e) { Timestamp(e, 2024, 13, 1); }, +[](Environment* e) { Timestamp(e, 2023, 2, 29); },
                     +[](Environment* e) { Timestamp(e, 2024, 1, 1, 24); }, +[](Environment* e) { Timestamp(e, 2024, 1, 1, 0, 60); },
                     +[](Environment* e) { Timestamp(e, 2024, 1, 1, 0, 0, 60); }, +[](Environment* e) { Timestamp(e, -4713); },
                     +[](Environment* e) { Timestamp(e, 10000); }, +[](Environment* e) { Timestamp(e, 2024, 256 + 3, 1); },
                     +[](Environment* e) { Timestamp(e, 2024, 1, 1, 0, 0, 0, 0, 5, 60); }}) {
    EXPECT_EQ(ownError([&] { build(env); }), "Failed to OCIDateTimeConstruct Timestamp");
  }
  Timestamp ts(env, 2024, 3, 7, 8, 5, 9, 0, 1, 0);
  EXPECT_EQ(ownError([&] { ts.setDate(2024, 2, 30); }), "Failed to OCIDateTimeConstruct Timestamp errhp");
  EXPECT_EQ(ownError([&] { ts.setTime(24, 0, 0, 0); }), "Failed to OCIDateTimeConstruct Date errhp");
  EXPECT_EQ(ownError([&] { ts.setTime(0, 0, 0, 1000000000u); }), "Failed to OCIDateTimeConstruct Date errhp");
  EXPECT_EQ(iso(ts), "2024-03-07 08:05:09.000000000 +01:00");
}

TEST_F(TimestampTest, TextUsesThePrecisionForAPlainFraction) {
  Timestamp ts(env, 2024, 3, 7, 8, 5, 9, 123456789);
  const std::pair<unsigned, const char*> cases[] = {
      {0, "09."}, {1, "09.1"}, {4, "09.1234"}, {6, "09.123456"}, {9, "09.123456789"}};
  for (const auto& [fsprec, text] : cases) EXPECT_EQ(ts.toText("SS.FF", fsprec), text) << fsprec;
  EXPECT_EQ(ts.toText("SS.FF3", 9), "09.123");
  EXPECT_EQ(ownError([&] { ts.toText("SS.FF", 10); }), "Failed to OCIDateTimeToText ");
  EXPECT_EQ(ownError([&] { ts.toText("SS.FF", 256 + 4); }), "Failed to OCIDateTimeToText ") << "no wrap into 0..9";
}

TEST_F(TimestampTest, TextRefusesBadModelsAndNeverCuts) {
  Timestamp ts(env, 2024, 3, 7);
  EXPECT_EQ(ownError([&] { ts.toText("YYYY-QQ", 0); }), "Failed to OCIDateTimeToText ");
  auto repeat = [](const std::string& part, int n) {
    std::string out;
    while (n-- > 0) out += part;
    return out;
  };
  EXPECT_EQ(ts.toText(repeat("DAY", 11), 0), repeat("THURSDAY ", 11)) << "99 characters fill the 100-byte buffer";
  EXPECT_EQ(ownError([&] { ts.toText(repeat("DAY", 12), 0); }), "Failed to OCIDateTimeToText ")
      << "more than the buffer is an error, never a cut text";
  EXPECT_EQ(ownError([&] { ts.toText(std::string(300, '-'), 0); }), "Failed to OCIDateTimeToText ")
      << "a model longer than its one-byte length";
}

TEST_F(TimestampTest, CopiesAndAssignmentsNeverShareHandles) {
  Timestamp a(env, 2024, 3, 7, 8, 5, 9, 1, 5, 30);
  Timestamp b(a);
  Timestamp c;
  c = a;
  a.setDate(1999, 1, 1);
  EXPECT_EQ(iso(b), "2024-03-07 08:05:09.000000001 +05:30");
  EXPECT_EQ(iso(c), "2024-03-07 08:05:09.000000001 +05:30");

  c = c;
  EXPECT_EQ(iso(c), "2024-03-07 08:05:09.000000001 +05:30") << "self-assignment";

  b.setNull();
  EXPECT_TRUE(b.isNull());
  b = a;
  EXPECT_EQ(iso(b), "1999-01-01 08:05:09.000000001 +05:30");

  Timestamp null;
  Timestamp copyOfNull(null);
  EXPECT_TRUE(copyOfNull.isNull());
  c = null;
  EXPECT_TRUE(c.isNull());
  c = a;
  EXPECT_FALSE(c.isNull());
}

TEST_F(TimestampTest, FailedAssignmentLeavesTheTargetWhole) {
  Timestamp target(env, 2024, 3, 7);
  Timestamp broken(env, 1999, 1, 1);
  OCIDateTime*& slot = descriptorOf(broken);
  OCIDateTime* own = slot;
  slot = reinterpret_cast<OCIDateTime*>(errhp);  // not a descriptor: the copy fails
  EXPECT_EQ(ownError([&] { target = broken; }), "Failed to WRXDateTimeAssign Timestamp");
  EXPECT_EQ(ownError([&] { Timestamp copy(broken); }), "Failed to WRXDateTimeAssign Timestamp");
  slot = own;
  EXPECT_EQ(target.toText("YYYY-MM-DD", 0), "2024-03-07");
}  // the destructors free each handle once

TEST_F(TimestampTest, DestructorReportsFailuresWithoutThrowing) {
  auto* survivor = new Timestamp(env, 2024, 3, 7);
  OCIDateTime*& slot = descriptorOf(*survivor);
  OCIDescriptorFree(slot, OCI_DTYPE_TIMESTAMP);
  slot = reinterpret_cast<OCIDateTime*>(errhp);  // the free will fail
  EXPECT_NO_THROW(delete survivor);
}

}  // namespace
}  // namespace vudo
