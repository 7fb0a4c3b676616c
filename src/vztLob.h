// What Blob and Clob share: both are one locator and the connection it is
// reached through, with the same operations; they differ only in their texts
// and in a few trace lines. Each public operation of the two classes records
// its trace site and calls the one implementation here.
#pragma once

#include <ocivzt.h>

#include "occivzt/Connection.h"
#include "vztConnection.h"
#include "vztEnvironment.h"
#include "vztOCIError.h"
#include "vztStream.h"
#include "vztTrace.h"

namespace vudo::lob {

using trace::Site;

// The fields of a Blob or Clob, borrowed by the shared operations.
struct Fields {
  // The object's own locator, held by reference so that every operation here writes straight back
  // into the Blob or Clob; nullptr means the object has no LOB, which most operations treat as a
  // silent no-op or a zero result.
  OCILobLocator*& lobp;
  // The one stream open on this object, if any; getStream refuses a second one while this is set,
  // and destroy deletes it.
  Stream*& pStream;
  // May be nullptr; every operation that reaches OCI through it calls needConnection first, or
  // checks it itself.
  vztConnection*& connection;
  // setEmpty clears this, since the object then holds a LOB, empty or none, rather than SQL NULL.
  bool& nullflag;
};

// The fields of an object, from inside a member function of its class (also a
// const one: the operations that only read leave them as they are).
#define VZT_LOB_FIELDS(object)                                                                          \
  ::vudo::lob::Fields {                                                                                 \
    const_cast<OCILobLocator*&>((object).lobp), const_cast<::vudo::Stream*&>((object).pStream),         \
        const_cast<::vudo::vztConnection*&>((object).connection), const_cast<bool&>((object).nullflag) \
  }

// Traces the message and throws it under kOwnErrorCode; being noreturn, a caller can use it as a
// one-line guard with nothing after it.
[[noreturn]] inline void ownError(const Site& site, const char* message) {
  TRACE_AT(site, VZT_TRACE, "%s\n", message);
  vztOCIError::throwSQLException(kOwnErrorCode, message);
}

// A nullptr trace skips the trace line, for the cases where one of the two classes traces nothing.
// The exception is built from the connection's OCI error handle, so the connection must be
// non-null.
[[noreturn]] inline void callError(const Site& site, const char* trace, vztConnection* connection) {
  if (trace != nullptr) TRACE_AT(site, VZT_TRACE, "%s", trace);
  vztOCIError::throwSQLException(connection->getOCIError());
}

inline OCIEnv* environmentOf(vztConnection* connection) {
  return connection->getvztEnvironment()->getOCIEnvironment();
}

// static_cast does no run-time check: the Connection handed in must really be a vztConnection.
inline vztConnection* implementationOf(const Connection* connectionp) {
  return static_cast<vztConnection*>(const_cast<Connection*>(connectionp));
}

// A locator without a connection has no handles to be reached through.
template <class T>
void needConnection(const Site& site, const Fields& f) {
  if (f.connection == nullptr) ownError(site, T::kNoConnection);
}

// A fresh, empty temporary LOB of the object's kind for `connection`.
template <class T>
void allocateLocator(const Site& site, const Fields& f) {
  // Nothing is allocated yet if this fails, so the throw leaks nothing and f.lobp keeps its value.
  void* descriptor = nullptr;
  if (OCIDescriptorAlloc(environmentOf(f.connection), &descriptor, OCI_DTYPE_LOB, 0, nullptr) != OCI_SUCCESS) {
    ownError(site, "Failed to allocated OCILobLocator,not enough memory");
  }
  auto* locator = static_cast<OCILobLocator*>(descriptor);
  // The locator learns its kind: a CLOB's reads end on whole characters.
  if (OCILobCreateTemporary(f.connection->getOCISvcCtx(), f.connection->getOCIError(), locator, 0, 1, T::kTempType,
                            0, OCI_DURATION_SESSION) != OCI_SUCCESS) {
    // The descriptor is freed before the throw so a failed create leaks nothing; f.lobp is left as
    // it was.
    OCIDescriptorFree(locator, OCI_DTYPE_LOB);
    callError(site, "OCILobCreateTemporary() error\n", f.connection);
  }
  // Assigned only after both calls succeed, so the object never holds a half-made locator.
  f.lobp = locator;
}

// Safe to call twice: the field is nulled, so a second call frees nothing.
inline void freeLocator(const Fields& f) {
  if (f.lobp != nullptr) OCIDescriptorFree(f.lobp, OCI_DTYPE_LOB);
  f.lobp = nullptr;
}

// allocateLocator works through f.connection, not connectionp, so the caller must already have
// stored the connection in that field; connectionp is only checked for null here.
template <class T>
void constructFor(const Site& site, const Fields& f, const Connection* connectionp) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  TRACE_AT(site, VZT_TRACE, "connectionp:%p\n", static_cast<const void*>(connectionp));
  if (connectionp == nullptr) ownError(site, "connectionp is NULL");
  allocateLocator<T>(site, f);
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
}

template <class T>
void copyFrom(const Site& site, const Fields& f, OCILobLocator* source, const char* memoryMessage) {
  // Cleared first, so a null source leaves the object without a locator, and so does a failed copy
  // before it throws.
  f.lobp = nullptr;
  if (source != nullptr) {
    // A nullptr result is the only failure looked at, and it is reported as the caller's
    // out-of-memory text.
    f.lobp = zqInnerCopyLobLocator(source);
    if (f.lobp == nullptr) ownError(site, memoryMessage);
  }
}

inline void destroy(const Fields& f) {
  freeLocator(f);
  // A stream still open goes with its object.
  delete f.pStream;
  f.pStream = nullptr;
}

// Two objects compare unequal whenever either one lacks a connection, without asking OCI;
// otherwise the locators are compared through this object's environment.
template <class T>
bool isEqual(const Site& site, const Fields& f, const Fields& other) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  if (f.connection == nullptr || other.connection == nullptr) {
    TRACE_AT(site, VZT_TRACE, "leaving...\n");
    return false;
  }
  // OCI reports through its own boolean type; any non-zero value reads as true.
  boolean flag = 0;
  if (OCILobIsEqual(environmentOf(f.connection), f.lobp, other.lobp, &flag) != OCI_SUCCESS) {
    callError(site, "OCILobIsEqual() error\n", f.connection);
  }
  TRACE_AT(site, VZT_TRACE, "isEqual:%d\n", flag);
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
  return flag != 0;
}

template <class T>
void setEmpty(const Site& site, const Fields& f, const Connection* connectionp, bool useOwn) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  if (!useOwn) {
    // Checked before anything is freed, so a null connectionp throws with the object unchanged.
    if (connectionp == nullptr) ownError(site, "connectionp is NULL");
    freeLocator(f);
    f.connection = implementationOf(connectionp);
  } else {
    freeLocator(f);
  }
  // With useOwn and no connection the old locator is freed and none replaces it, yet nullflag is
  // still cleared: the object ends with no locator and is not NULL.
  if (f.connection != nullptr) allocateLocator<T>(site, f);
  f.nullflag = false;
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
}

template <class T>
bool isInitialized(const Site& site, const Fields& f) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  // A missing locator answers false at once; only a present one needs a connection, and throws
  // without it.
  if (f.lobp == nullptr) {
    TRACE_AT(site, VZT_TRACE, "lobp is NULL\n");
    return false;
  }
  needConnection<T>(site, f);
  boolean flag = 0;
  if (OCILobLocatorIsInit(environmentOf(f.connection), f.connection->getOCIError(), f.lobp, &flag) != OCI_SUCCESS) {
    callError(site, "OCILobLocatorIsInit() error\n", f.connection);
  }
  TRACE_AT(site, VZT_TRACE, "isInitialized:%d\n", flag);
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
  return flag != 0;
}

template <class T>
void open(const Site& site, const Fields& f, LobOpenMode mode) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  // Only the Blob traces its mode; the mode value goes to OCI narrowed to ub1.
  if (!T::kIsClob) TRACE_AT(site, VZT_TRACE, "mode: %d\n", static_cast<int>(mode));
  if (f.lobp == nullptr) {
    TRACE_AT(site, VZT_TRACE, "lobp is NULL\n");
    return;
  }
  needConnection<T>(site, f);
  if (OCILobOpen(f.connection->getOCISvcCtx(), f.connection->getOCIError(), f.lobp, static_cast<ub1>(mode)) !=
      OCI_SUCCESS) {
    // Only the Clob traces a failed open; the Blob throws straight away.
    callError(site, T::kIsClob ? "OCILobOpen() error\n" : nullptr, f.connection);
  }
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
}

template <class T>
void close(const Site& site, const Fields& f) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  if (f.lobp == nullptr) {
    TRACE_AT(site, VZT_TRACE, "lobp is NULL\n");
    return;
  }
  needConnection<T>(site, f);
  if (OCILobClose(f.connection->getOCISvcCtx(), f.connection->getOCIError(), f.lobp) != OCI_SUCCESS) {
    callError(site, "OCILobClose() error\n", f.connection);
  }
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
}

template <class T>
bool isOpen(const Site& site, const Fields& f) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  if (f.lobp == nullptr) {
    TRACE_AT(site, VZT_TRACE, "lobp is NULL\n");
    return false;
  }
  needConnection<T>(site, f);
  boolean flag = 0;
  if (OCILobIsOpen(f.connection->getOCISvcCtx(), f.connection->getOCIError(), f.lobp, &flag) != OCI_SUCCESS) {
    callError(site, "OCILobIsOpen() error\n", f.connection);
  }
  TRACE_AT(site, VZT_TRACE, "flag:%d\n", flag);
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
  return flag != 0;
}

template <class T>
unsigned int length(const Site& site, const Fields& f) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  // A missing locator reads as length 0, traced only by the Clob.
  if (f.lobp == nullptr) {
    if (T::kIsClob) TRACE_AT(site, VZT_TRACE, "lobp is NULL\n");
    return 0;
  }
  needConnection<T>(site, f);
  ub4 len = 0;
  if (OCILobGetLength(f.connection->getOCISvcCtx(), f.connection->getOCIError(), f.lobp, &len) != OCI_SUCCESS) {
    callError(site, T::kIsClob ? "OCILobGetLength() error\n" : "OCILobGetLength() error...\n", f.connection);
  }
  TRACE_AT(site, VZT_TRACE, "len:%u\n", len);
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
  return len;
}

template <class T>
unsigned int read(const Site& site, const Fields& f, unsigned int amt, unsigned char* buffer, unsigned int bufsize,
                  unsigned int offset) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  TRACE_AT(site, VZT_TRACE, "amt:%u buffer:%p bufsize:%u offset:%u\n", amt, static_cast<void*>(buffer), bufsize,
           offset);
  // Unlike open or length, reading or writing with no locator is an error, not a no-op.
  if (f.lobp == nullptr) ownError(site, T::kIsNull);
  needConnection<T>(site, f);
  // In and out: the amount asked for goes in, the amount actually read comes back. The trailing 0
  // and 1 ask for the environment's character set and the implicit form; OCI counts offsets from
  // 1.
  ub4 n = amt;
  sword status = OCILobRead(f.connection->getOCISvcCtx(), f.connection->getOCIError(), f.lobp, &n, offset, buffer,
                            bufsize, nullptr, nullptr, 0, 1);
  // OCI_NEED_DATA is accepted like success, so a read that stops short of the amount returns the
  // count done so far instead of throwing.
  if (status != OCI_SUCCESS && status != OCI_NEED_DATA) callError(site, "OCILobRead() error\n", f.connection);
  TRACE_AT(site, VZT_TRACE, "read count:%u\n", n);
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
  return n;
}

template <class T>
unsigned int write(const Site& site, const Fields& f, unsigned int amt, unsigned char* buffer, unsigned int bufsize,
                   unsigned int offset) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  TRACE_AT(site, VZT_TRACE, "amt:%u buffer:%p bufsize:%u offset:%u\n", amt, static_cast<void*>(buffer), bufsize,
           offset);
  if (f.lobp == nullptr) ownError(site, T::kIsNull);
  needConnection<T>(site, f);
  ub4 n = amt;
  // Written in one piece with no callback: only OCI_SUCCESS counts, and n comes back as the amount
  // written.
  if (OCILobWrite(f.connection->getOCISvcCtx(), f.connection->getOCIError(), f.lobp, &n, offset, buffer, bufsize,
                  OCI_ONE_PIECE, nullptr, nullptr, 0, 1) != OCI_SUCCESS) {
    callError(site, "OCILobWrite() error\n", f.connection);
  }
  TRACE_AT(site, VZT_TRACE, "write count:%u\n", n);
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
  return n;
}

template <class T>
void copy(const Site& site, const Fields& f, const Fields& src, unsigned int numBytes, unsigned int dstOffset,
          unsigned int srcOffset) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  TRACE_AT(site, VZT_TRACE, "numBytes:%u dstOffset:%u srcOffset:%u\n", numBytes, dstOffset, srcOffset);
  // If either side has no locator, nothing is copied and nothing is thrown; only the trace line
  // marks it.
  if (f.lobp == nullptr || src.lobp == nullptr) {
    TRACE_AT(site, VZT_TRACE, "%s", T::kPairIsNull);
    return;
  }
  // Only this object's connection is checked; the copy runs through it for both locators.
  needConnection<T>(site, f);
  if (OCILobCopy(f.connection->getOCISvcCtx(), f.connection->getOCIError(), f.lobp, src.lobp, numBytes, dstOffset,
                 srcOffset) != OCI_SUCCESS) {
    // Here it is the Clob that throws without a trace line.
    callError(site, T::kIsClob ? nullptr : "OCILobCopy() error\n", f.connection);
  }
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
}

template <class T>
void append(const Site& site, const Fields& f, const Fields& src) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  // Same silent skip as copy when either locator is missing.
  if (f.lobp == nullptr || src.lobp == nullptr) {
    TRACE_AT(site, VZT_TRACE, "%s", T::kPairIsNull);
    return;
  }
  needConnection<T>(site, f);
  if (OCILobAppend(f.connection->getOCISvcCtx(), f.connection->getOCIError(), f.lobp, src.lobp) != OCI_SUCCESS) {
    callError(site, "OCILobAppend() error\n", f.connection);
  }
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
}

template <class T>
void trim(const Site& site, const Fields& f, unsigned int newlen) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  TRACE_AT(site, VZT_TRACE, "newlen:%u\n", newlen);
  // A missing locator makes trim a traced no-op.
  if (f.lobp == nullptr) {
    TRACE_AT(site, VZT_TRACE, "lobp is NULL\n");
    return;
  }
  needConnection<T>(site, f);
  if (OCILobTrim(f.connection->getOCISvcCtx(), f.connection->getOCIError(), f.lobp, newlen) != OCI_SUCCESS) {
    callError(site, "OCILobTrim() error\n", f.connection);
  }
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
}

template <class T, class L>
Stream* getStream(const Site& site, const Fields& f, L* object, unsigned int offset, unsigned int amount) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  // One stream per object at a time. This throw goes through no ownError call, so only the line
  // above is traced, not the message.
  if (f.pStream != nullptr) {
    TRACE_AT(site, VZT_TRACE, "pStream is not NULL\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "stream is not close");
  }
  // A stream is still made when there is no locator; only an object with a locator must have a
  // connection.
  if (f.lobp != nullptr) needConnection<T>(site, f);
  // The stream keeps the object and the window of offset and amount; the object owns it through
  // pStream until closeStream or destroy.
  f.pStream = new vztStream(object, offset, amount);
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
  return f.pStream;
}

inline void closeStream(const Site& site, const Fields& f, Stream* stream) {
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  if (stream != nullptr) {
    // Cleared before the delete, so destroy will not delete this stream a second time.
    if (stream == f.pStream) f.pStream = nullptr;
    delete stream;  // a stream of another object also leaves that object
  }
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
}

}  // namespace vudo::lob
