/*
 * Keeps a private heap copy of a byte array, its length and the environment pointer it was made
 * with; every constructor and assignment copies through copyOf, so no two objects share a buffer.
 * A null value is a null buffer with length zero, produced by the environment-only constructor, by
 * copying a zero-length value, and by setNull. getBytes clips its count to the bytes left after
 * srcBegin, and byteAt throws on an index past the end.
 */
#include <cstring>
#include <new>

#include "occivzt/Bytes.h"
#include "vztOCIError.h"
#include "vztTrace.h"

namespace vudo {

namespace {

// A new array holding a copy of count bytes, or "not enough memory".
unsigned char* copyOf(const unsigned char* from, unsigned int count) {
  // The nothrow form of new makes an allocation failure show up as a null pointer, which is turned
  // into a SQL exception with the library's own error code instead of std::bad_alloc.
  auto* buff = new (std::nothrow) unsigned char[count];
  if (buff == nullptr) {
    TRACE_LOG(VZT_TRACE, "not enough memory\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "not enough memory");
  }
  std::memcpy(buff, from, count);
  return buff;
}

}  // namespace

Bytes::Bytes(const Environment* env) : env(env), buff(nullptr), len(0) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "env:%p\n", static_cast<const void*>(env));
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Bytes::Bytes(unsigned char* value, unsigned int count, unsigned int offset, const Environment* env)
    : env(env), buff(nullptr), len(0) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "value:%p count:%u offset:%u env:%p\n", static_cast<void*>(value), count, offset,
            static_cast<const void*>(env));
  // A null source or a zero count is refused, so a Bytes built from data is never null. Copying
  // starts at value + offset: with count 4 and offset 2, bytes 2 through 5 of value are taken.
  if (value == nullptr || count == 0) {
    TRACE_LOG(VZT_TRACE, "invalid parameter\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "invalid parameter");
  }
  buff = copyOf(value + offset, count);
  len = count;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Bytes::Bytes(const Bytes& src) : env(src.env), buff(nullptr), len(src.len) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // A zero-length source leaves buff null, so the copy is also null.
  if (len != 0) buff = copyOf(src.buff, len);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void Bytes::operator=(const Bytes& src) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (&src == this) {
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return;
  }
  // Resetting to the empty state before copying means buff never points at the freed array, even
  // if copyOf throws.
  delete[] buff;
  buff = nullptr;
  len = 0;
  env = src.env;
  if (src.len != 0) {
    buff = copyOf(src.buff, src.len);  // out of memory leaves this NULL
    len = src.len;
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Bytes::~Bytes() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  delete[] buff;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void Bytes::getBytes(unsigned char* dst, unsigned int count, unsigned int srcBegin, unsigned int dstBegin) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "dst:%p count:%u srcBegin:%u dstBegin:%u\n", static_cast<void*>(dst), count, srcBegin,
            dstBegin);
  if (dst == nullptr) {
    TRACE_LOG(VZT_TRACE, "dst is NULL\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "dst is NULL");
  }
  // A start at or past the end copies nothing and returns without an error.
  if (srcBegin >= len) {
    TRACE_LOG(VZT_TRACE, "srcBegin >= len\n");
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return;
  }
  // The count is clipped to what remains: with len 10, srcBegin 7 and count 5, n is 3. dstBegin is
  // added to dst unchecked, so the caller sizes dst.
  unsigned int n = count < len - srcBegin ? count : len - srcBegin;
  std::memcpy(dst + dstBegin, buff + srcBegin, n);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

unsigned int Bytes::length() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "len:%u\n", len);
  return len;
}

unsigned char Bytes::byteAt(unsigned int index) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "index:%u\n", index);
  if (index >= len) {
    TRACE_LOG(VZT_TRACE, "index is too big\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "index is too big");
  }
  TRACE_LOG(VZT_TRACE, "buff[%d]:%u\n", static_cast<int>(index), static_cast<unsigned>(buff[index]));
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return buff[index];
}

bool Bytes::isNull() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "NULL == buff:%d\n", buff == nullptr ? 1 : 0);
  return buff == nullptr;
}

void Bytes::setNull() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  delete[] buff;
  buff = nullptr;
  len = 0;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

}  // namespace vudo
