// The select-list attribute table: positions and names.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "occivzt/SQLException.h"
#include "vztColAttr.h"

namespace {

// Runs body and returns the error code of the SQLException it throws, or 0 when it returns
// normally; any other exception passes through.
int codeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const vudo::SQLException& e) {
    return e.getErrorCode();
  }
  return 0;
}

TEST(ColumnAttr, PositionsOutsideTheTableAreInvalidIndexes) {
  // With two columns the valid positions are 1 and 2; 0 and 3 are refused, and an empty table
  // refuses even 1.
  vudo::vztColAttr table(2);
  EXPECT_EQ(codeOf([&] { table.checkIndex(0); }), -20001);
  EXPECT_EQ(codeOf([&] { table.checkIndex(3); }), -20001);
  EXPECT_EQ(codeOf([&] { table.checkIndex(1); }), 0);
  EXPECT_EQ(codeOf([&] { table.checkIndex(2); }), 0);
  vudo::vztColAttr empty(0);
  EXPECT_EQ(codeOf([&] { empty.checkIndex(1); }), -20001);
}

TEST(ColumnAttr, NamesAreKeptToThreeHundredBytes) {
  vudo::vztColAttr table(2);
  std::string short299(299, 'a');
  std::string long301(301, 'b');
  table.setName(1, short299.c_str());
  table.setName(2, long301.c_str());
  EXPECT_EQ(std::string(table.record(1).name), short299);
  // The name field holds 300 bytes, so the 301-byte name keeps its first 300. It is read with the
  // field's full size because all 300 bytes are name.
  EXPECT_EQ(std::string(table.record(2).name, sizeof table.record(2).name), std::string(300, 'b'));
  // A second release in a row must not throw.
  table.release();
  table.release();
}

}  // namespace
