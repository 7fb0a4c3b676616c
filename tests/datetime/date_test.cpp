// Date: the plain OCIDate value, its constructors and its text.
#include <gtest/gtest.h>

#include "datetime_fixture.h"
#include "occivzt/Date.h"

namespace vudo {
namespace {

using DateTest = testing::DatetimeTest;
using testing::ownError;

struct Fields {
  int year;
  unsigned month, day, hour, minute, second;
};

Fields fieldsOf(const Date& d) {
  Fields f{};
  d.getDate(f.year, f.month, f.day, f.hour, f.minute, f.second);
  return f;
}

std::string show(const Fields& f) {
  return std::to_string(f.year) + "/" + std::to_string(f.month) + "/" + std::to_string(f.day) + " " +
         std::to_string(f.hour) + ":" + std::to_string(f.minute) + ":" + std::to_string(f.second);
}

TEST_F(DateTest, TextThroughEveryModel) {
  Date d(env, 2024, 3, 7, 8, 5, 9);
  const std::pair<const char*, const char*> cases[] = {
      {"YYYY-MM-DD", "2024-03-07"},
      {"YYYY-MM-DD hh24:mi:ss", "2024-03-07 08:05:09"},
      {"yyyy-mm-dd", "2024-03-07"},
      {"", ""},
      {"FMDay, DD Month YYYY, HH12:MI AM", "Thursday, 07 March     2024, 08:05 AM"},
      {"DD.MM.YY \"at\" SSSSS FF3", "07.03.24 at 29109 000"},
  };
  for (const auto& [model, text] : cases) EXPECT_EQ(d.toText(model), text) << model;
  EXPECT_EQ(d.toText(), "2024-03-07 08:05:09") << "the default model";
}

TEST_F(DateTest, FixedModelsPrintEveryStoredValue) {
  Date d(env);
  d.setDate(987, 1, 2, 3, 4, 5);
  EXPECT_EQ(d.toText("YYYY-MM-DD"), "0987-01-02");
  d.setDate(12345, 12, 31, 23, 59, 59);
  EXPECT_EQ(d.toText("YYYY-MM-DD hh24:mi:ss"), "12345-12-31 23:59:59");
  d.setDate(2024, 13, 40, 25, 61, 61);
  EXPECT_EQ(show(fieldsOf(d)), "2024/13/40 25:61:61") << "stored unchecked";
  EXPECT_EQ(d.toText("YYYY-MM-DD hh24:mi:ss"), "2024-13-40 25:61:61");
  d.setDate(70000, 256, 257, 300, 0, 0);
  EXPECT_EQ(show(fieldsOf(d)), "4464/0/1 44:0:0") << "each value cut to its field's width";
}

TEST_F(DateTest, TextRefusesBadModelsAndNamesOfNoDate) {
  Date d(env, 2024, 3, 7);
  EXPECT_EQ(ownError([&] { d.toText("YYYY-QQ"); }).rfind("Failed to Date::toText ", 0), 0u);
  EXPECT_NE(ownError([&] { d.toText("YYYY-QQ"); }).find("QQ"), std::string::npos) << "names the bad element";
  EXPECT_NE(ownError([&] { d.toText("\"open"); }), "");
  d.setDate(2024, 13, 1, 0, 0, 0);
  EXPECT_NE(ownError([&] { d.toText("Month"); }), "");
  EXPECT_EQ(d.toText("MM"), "13");
}

TEST_F(DateTest, FromRecordsAndDescriptors) {
  OCIDate record{-44, 3, 15, 12, 30, 45};
  EXPECT_EQ(show(fieldsOf(Date(&record, envhp))), "-44/3/15 12:30:45");
  EXPECT_EQ(show(fieldsOf(Date(static_cast<OCIDate*>(nullptr), envhp))), "1/1/1 0:0:0");

  OCIDateTime* dt = descriptor(2024, 2, 29, 23, 59, 59, 999999999u, "+05:30");
  EXPECT_EQ(show(fieldsOf(Date(dt, envhp))), "2024/2/29 23:59:59") << "whole seconds only";
  EXPECT_EQ(show(fieldsOf(Date(static_cast<OCIDateTime*>(nullptr), envhp))), "1/1/1 0:0:0");
  auto* notADescriptor = reinterpret_cast<OCIDateTime*>(errhp);
  try {
    Date bad(notADescriptor, envhp);
    ADD_FAILURE() << "no exception";
  } catch (const SQLException&) {
  }
}

TEST_F(DateTest, CopiesAreIndependentValues) {
  Date a(env, 2024, 3, 7, 8, 5, 9);
  Date b(a);
  Date c(env);
  c = a;
  a.setDate(1999, 12, 31, 0, 0, 0);
  EXPECT_EQ(b.toText(), "2024-03-07 08:05:09");
  EXPECT_EQ(c.toText(), "2024-03-07 08:05:09");
}

}  // namespace
}  // namespace vudo
