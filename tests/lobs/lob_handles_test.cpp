// Blob and Clob objects and their streams: null and empty objects, copies,
// one stream per object, and the stream's positions.
#include <string>
#include <type_traits>

#include "lob_fixture.h"
#include "vztStream.h"

namespace {

using vzt_test::expectSqlException;

// Maps each LOB class to the message its operations raise when the object has no locator.
template <class L>
struct Kind;
template <>
struct Kind<vudo::Blob> {
  static constexpr const char* kIsNull = "BLOB is NULL!";
};
template <>
struct Kind<vudo::Clob> {
  static constexpr const char* kIsNull = "CLOB is NULL!";
};

template <class L>
class LobHandles : public vzt_test::LobDatabaseTest {
 protected:
  // Reads the whole content from offset 1 and shrinks the string to the count read returns; an
  // empty LOB skips the call to read.
  static std::string text(const L& lob) {
    unsigned int n = lob.length();
    std::string out(n, '\0');
    if (n > 0) out.resize(lob.read(n, reinterpret_cast<unsigned char*>(out.data()), n, 1));
    return out;
  }
};

using Kinds = ::testing::Types<vudo::Blob, vudo::Clob>;
TYPED_TEST_SUITE(LobHandles, Kinds);

// Opening, closing and trimming a locator-less object do not throw, and the chunk size is still
// reported; only read and write raise -120 with the class's message.
TYPED_TEST(LobHandles, ADefaultObjectHasNoLocatorAndRefusesOnlyDataTransfer) {
  TypeParam lob;
  unsigned char buffer[4] = {};
  EXPECT_TRUE(lob.isNull());
  EXPECT_EQ(lob.length(), 0u);
  EXPECT_FALSE(lob.isOpen());
  EXPECT_FALSE(lob.isInitialized());
  lob.open(vudo::VZT_LOB_READWRITE);
  lob.close();
  lob.trim(0);
  EXPECT_EQ(lob.getChunkSize(), 10485760u);
  // The unary + turns each captureless lambda into a plain function pointer, so both lambdas share
  // one type and fit in a single initializer list.
  for (auto call : {+[](TypeParam& l, unsigned char* b) { l.read(4, b, 4, 1); },
                    +[](TypeParam& l, unsigned char* b) { l.write(4, b, 4, 1); }}) {
    auto e = expectSqlException([&] { call(lob, buffer); });
    EXPECT_EQ(e.getMessage(), Kind<TypeParam>::kIsNull);
    EXPECT_EQ(e.getErrorCode(), -120);
  }
  TypeParam fresh(this->conn);
  EXPECT_FALSE(lob == fresh);
  EXPECT_TRUE(lob != fresh);
  TypeParam other;
  fresh.copy(other, 4, 1, 1);  // a source without a locator: nothing to do
}

TYPED_TEST(LobHandles, AnObjectForAConnectionIsAnEmptyWritableLob) {
  TypeParam lob(this->conn);
  EXPECT_FALSE(lob.isNull());
  EXPECT_TRUE(lob.isInitialized());
  EXPECT_EQ(lob.length(), 0u);
  this->writeAll(lob, "abcdef");
  // setNull marks the object as null but keeps the locator, so the length below still sees the six
  // bytes.
  lob.setNull();
  EXPECT_TRUE(lob.isNull());
  EXPECT_EQ(lob.length(), 6u);  // the locator stays
  // Traced: "abcdef" trimmed to 4 gives "abcd"; appending "XY" gives "abcdXY"; the copy then takes
  // 1 character from offset 2 of tail ("Y") and puts it at offset 2, giving "aYcdXY".
  lob.trim(4);
  TypeParam tail(this->conn);
  this->writeAll(tail, "XY");
  lob.append(tail);
  lob.copy(tail, 1, 2, 2);
  EXPECT_EQ(this->text(lob), "aYcdXY");
  lob.setEmpty();
  EXPECT_EQ(lob.length(), 0u);
  EXPECT_FALSE(lob.isNull());
  // Building an object from a null connection throws immediately.
  EXPECT_EQ(expectSqlException([] { TypeParam none(nullptr); }).getMessage(), "connectionp is NULL");
}

TYPED_TEST(LobHandles, CopiesOwnTheirLocators) {
  // The source lives on the heap so it can be deleted while the copy is still in use, which shows
  // the copy does not depend on it.
  auto* source = new TypeParam(this->conn);
  this->writeAll(*source, "abc");
  TypeParam copy(*source);
  EXPECT_TRUE(*source == *source);
  EXPECT_FALSE(*source == copy);  // a copy of a temporary LOB is a LOB of its own
  this->writeAll(*source, "xyz");
  delete source;
  EXPECT_EQ(this->text(copy), "abc");
  // Self-assignment through a reference must leave the content intact.
  TypeParam& self = copy;
  copy = self;
  EXPECT_EQ(this->text(copy), "abc");
  TypeParam assigned;
  assigned = copy;
  EXPECT_EQ(this->text(assigned), "abc");
}

TYPED_TEST(LobHandles, AnObjectHasOneStreamAtATimeAndItsEndReleasesIt) {
  TypeParam lob(this->conn);
  vudo::Stream* first = lob.getStream();
  // A second getStream before the first stream is closed is refused.
  EXPECT_EQ(expectSqlException([&] { lob.getStream(); }).getMessage(), "stream is not close");
  lob.closeStream(first);
  vudo::Stream* second = lob.getStream();
  EXPECT_NE(second, nullptr);
  {
    // Destroyed with its stream open, and with a stream closed through
    // another object: both end cleanly, without a stream left behind.
    TypeParam other(this->conn);
    vudo::Stream* theirs = other.getStream();
    // A stream is closed through an object that did not open it; other can still obtain a new
    // stream afterwards.
    lob.closeStream(theirs);
    EXPECT_NE(other.getStream(), nullptr);
  }
}

// The first write through a fresh stream cuts the LOB down to what has been written: 100 'x'
// followed by a write of 10 leaves length 10, and the last buffer of 3 then brings it to 13.
TYPED_TEST(LobHandles, AStreamKeepsItsPositionAndItsFirstWriteTrims) {
  TypeParam lob(this->conn);
  this->writeAll(lob, std::string(100, 'x'));
  vudo::Stream* stream = lob.getStream();
  EXPECT_EQ(stream->status(), vudo::Stream::READY_FOR_WRITE);
  char ten[] = "0123456789";
  stream->writeBuffer(ten, 10);  // a first write of 10 into 100 leaves 10
  EXPECT_EQ(lob.length(), 10u);
  stream->writeLastBuffer(ten, 3);
  EXPECT_EQ(this->text(lob), "0123456789012");
  lob.closeStream(stream);

  TypeParam shorter(this->conn);
  this->writeAll(shorter, "abcde");
  stream = shorter.getStream();
  stream->writeBuffer(ten, 10);  // into 5: nothing to trim
  shorter.closeStream(stream);
  EXPECT_EQ(this->text(shorter), "0123456789");

  // The stream starts at offset 4 (counted from 1), so the first 4 bytes read are "3456" and the
  // last read returns the remaining 3 bytes, "789".
  stream = shorter.getStream(4, 0);
  char buffer[8];
  EXPECT_EQ(stream->readBuffer(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "3456");
  EXPECT_EQ(stream->readLastBuffer(buffer, 8), 3);
  EXPECT_EQ(stream->readBuffer(buffer, 8), -1);  // past the end, and the position stays
  EXPECT_EQ(stream->readBuffer(buffer, 8), -1);
  // Writing at the end position appends, so the 10-character text gains a '0'.
  stream->writeBuffer(ten, 1);
  EXPECT_EQ(this->text(shorter), "01234567890");
  shorter.closeStream(stream);

  // A default-constructed stream belongs to no object and refuses both reading and writing.
  vudo::vztStream inactive;
  EXPECT_EQ(inactive.status(), vudo::Stream::INACTIVE);
  EXPECT_EQ(expectSqlException([&] { inactive.readBuffer(buffer, 8); }).getMessage(), "Stream is INACTIVE!");
  EXPECT_EQ(expectSqlException([&] { inactive.writeBuffer(buffer, 8); }).getMessage(), "Stream is INACTIVE!");
}

TYPED_TEST(LobHandles, AValueThatCannotBeWrittenBackStreamsForReadingOnly) {
  this->run("UPDATE docs SET b = x'616263', c = 'abc' WHERE id = 1");
  // The LOBs come from a SELECT DISTINCT result, so the stream opens in read state; closing it
  // lets a second stream read "abc" back in 2-byte pieces.
  this->withRow(this->conn, "SELECT DISTINCT b, c FROM docs", [&](vudo::ResultSet* rs) {
    TypeParam lob;
    if constexpr (std::is_same_v<TypeParam, vudo::Blob>) {
      lob = rs->getBlob(1);
    } else {
      lob = rs->getClob(2);
    }
    vudo::Stream* stream = lob.getStream();
    EXPECT_EQ(stream->status(), vudo::Stream::READY_FOR_READ);
    lob.closeStream(stream);
    EXPECT_EQ(this->streamAll(lob, 2), "abc");
  });
}

}  // namespace
