// The trace lines that Date and Timestamp write at level 14.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "datetime_fixture.h"
#include "occivzt/Date.h"
#include "occivzt/Timestamp.h"

namespace vudo {
namespace {

using DatetimeTraceTest = testing::DatetimeTest;

TEST_F(DatetimeTraceTest, NamesArgumentsResultsAndTheFailedCheck) {
  std::string path = ::testing::TempDir() + "datetime_trace.log";
  std::remove(path.c_str());
  ASSERT_EQ(vzt_set_trace_file(path.c_str()), 0);
  vzt_set_trace_level(14);
  {
    Timestamp ts(env, 2024, 3, 7, 8, 5, 9, 0, 5, 30);
    ts.toText("YYYY-MM-DD", 3, "x");
    Timestamp null;
    testing::ownError([&] { null.toText("YYYY", 0); });
    Date(env, 2024, 3, 7).toText("YYYY-MM-DD");
  }
  vzt_set_trace_level(100);
  vzt_set_trace_file(nullptr);
  std::ifstream in(path);
  std::stringstream log;
  log << in.rdbuf();
  std::string text = log.str();
  for (const char* line : {"[vudo::Timestamp::Timestamp]", "year:2024 month:3 day:7 hour:8 min:5 sec:9 fs:0 tzhour:5 tzmin:30",
                           "fmt:YYYY-MM-DD fsprec:3 nlsParam:x\n", "s_datetime:2024-03-07\n",
                           "this->ocidatetime is NULL\n", "str_date:2024-03-07\n", "entering...\n", "leaving...\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vudo
