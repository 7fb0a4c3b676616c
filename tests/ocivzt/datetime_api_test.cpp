// The datetime functions of the call interface: handles, validation, zones,
// buffers, and the OCIDate helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ocivzt.h"

namespace {

// Fixture with env and err handles but no session. Every timestamp descriptor comes from
// newDescriptor, which records it in made so TearDown frees them all; dt is the first one and the
// default target of construct and text.
class DatetimeApi : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OCIEnvCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr), OCI_SUCCESS);
    ASSERT_EQ(OCIHandleAlloc(env, reinterpret_cast<void**>(&err), OCI_HTYPE_ERROR, 0, nullptr), OCI_SUCCESS);
    dt = newDescriptor();
  }
  void TearDown() override {
    for (OCIDateTime* d : made) OCIDescriptorFree(d, OCI_DTYPE_TIMESTAMP);
    OCIHandleFree(err, OCI_HTYPE_ERROR);
    OCIHandleFree(env, OCI_HTYPE_ENV);
  }
  OCIDateTime* newDescriptor() {
    void* p = nullptr;
    EXPECT_EQ(OCIDescriptorAlloc(env, &p, OCI_DTYPE_TIMESTAMP, 0, nullptr), OCI_SUCCESS);
    made.push_back(static_cast<OCIDateTime*>(p));
    return made.back();
  }
  // Narrows plain int fields to the API's widths. A null zone is passed with length 0, which the
  // tests treat as a value that has no zone.
  sword construct(int y, int mo, int d, int h, int mi, int s, ub4 ns, const char* zone = nullptr,
                  OCIDateTime* target = nullptr) {
    return OCIDateTimeConstruct(env, err, target ? target : dt, static_cast<sb2>(y), static_cast<ub1>(mo),
                                static_cast<ub1>(d), static_cast<ub1>(h), static_cast<ub1>(mi), static_cast<ub1>(s),
                                ns, reinterpret_cast<OCIText*>(const_cast<char*>(zone)),
                                zone ? std::strlen(zone) : 0);
  }
  // Formats from the given descriptor, or dt by default; a null fmt sends length 0, which the
  // tests use for the default model. size goes in as the buffer capacity and comes back as the
  // length written. On failure it returns "<error N>" with the code from errorCode, so one string
  // comparison checks both outcomes.
  std::string text(const char* fmt, ub1 fsprec = 6, OCIDateTime* from = nullptr) {
    char buf[128];
    ub4 size = sizeof buf;
    sword rc = OCIDateTimeToText(env, err, from ? from : dt, reinterpret_cast<const OCIText*>(fmt),
                                 static_cast<ub1>(fmt ? std::strlen(fmt) : 0), fsprec, nullptr, 0, &size,
                                 reinterpret_cast<OCIText*>(buf));
    return rc == OCI_SUCCESS ? std::string(buf, size) : "<error " + std::to_string(errorCode()) + ">";
  }
  // Reads the first error record from err and keeps only its code; the state and message are
  // discarded.
  sb4 errorCode() {
    OCIText state[6];
    OCIText msg[256];
    sb4 code = 0;
    OCIErrorGet(err, 1, state, &code, msg, sizeof msg, OCI_HTYPE_ERROR);
    return code;
  }

  OCIEnv* env = nullptr;
  OCIError* err = nullptr;
  OCIDateTime* dt = nullptr;
  std::vector<OCIDateTime*> made;
};

constexpr sb4 kInvalidDatetime = 3005;

// After one valid construct, each bad field set must fail with 3005: month 13, February 30, hour
// 24, minute 60, second 60, years -4713 and 10000, an unknown region name and offset +15:00. A
// nanosecond value of 1000000000 fails as well. The final text shows dt still holds the first
// value, so a failed construct leaves its target unchanged.
TEST_F(DatetimeApi, ConstructValidatesAndKeepsTheOldValueOnFailure) {
  ASSERT_EQ(construct(2024, 3, 7, 8, 5, 9, 123456789, "+05:30"), OCI_SUCCESS);
  struct Bad {
    int y, mo, d, h, mi, s;
    const char* zone;
  } bad[] = {{2024, 13, 1, 0, 0, 0, nullptr},  {2024, 2, 30, 0, 0, 0, nullptr}, {2024, 1, 1, 24, 0, 0, nullptr},
             {2024, 1, 1, 0, 60, 0, nullptr},  {2024, 1, 1, 0, 0, 60, nullptr}, {-4713, 1, 1, 0, 0, 0, nullptr},
             {10000, 1, 1, 0, 0, 0, nullptr},  {2024, 1, 1, 0, 0, 0, "Mars/Base"}, {2024, 1, 1, 0, 0, 0, "+15:00"}};
  for (const Bad& b : bad) {
    EXPECT_EQ(construct(b.y, b.mo, b.d, b.h, b.mi, b.s, 0, b.zone), OCI_ERROR) << b.y << "-" << b.mo << "-" << b.d;
    EXPECT_EQ(errorCode(), kInvalidDatetime);
  }
  EXPECT_EQ(construct(2024, 1, 1, 0, 0, 0, 1000000000u), OCI_ERROR);
  EXPECT_EQ(text("YYYY-MM-DD HH24:MI:SS.FF9 TZH:TZM"), "2024-03-07 08:05:09.123456789 +05:30");
}

TEST_F(DatetimeApi, ReadsFieldsAndZoneAndCopiesEverything) {
  // Year -4712 and the last nanosecond of the day are accepted, and every field must survive
  // OCIDateTimeAssign into a second descriptor.
  ASSERT_EQ(construct(-4712, 1, 1, 23, 59, 59, 999999999u, "-03:30"), OCI_SUCCESS);
  OCIDateTime* copy = newDescriptor();
  ASSERT_EQ(OCIDateTimeAssign(env, err, dt, copy), OCI_SUCCESS);
  sb2 y = 0;
  ub1 mo = 0, d = 0, h = 0, mi = 0, s = 0;
  ub4 ns = 0;
  sb1 zh = 0, zm = 0;
  ASSERT_EQ(OCIDateTimeGetDate(env, err, copy, &y, &mo, &d), OCI_SUCCESS);
  ASSERT_EQ(OCIDateTimeGetTime(env, err, copy, &h, &mi, &s, &ns), OCI_SUCCESS);
  ASSERT_EQ(OCIDateTimeGetTimeZoneOffset(env, err, copy, &zh, &zm), OCI_SUCCESS);
  EXPECT_EQ(y, -4712);
  EXPECT_EQ(std::to_string(mo) + "-" + std::to_string(d) + " " + std::to_string(h) + ":" + std::to_string(mi) + ":" +
                std::to_string(s),
            "1-1 23:59:59");
  EXPECT_EQ(ns, 999999999u);
  // Both parts of a negative offset come back negative: -03:30 reads as -3 and -30.
  EXPECT_EQ(zh, -3);
  EXPECT_EQ(zm, -30);

  // With no zone, reading the offset fails, yet formatting TZH:TZM still prints +00:00.
  ASSERT_EQ(construct(2024, 3, 7, 0, 0, 0, 0, nullptr), OCI_SUCCESS);
  EXPECT_EQ(OCIDateTimeGetTimeZoneOffset(env, err, dt, &zh, &zm), OCI_ERROR) << "no zone";
  EXPECT_EQ(text("TZH:TZM"), "+00:00");
}

// A null descriptor, an error handle cast as a descriptor, a null err and a null env each give
// OCI_INVALID_HANDLE. Valid handles with a null output pointer give OCI_ERROR instead.
TEST_F(DatetimeApi, RefusesNullAndWrongHandles) {
  sb2 y = 0;
  ub1 mo = 0, d = 0;
  auto* wrongKind = reinterpret_cast<OCIDateTime*>(err);
  EXPECT_EQ(OCIDateTimeGetDate(env, err, nullptr, &y, &mo, &d), OCI_INVALID_HANDLE);
  EXPECT_EQ(OCIDateTimeGetDate(env, err, wrongKind, &y, &mo, &d), OCI_INVALID_HANDLE);
  EXPECT_EQ(OCIDateTimeGetDate(env, nullptr, dt, &y, &mo, &d), OCI_INVALID_HANDLE);
  EXPECT_EQ(OCIDateTimeGetDate(nullptr, err, dt, &y, &mo, &d), OCI_INVALID_HANDLE);
  EXPECT_EQ(OCIDateTimeAssign(env, err, nullptr, dt), OCI_INVALID_HANDLE);
  EXPECT_EQ(construct(2024, 1, 1, 0, 0, 0, 0, nullptr, wrongKind), OCI_INVALID_HANDLE);
  EXPECT_EQ(OCIDateTimeGetDate(env, err, dt, nullptr, &mo, &d), OCI_ERROR);
}

TEST_F(DatetimeApi, TextNeverCutAndReadBack) {
  ASSERT_EQ(construct(2024, 3, 7, 8, 5, 9, 120000000u, "+05:30"), OCI_SUCCESS);
  char small[10];
  ub4 size = sizeof small;
  const char* fmt = "YYYY-MM-DD";
  // The 10 characters of YYYY-MM-DD plus a terminator need 11 bytes, so the 10-byte buffer is
  // refused rather than filled with cut text.
  EXPECT_EQ(OCIDateTimeToText(env, err, dt, reinterpret_cast<const OCIText*>(fmt), 10, 0, nullptr, 0, &size,
                              reinterpret_cast<OCIText*>(small)),
            OCI_ERROR);
  // The default model omits the fraction at precision 0 and shows three digits at precision 3. The
  // unknown element QQ gives 3006, and precision 10 for FF gives 9003.
  EXPECT_EQ(text(nullptr, 0), "2024-03-07 08:05:09+05:30");
  EXPECT_EQ(text(nullptr, 3), "2024-03-07 08:05:09.120+05:30");
  EXPECT_EQ(text("YYYY-QQ"), "<error 3006>");
  EXPECT_EQ(text("FF", 10), "<error 9003>");

  OCIDateTime* back = newDescriptor();
  // HH with PM turns 08 into hour 20, and .12 is read as a fraction that prints as 12 at precision
  // 2.
  const char* in = "Thu 07 Mar 2024 08:05:09.12 PM +05:30";
  const char* model = "Dy DD Mon YYYY HH:MI:SS.FF AM TZH:TZM";
  ASSERT_EQ(OCIDateTimeFromText(env, err, reinterpret_cast<const OCIText*>(in), std::strlen(in),
                                reinterpret_cast<const OCIText*>(model), static_cast<ub1>(std::strlen(model)), nullptr,
                                0, back),
            OCI_SUCCESS);
  EXPECT_EQ(text(nullptr, 2, back), "2024-03-07 20:05:09.12+05:30");
  const char* iso = "2024-02-29 23:59:59.5";
  // A null model reads the default form, which accepts February 29 in the leap year 2024.
  ASSERT_EQ(OCIDateTimeFromText(env, err, reinterpret_cast<const OCIText*>(iso), std::strlen(iso), nullptr, 0,
                                nullptr, 0, back),
            OCI_SUCCESS);
  EXPECT_EQ(text(nullptr, 1, back), "2024-02-29 23:59:59.5");
  // Only the first 8 characters, "2024-02-", are read, and that partial date is refused.
  EXPECT_EQ(OCIDateTimeFromText(env, err, reinterpret_cast<const OCIText*>(iso), 8, nullptr, 0, nullptr, 0, back),
            OCI_ERROR) << "only the given length is read";
}

// OCIDate keeps the date and whole seconds only: .999999999 is dropped, not rounded, and the zone
// is lost, so converting back gives a zero fraction.
TEST_F(DatetimeApi, DateHelpersDropFractionAndZoneAndRefuseInvalidDates) {
  ASSERT_EQ(construct(2024, 3, 7, 8, 5, 9, 999999999u, "+05:30"), OCI_SUCCESS);
  OCIDate date{};
  ASSERT_EQ(zqInnerDateFromDateTime(env, err, dt, &date), OCI_SUCCESS);
  char buf[32];
  ub4 size = sizeof buf;
  ASSERT_EQ(zqInnerDateToText(err, &date, &size, reinterpret_cast<OCIText*>(buf)), OCI_SUCCESS);
  EXPECT_EQ(std::string(buf, size), "2024-03-07 08:05:09");
  ASSERT_EQ(zqInnerDateToDateTime(env, err, &date, dt), OCI_SUCCESS);
  EXPECT_EQ(text(nullptr, 9), "2024-03-07 08:05:09.000000000");

  OCIDate read{};
  // The text has fraction .75 and a zone, and reading it gives second 58, not a rounded 59.
  const char* in = "1999-12-31 23:59:58.75+01:00";
  ASSERT_EQ(zqInnerDateFromText(err, reinterpret_cast<const OCIText*>(in), static_cast<ub4>(std::strlen(in)), &read),
            OCI_SUCCESS);
  EXPECT_EQ(read.year, 1999);
  EXPECT_EQ(read.second, 58);

  // Month 13 is refused both when printing and when converting to a datetime.
  OCIDate bad{2024, 13, 1, 0, 0, 0};
  size = sizeof buf;
  EXPECT_EQ(zqInnerDateToText(err, &bad, &size, reinterpret_cast<OCIText*>(buf)), OCI_ERROR);
  EXPECT_EQ(zqInnerDateToDateTime(env, err, &bad, dt), OCI_ERROR);
  // The 19 characters of the date text need 20 bytes with the terminator.
  size = 19;  // no room for the terminator
  EXPECT_EQ(zqInnerDateToText(err, &date, &size, reinterpret_cast<OCIText*>(buf)), OCI_ERROR);
}

// zqInnerDateFormat accepts a null error handle and still returns OCI_ERROR on failure. Only when
// err is passed can code 3006 be read. FM applies to Day alone, so Month is padded to nine
// characters.
TEST_F(DatetimeApi, DateFormatWorksWithoutAnErrorHandle) {
  OCIDate date{2024, 3, 7, 8, 5, 9};
  char buf[64];
  ub4 size = sizeof buf;
  const char* fmt = "FMDay DD Month";
  ASSERT_EQ(zqInnerDateFormat(nullptr, &date, reinterpret_cast<const OCIText*>(fmt), static_cast<ub4>(std::strlen(fmt)),
                              &size, reinterpret_cast<OCIText*>(buf)),
            OCI_SUCCESS);
  EXPECT_EQ(std::string(buf, size), "Thursday 07 March    ");
  const char* bad = "YYYY-QQ";
  size = sizeof buf;
  EXPECT_EQ(zqInnerDateFormat(nullptr, &date, reinterpret_cast<const OCIText*>(bad), 7, &size,
                              reinterpret_cast<OCIText*>(buf)),
            OCI_ERROR);
  EXPECT_EQ(zqInnerDateFormat(err, &date, reinterpret_cast<const OCIText*>(bad), 7, &size,
                              reinterpret_cast<OCIText*>(buf)),
            OCI_ERROR);
  EXPECT_EQ(errorCode(), 3006);
}

}  // namespace
