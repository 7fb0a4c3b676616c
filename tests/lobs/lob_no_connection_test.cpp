// An object that has a locator but no connection (only the library's own
// classes can make one) refuses, with an error of its own, every operation
// that would need the connection's handles.
#include <gtest/gtest.h>
#include <ocivzt.h>

#include <functional>
#include <string>

// The constructor from a connection and a locator is private to the library.
#define private public
#include "occivzt/Blob.h"
#include "occivzt/Clob.h"
#undef private

#include "vudo_fixture.h"

namespace {

using vzt_test::expectSqlException;

template <class L>
void refusesWithoutConnection(OCIEnv* env, const char* message) {
  void* locator = nullptr;
  ASSERT_EQ(OCIDescriptorAlloc(env, &locator, OCI_DTYPE_LOB, 0, nullptr), OCI_SUCCESS);
  L lob(nullptr, static_cast<OCILobLocator*>(locator));
  L other(nullptr, zqInnerCopyLobLocator(static_cast<OCILobLocator*>(locator)));
  unsigned char buffer[4] = {};
  const std::function<void()> calls[] = {
      [&] { lob.length(); },       [&] { lob.open(vudo::VZT_LOB_READONLY); },
      [&] { lob.close(); },        [&] { lob.isOpen(); },
      [&] { lob.isInitialized(); },  [&] { lob.read(4, buffer, 4, 1); },
      [&] { lob.write(4, buffer, 4, 1); }, [&] { lob.writeChunk(4, buffer, 4, 1); },
      [&] { lob.copy(other, 1, 1, 1); },   [&] { lob.append(other); },
      [&] { lob.trim(0); },        [&] { lob.getStream(); },
  };
  for (const auto& call : calls) {
    auto e = expectSqlException(call);
    EXPECT_EQ(e.getMessage(), message);
    EXPECT_EQ(e.getErrorCode(), -120);
  }
  EXPECT_FALSE(lob == other);
}

TEST(LobWithoutConnection, RefusesEveryOperationThatNeedsTheConnection) {
  OCIEnv* env = nullptr;
  ASSERT_EQ(OCIEnvCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr), OCI_SUCCESS);
  refusesWithoutConnection<vudo::Blob>(env, "BLOB has no connection");
  refusesWithoutConnection<vudo::Clob>(env, "CLOB has no connection");
  OCIHandleFree(env, OCI_HTYPE_ENV);
}

}  // namespace
