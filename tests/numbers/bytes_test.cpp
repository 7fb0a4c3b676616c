// vudo::Bytes: a private copy of a byte array.
#include <gtest/gtest.h>

#include <cstring>

#include "failure.h"
#include "occivzt.h"

namespace {

using vudo::Bytes;

using vzt_test::failure;

TEST(Bytes, NullValues) {
  Bytes a;
  Bytes b(nullptr);
  EXPECT_TRUE(a.isNull());
  EXPECT_EQ(a.length(), 0u);
  EXPECT_TRUE(b.isNull());
  EXPECT_TRUE(Bytes(a).isNull());
  // A null value holds no bytes, so even index 0 is out of range.
  EXPECT_EQ(failure([&] { (void)a.byteAt(0); }), "-120 index is too big");
  unsigned char data[] = {1, 2, 3};
  // A length of 0 with data is refused, and so is a null pointer with a nonzero length.
  EXPECT_EQ(failure([&] { Bytes z(data, 0, 0); }), "-120 invalid parameter");
  EXPECT_EQ(failure([] { Bytes z(nullptr, 5, 0); }), "-120 invalid parameter");
}

TEST(Bytes, HoldsAPrivateCopyFromTheOffset) {
  unsigned char data[] = {10, 11, 12, 13, 14, 15, 16};
  Bytes b(data, 5, 2);  // data[2] .. data[6]
  data[3] = 99;         // the application's array changes; the value does not
  EXPECT_EQ(b.length(), 5u);
  EXPECT_EQ(b.byteAt(0), 12);
  EXPECT_EQ(b.byteAt(1), 13);
  EXPECT_EQ(b.byteAt(4), 16);
  EXPECT_EQ(failure([&] { (void)b.byteAt(5); }), "-120 index is too big");

  Bytes copy(b);
  Bytes assigned;
  assigned = b;
  b.setNull();
  EXPECT_TRUE(b.isNull());
  EXPECT_EQ(copy.byteAt(4), 16);
  EXPECT_EQ(assigned.byteAt(1), 13);
  // Self-assignment must keep the value and its length.
  assigned = assigned;
  EXPECT_EQ(assigned.length(), 5u);
  assigned = Bytes();
  EXPECT_TRUE(assigned.isNull());
}

TEST(Bytes, GetBytesCopiesWhatIsThere) {
  unsigned char data[] = {1, 2, 3, 4, 5};
  Bytes b(data, 5);
  struct Case {
    unsigned count, srcBegin, dstBegin;
    std::vector<unsigned char> expected;  // dst afterwards, 8 bytes, 0 where untouched
  };
  // Copying stops at the end of the value without raising an error: count 10 from srcBegin 2
  // copies only the 3 bytes there, and srcBegin 5, equal to the length, copies nothing.
  const Case cases[] = {
      {10, 2, 0, {3, 4, 5, 0, 0, 0, 0, 0}},
      {2, 1, 4, {0, 0, 0, 0, 2, 3, 0, 0}},
      {1, 5, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> dst(8, 0);
    b.getBytes(dst.data(), c.count, c.srcBegin, c.dstBegin);
    EXPECT_EQ(dst, c.expected) << c.count << " " << c.srcBegin << " " << c.dstBegin;
  }
  // A null destination is refused with its own message.
  EXPECT_EQ(failure([&] { b.getBytes(nullptr, 1); }), "-120 dst is NULL");
}

}  // namespace
