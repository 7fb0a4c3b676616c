/*
 * Streams read and write a Blob's or Clob's LOB piece by piece through a private copy of the
 * object's locator, keeping a 1-based offset that each call advances by the count the call library
 * reports. The two object constructors copy the locator for the caller's offset and amount, choose
 * the read or write state from the original locator, and take the object's connection, whose
 * service context and error handle every later call uses. A read returns the count read, or -1
 * once nothing is left. The first write trims the LOB to that write's size. The destructor frees
 * the copy and clears the creating object's stream pointer when it still names this stream.
 */
#include "vztStream.h"

#include "occivzt/Blob.h"
#include "occivzt/Clob.h"
#include "vztConnection.h"
#include "vztOCIError.h"
#include "vztTrace.h"

namespace vudo {

Stream::~Stream() = default;

namespace {

// This throws with the library's own error code. Because it is marked noreturn, callers can use it
// without a return path after the check.
[[noreturn]] void ownError(const char* message) { vztOCIError::throwSQLException(kOwnErrorCode, message); }

}  // namespace

vztStream::vztStream()
    : streamStatus(INACTIVE), blob(nullptr), clob(nullptr), lobp(nullptr), offset(1), connection(nullptr) {}

vztStream::vztStream(Blob* blobp, unsigned int offsetArg, unsigned int amount)
    : streamStatus(INACTIVE), blob(blobp), clob(nullptr), lobp(nullptr), offset(1), connection(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "blob:%p offset:%u amount:%u\n", static_cast<void*>(blobp), offsetArg, amount);
  // The locator is copied before the connection is taken. If the copy throws, construction fails
  // and the destructor never runs, so blob->pStream is left alone.
  vztStreamInit(blobp->getLocator(), offsetArg, amount);
  connection = blobp->connection;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

vztStream::vztStream(Clob* clobp, unsigned int offsetArg, unsigned int amount)
    : streamStatus(INACTIVE), blob(nullptr), clob(clobp), lobp(nullptr), offset(1), connection(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "clob:%p offset:%u amount:%u\n", static_cast<void*>(clobp), offsetArg, amount);
  vztStreamInit(clobp->getLocator(), offsetArg, amount);
  connection = clobp->connection;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztStream::vztStreamInit(OCILobLocator* locator, unsigned int offsetArg, unsigned int amount) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // offsetArg and amount are used only to shape the copied locator. A null result means no locator
  // exists to free, so the throw leaves nothing behind.
  lobp = zqInnerCopyLobLocatorForStream(locator, offsetArg, amount);
  if (lobp == nullptr) {
    TRACE_LOG(VZT_TRACE, "zqInnerCopyLobLocatorForStream() error\n");
    ownError("zqInnerCopyLobLocatorForStream() error\n");
  }
  // Positions restart at 1 relative to the copied locator, not at offsetArg.
  offset = 1;
  // The original locator's status picks the direction: nonzero means write, zero means read. Both
  // states pass checkActive.
  streamStatus = zqInnerGetStreamStatus(locator) != 0 ? READY_FOR_WRITE : READY_FOR_READ;
  TRACE_LOG(VZT_TRACE, "status:%d\n", static_cast<int>(streamStatus));
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

vztStream::~vztStream() {
  // The copy is freed first, and only when it exists. A default-constructed stream has no copy,
  // and no blob or clob to notify.
  if (lobp != nullptr) OCIDescriptorFree(lobp, OCI_DTYPE_LOB);
  // Closed through another object, or by the object's own end: the object
  // that made the stream must not keep a pointer to it.
  if (blob != nullptr && blob->pStream == this) blob->pStream = nullptr;
  if (clob != nullptr && clob->pStream == this) clob->pStream = nullptr;
}

Stream::Status vztStream::status() const { return streamStatus; }

// Every read and write calls this first. A default-constructed stream is INACTIVE and has no
// locator, so each of its calls throws.
void vztStream::checkActive() const {
  if (streamStatus == INACTIVE) {
    TRACE_LOG(VZT_TRACE, "Stream is INACTIVE!\n");
    ownError("Stream is INACTIVE!");
  }
  if (lobp == nullptr) {
    TRACE_LOG(VZT_TRACE, "lobp is NULL!\n");
    ownError("lobp is NULL!");
  }
}

int vztStream::readBuffer(char* buffer, unsigned int size) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "buffer:%p size:%u\n", static_cast<void*>(buffer), size);
  checkActive();
  // amount goes in as the requested count and comes back as the count read. The trailing 0 and 1
  // pass a character set ID of 0 and the implicit character form.
  ub4 amount = size;
  sword status = OCILobRead(connection->getOCISvcCtx(), connection->getOCIError(), lobp, &amount, offset, buffer,
                            size, nullptr, nullptr, 0, 1);
  // OCI_NEED_DATA is accepted as a successful partial read. Every other non-success status throws
  // with the connection's error handle.
  if (status != OCI_SUCCESS && status != OCI_NEED_DATA) {
    TRACE_LOG(VZT_TRACE, "OCILobRead() error\n");
    vztOCIError::throwSQLException(connection->getOCIError());
  }
  TRACE_LOG(VZT_TRACE, "read count:%u\n", amount);
  // Zero bytes means the end, and the offset is left unchanged. For example, a 10-byte LOB read 4
  // at a time returns 4, 4, 2 and then -1, while the offset goes 1, 5, 9, 11.
  if (amount == 0) {
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return -1;
  }
  offset += amount;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return static_cast<int>(amount);
}

// This behaves exactly like readBuffer, with no special handling for a last piece.
int vztStream::readLastBuffer(char* buffer, unsigned int size) { return readBuffer(buffer, size); }

void vztStream::writeBuffer(char* buffer, unsigned int size) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "buffer:%p size:%u\n", static_cast<void*>(buffer), size);
  checkActive();
  OCISvcCtx* svchp = connection->getOCISvcCtx();
  OCIError* errhp = connection->getOCIError();
  // Trimming happens only while the offset is still 1. For example, a 100-byte LOB whose first
  // write is 40 bytes is trimmed to 40 and then overwritten. A LOB shorter than the first write is
  // not trimmed, because the write extends it.
  if (offset == 1) {
    // The first write makes the object hold exactly what the stream writes.
    ub4 length = 0;
    if (OCILobGetLength(svchp, errhp, lobp, &length) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCILobGetLength() error...\n");
      vztOCIError::throwSQLException(errhp);
    }
    if (length > size && OCILobTrim(svchp, errhp, lobp, size) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCILobTrim() error\n");
      vztOCIError::throwSQLException(errhp);
    }
  }
  ub4 amount = size;
  // Each call is a complete one-piece write at the current offset. The offset then moves by the
  // count the library reports, not by size.
  if (OCILobWrite(svchp, errhp, lobp, &amount, offset, buffer, size, OCI_ONE_PIECE, nullptr, nullptr, 0, 1) !=
      OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCILobWrite() error\n");
    vztOCIError::throwSQLException(errhp);
  }
  TRACE_LOG(VZT_TRACE, "write count:%u\n", amount);
  offset += amount;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// This behaves exactly like writeBuffer, so the last piece is written the same way as any other.
void vztStream::writeLastBuffer(char* buffer, unsigned int size) { writeBuffer(buffer, size); }

}  // namespace vudo
