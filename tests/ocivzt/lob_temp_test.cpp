// Temporary LOBs: fresh locators, offsets, copies, windows, large content,
// open state and character reads.
#include <functional>
#include <string>
#include <vector>

#include "lob_fixture.h"

namespace {

using TempLob = LobTest;

// A deterministic byte pattern of n bytes.
std::string pattern(std::size_t n, unsigned seed = 1) {
  std::string out(n, '\0');
  unsigned x = seed * 2654435761u + 1;
  for (char& c : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return out;
}

TEST_F(TempLob, FreshLocatorIsAnEmptyWritableLob) {
  OCILobLocator* loc = newLocator();
  boolean init = 0;
  ASSERT_EQ(OCILobLocatorIsInit(env, err, loc, &init), OCI_SUCCESS);
  EXPECT_TRUE(init);
  EXPECT_EQ(length(loc), 0u);
  EXPECT_EQ(get(loc, 1, 10), "");
  EXPECT_EQ(zqInnerGetStreamStatus(loc), 1);
}

TEST_F(TempLob, WritesAndReadsAtOneBasedByteOffsets) {
  OCILobLocator* loc = newLocator();
  put(loc, 1, "hello");
  put(loc, 4, "XY");
  EXPECT_EQ(get(loc, 1, 100), "helXY");
  put(loc, 8, "Z");  // past the end: the gap is zero-filled
  EXPECT_EQ(get(loc, 1, 100), std::string("helXY\0\0Z", 8));
  EXPECT_EQ(get(loc, 2, 3), "elX");
  EXPECT_EQ(get(loc, 9, 10), "");  // past the end: nothing, and no error
  ASSERT_EQ(OCILobTrim(svc, err, loc, 3), OCI_SUCCESS);
  EXPECT_EQ(get(loc, 1, 100), "hel");

  // The amount read is the smaller of amount and buffer.
  char buffer[8] = {};
  ub4 amount = 2;
  ASSERT_EQ(OCILobRead(svc, err, loc, &amount, 1, buffer, sizeof buffer, nullptr, nullptr, 0, 1), OCI_SUCCESS);
  EXPECT_EQ(amount, 2u);

  struct Refused {
    const char* what;
    std::function<sword()> call;
  } refused[] = {
      {"read at offset 0", [&] { return OCILobRead(svc, err, loc, &amount, 0, buffer, 8, nullptr, nullptr, 0, 1); }},
      {"write at offset 0", [&] { return write(svc, loc, 0, "x"); }},
      {"trim to longer", [&] { return OCILobTrim(svc, err, loc, 4); }},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(r.call(), OCI_ERROR) << r.what;
    EXPECT_EQ(lastErrorCode(), kLobOffsetOutOfRange) << r.what;
  }
  EXPECT_EQ(get(loc, 1, 100), "hel");
  EXPECT_EQ(OCILobRead(svc, err, nullptr, &amount, 1, buffer, 8, nullptr, nullptr, 0, 1), OCI_INVALID_HANDLE);
}

TEST_F(TempLob, CopiesAreIndependentAndStreamLocatorsShareTheLob) {
  OCILobLocator* original = newLocator();
  put(original, 1, "abcdef");
  OCILobLocator* copy = adopt(zqInnerCopyLobLocator(original));
  OCILobLocator* window = adopt(zqInnerCopyLobLocatorForStream(original, 3, 2));

  put(copy, 1, "X");
  EXPECT_EQ(get(original, 1, 10), "abcdef");
  EXPECT_EQ(get(copy, 1, 10), "Xbcdef");

  // The window starts at offset 3 and reads 2 bytes; writes reach the LOB.
  EXPECT_EQ(length(window), 2u);
  EXPECT_EQ(get(window, 1, 10), "cd");
  put(window, 2, "__");
  EXPECT_EQ(get(original, 1, 10), "abc__f");
  EXPECT_EQ(get(copy, 1, 10), "Xbcdef");

  boolean equal = 0;
  ASSERT_EQ(OCILobIsEqual(env, original, window, &equal), OCI_SUCCESS);
  EXPECT_TRUE(equal);
  ASSERT_EQ(OCILobIsEqual(env, original, copy, &equal), OCI_SUCCESS);
  EXPECT_FALSE(equal);
}

TEST_F(TempLob, CopyAndAppendMoveBytesBetweenLobs) {
  OCILobLocator* a = newLocator();
  OCILobLocator* b = newLocator();
  put(a, 1, "0123456789");
  put(b, 1, "abc");
  ASSERT_EQ(OCILobCopy(svc, err, b, a, 4, 2, 3), OCI_SUCCESS) << lastError();
  EXPECT_EQ(get(b, 1, 20), "a2345");
  ASSERT_EQ(OCILobAppend(svc, err, b, a), OCI_SUCCESS);
  EXPECT_EQ(get(b, 1, 20), "a23450123456789");
  // Within one LOB, overlapping ranges copy as if taken aside first.
  ASSERT_EQ(OCILobCopy(svc, err, a, a, 5, 3, 1), OCI_SUCCESS);
  EXPECT_EQ(get(a, 1, 20), "0101234789");
  // An amount beyond the source copies what there is.
  ASSERT_EQ(OCILobCopy(svc, err, b, a, 100, 1, 9), OCI_SUCCESS);
  EXPECT_EQ(get(b, 1, 3), "893");
}

TEST_F(TempLob, LargeContentMovesToAFileAndStaysExact) {
  const std::string data = pattern(9 << 20);  // past the spill size
  OCILobLocator* loc = newLocator();
  for (std::size_t at = 0; at < data.size(); at += 65536) put(loc, static_cast<ub4>(at + 1), data.substr(at, 65536));
  ASSERT_EQ(length(loc), data.size());
  EXPECT_TRUE(getAll(loc, 1000003) == data);

  OCILobLocator* copy = adopt(zqInnerCopyLobLocator(loc));
  put(copy, 5 << 20, "changed");
  EXPECT_EQ(get(loc, 5 << 20, 7), data.substr((5 << 20) - 1, 7));
  ASSERT_EQ(OCILobTrim(svc, err, copy, 100), OCI_SUCCESS);
  EXPECT_EQ(length(copy), 100u);
  EXPECT_EQ(length(loc), data.size());

  // Bound into a statement, the whole content reaches the row.
  run("CREATE TABLE big (b BLOB)");
  ASSERT_EQ(prepare(main, "INSERT INTO big VALUES (:1)"), OCI_SUCCESS);
  OCIBind* bind = nullptr;
  ASSERT_EQ(OCIBindByPos(main.stmt, &bind, err, 1, &loc, sizeof loc, SQLT_BLOB, nullptr, nullptr, nullptr, 0,
                         nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIStmtExecute(svc, main.stmt, err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS) << lastError();
  OCILobLocator* stored = selectLob(main, "SELECT b FROM big");
  EXPECT_TRUE(getAll(stored, 1 << 20) == data);
}

TEST_F(TempLob, OpenStateIsKeptAndReadOnlyOpenRefusesWrites) {
  OCILobLocator* loc = newLocator();
  boolean open = 1;
  ASSERT_EQ(OCILobIsOpen(svc, err, loc, &open), OCI_SUCCESS);
  EXPECT_FALSE(open);
  ASSERT_EQ(OCILobOpen(svc, err, loc, OCI_LOB_READONLY), OCI_SUCCESS);
  ASSERT_EQ(OCILobIsOpen(svc, err, loc, &open), OCI_SUCCESS);
  EXPECT_TRUE(open);
  EXPECT_EQ(zqInnerGetStreamStatus(loc), 0);
  EXPECT_EQ(write(svc, loc, 1, "x"), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), kLobReadOnly);
  EXPECT_EQ(OCILobOpen(svc, err, loc, OCI_LOB_READWRITE), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), kLobAlreadyOpen);
  ASSERT_EQ(OCILobClose(svc, err, loc), OCI_SUCCESS);
  EXPECT_EQ(OCILobClose(svc, err, loc), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), kLobNotOpen);
  EXPECT_EQ(write(svc, loc, 1, "x"), OCI_SUCCESS);
}

// Text of one-, two-, three- and four-byte UTF-8 characters.
const std::string kText = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "z\xC3\xA9\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF0\x9F\x98\x80" "b";

bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

TEST_F(TempLob, ClobReadsEndAfterTheLastWholeCharacter) {
  OCILobLocator* clob = newClob();
  put(clob, 1, kText);
  for (ub4 piece = 4; piece <= 9; ++piece) {
    std::vector<std::string> pieces;
    EXPECT_EQ(getAll(clob, piece, &pieces), kText) << "pieces of " << piece;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
      std::size_t end = 0;
      for (std::size_t k = 0; k <= i; ++k) end += pieces[k].size();
      EXPECT_TRUE(startsCharacter(kText[end])) << "piece " << i << " of " << piece << " ends inside a character";
    }
  }
  // Through a stream's window, too.
  OCILobLocator* window = adopt(zqInnerCopyLobLocatorForStream(clob, 2, 0));
  EXPECT_EQ(getAll(window, 5), kText.substr(1));

  // A buffer smaller than the character at the offset is refused, not answered with nothing.
  ub4 amount = 2;
  char buffer[2];
  EXPECT_EQ(OCILobRead(svc, err, clob, &amount, 4, buffer, 2, nullptr, nullptr, 0, 1), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), kValueTooLarge);

  // A BLOB of the same bytes reads byte for byte.
  OCILobLocator* blob = newLocator();
  put(blob, 1, kText);
  EXPECT_EQ(get(blob, 1, 3), kText.substr(0, 3));
}

}  // namespace
