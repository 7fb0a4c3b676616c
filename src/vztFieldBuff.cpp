/*
 * Keeps the storage that the call library binds parameters to and defines result columns into: one
 * FieldData per position, each holding rowcount elements of offset bytes plus one indicator short
 * per row. A buffer is built from a result set or a bind buffer, and reaches the statement,
 * connection and environment through whichever of the two it was built from. Positions get storage
 * through setOffset, setDataBuffer, allocateDataForIteration or useApplicationStorage, are
 * attached with defineData or bindData, are filled by the iteration setters and are read at row 0
 * by the getters. Elements of LOB and date-time types hold a descriptor pointer that this buffer
 * allocates and frees; application storage is never freed here.
 */
#include "vztFieldBuff.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "occivzt/Blob.h"
#include "occivzt/Bytes.h"
#include "occivzt/Clob.h"
#include "occivzt/Date.h"
#include "occivzt/Number.h"
#include "occivzt/Timestamp.h"
#include "vztBindBuff.h"
#include "vztConnection.h"
#include "vztEnvironment.h"
#include "vztOCIError.h"
#include "vztResultSet.h"
#include "vztStatement.h"
#include "vztTrace.h"

namespace vudo {
namespace {

// Throws with the library's own error code; being noreturn lets getters such as getDate end on it
// without a return.
[[noreturn]] void ownError(const char* message) {
  TRACE_LOG(VZT_TRACE, "%s\n", message);
  vztOCIError::throwSQLException(kOwnErrorCode, message);
}

bool isLobType(unsigned short type) { return type == SQLT_CLOB || type == SQLT_BLOB; }
// SQLT_DAT and SQLT_ODT fall outside this range, which is why callers test them separately.
bool isDateTimeType(unsigned short type) { return type >= SQLT_DATE && type <= SQLT_TIMESTAMP_TZ; }
bool isTextType(unsigned short type) {
  return type == SQLT_CHR || type == SQLT_STR || type == SQLT_VCS || type == SQLT_AFC || type == SQLT_AVC;
}

}  // namespace

// ------------------------------------------------------------ construction

vztFieldBuff::vztFieldBuff(vztResultSet* rs)
    : pFieldData(nullptr), rowcount(1), fieldcount(0), vzt_rs(nullptr), vzt_bindbuff(nullptr) {
  // The counts come from the result set. A field count of zero or less throws before the source
  // pointer is stored.
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "vzt_rs:%p\n", static_cast<void*>(rs));
  allocatePositions(rs->getFieldCount(), rs->getRowCount(), "resultset fieldbuff wrong field count");
  vzt_rs = rs;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

vztFieldBuff::vztFieldBuff(vztBindBuff* bindbuff)
    : pFieldData(nullptr), rowcount(1), fieldcount(0), vzt_rs(nullptr), vzt_bindbuff(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "vzt_bindbuff:%p\n", static_cast<void*>(bindbuff));
  allocatePositions(bindbuff->getFieldCount(), bindbuff->getRowCount(), "bindbuff wrong field count");
  vzt_bindbuff = bindbuff;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// calloc zero-fills each FieldData, so every position starts with null buff and indp, offset and
// definetype zero and userBuffer false.
void vztFieldBuff::allocatePositions(int fields, int rows, const char* wrongCount) {
  fieldcount = fields;
  rowcount = rows;
  if (fieldcount <= 0) ownError(wrongCount);
  pFieldData = static_cast<FieldData*>(std::calloc(static_cast<std::size_t>(fieldcount), sizeof(FieldData)));
  if (pFieldData == nullptr) ownError("Failed to malloc FieldData");
}

vztFieldBuff::~vztFieldBuff() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  release();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// Descriptors live inside the elements, so they are freed before the block that holds them.
void vztFieldBuff::freePosition(FieldData& data) {
  if (data.userBuffer) return;  // the application's storage stays the application's
  if (data.buff != nullptr) {
    freeDescriptors(data);
    std::free(data.buff);
    data.buff = nullptr;
  }
  std::free(data.indp);
  data.indp = nullptr;
}

void vztFieldBuff::freeDescriptors(FieldData& data) {
  if (data.buff == nullptr) return;
  // dealtype 1 frees each element's descriptor by storagetype, the type the elements were filled
  // for, which may differ from a definetype changed since.
  for (int r = 0; r < rowcount; ++r) dealPointerBuff(element(data, r), data.offset, data.storagetype, 1);
}

void vztFieldBuff::makeDescriptors(FieldData& data) {
  // dealtype 0 puts a fresh descriptor in each element of a LOB or date-time type and leaves other
  // types alone; storagetype then records what the elements hold.
  for (int r = 0; r < rowcount; ++r) dealPointerBuff(element(data, r), data.offset, data.definetype, 0);
  data.storagetype = data.definetype;
}

void vztFieldBuff::release() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (pFieldData != nullptr) {
    for (int i = 0; i < fieldcount; ++i) freePosition(pFieldData[i]);
    std::free(pFieldData);
  }
  // Resetting the pointer and counts makes a second release, such as the destructor's, do nothing.
  pFieldData = nullptr;
  vzt_rs = nullptr;
  vzt_bindbuff = nullptr;
  fieldcount = 0;
  rowcount = 1;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztFieldBuff::checkIndex(int index) const {
  // Indexes are 1-based: with 3 fields, 1 to 3 are valid, and 0 and 4 throw.
  if (index < 1 || index > fieldcount) ownError("wrong param index");
}

FieldData& vztFieldBuff::field(int index) {
  checkIndex(index);
  return pFieldData[index - 1];
}

const FieldData& vztFieldBuff::field(int index) const {
  checkIndex(index);
  return pFieldData[index - 1];
}

char* vztFieldBuff::element(const FieldData& data, int row) const {
  // Row r starts r*offset bytes in: with offset 8, row 2 begins at byte 16. The size_t arithmetic
  // keeps large products from overflowing int.
  return static_cast<char*>(data.buff) + static_cast<std::size_t>(row) * static_cast<std::size_t>(data.offset);
}

vztStatement* vztFieldBuff::statement() const {
  // A bind buffer takes precedence over a result set; with neither set the result is null, and
  // callers that dereference it need one.
  if (vzt_bindbuff != nullptr) return vzt_bindbuff->getvztStatement();
  if (vzt_rs != nullptr) return vzt_rs->getStatement();
  return nullptr;
}

vztConnection* vztFieldBuff::connection() const {
  vztStatement* s = statement();
  return s != nullptr ? s->getConnection() : nullptr;
}

Environment* vztFieldBuff::getEnvironment() const {
  vztConnection* c = connection();
  return c != nullptr ? c->getvztEnvironment() : nullptr;
}

OCIEnv* vztFieldBuff::ociEnvironment() const {
  Environment* env = getEnvironment();
  return env != nullptr ? env->getOCIEnvironment() : nullptr;
}

// ------------------------------------------------------- per-position setup

void vztFieldBuff::setDefinetype(int index, unsigned short definetype) { field(index).definetype = definetype; }

void vztFieldBuff::setPointerBuff(int index, bool isPointerBuff) { field(index).isPointerBuff = isPointerBuff; }

void vztFieldBuff::setOffset(int index, int offset) {
  FieldData& data = field(index);
  // The define type must come first because it decides whether descriptors go into the elements.
  if (data.definetype == 0) ownError("data type must be set before set data buff");
  if (data.userBuffer) {
    // The position leaves the application's storage for storage of its own.
    data.buff = nullptr;
    data.indp = nullptr;
    data.userBuffer = false;
  }
  // The same shape means owned storage of the same element width with its indicators present.
  if (data.buff != nullptr && data.offset == offset && data.indp != nullptr) {
    // Storage of the same shape is cleared in place: fresh, zero-filled
    // elements with fresh descriptors, at the address already bound.
    freeDescriptors(data);
    // Zeroing after freeDescriptors wipes the stale descriptor pointers before makeDescriptors
    // writes new ones.
    std::memset(data.buff, 0, static_cast<std::size_t>(rowcount) * static_cast<std::size_t>(offset > 0 ? offset : 0));
    makeDescriptors(data);
    std::memset(data.indp, 0, static_cast<std::size_t>(rowcount) * sizeof(short));
    return;
  }
  if (data.buff != nullptr) {
    freeDescriptors(data);
    std::free(data.buff);
    data.buff = nullptr;
  }
  data.offset = offset;
  // A negative offset counts as zero, and a zero-byte request still gets one byte so that buff
  // stays non-null. For example 10 rows of 22 bytes take 220 bytes.
  std::size_t bytes = static_cast<std::size_t>(rowcount) * static_cast<std::size_t>(offset > 0 ? offset : 0);
  data.buff = std::calloc(bytes > 0 ? bytes : 1, 1);
  if (data.buff == nullptr) ownError("Failed to malloc fieldata.buff");
  makeDescriptors(data);
  std::free(data.indp);
  // Zeroed indicators mark every row as not NULL.
  data.indp = static_cast<short*>(std::calloc(static_cast<std::size_t>(rowcount > 0 ? rowcount : 1), sizeof(short)));
  if (data.indp == nullptr) ownError("Failed to malloc fieldata.indp");
}

// dealtype 0 allocates a descriptor into the slot, 1 frees the one there, 2 or more frees and then
// allocates, and a negative value does nothing after the checks. Types that hold no descriptor
// return at once.
void vztFieldBuff::dealPointerBuff(void* slot, int offset, unsigned short definetype, int dealtype) {
  TRACE_LOG(VZT_TRACE, "buff:%p offset:%d definetype:%d dealtype:%d\n", slot, offset, definetype, dealtype);
  if (slot == nullptr) return;
  ub4 descriptorType;
  if (isLobType(definetype)) {
    descriptorType = OCI_DTYPE_LOB;
  } else if (isDateTimeType(definetype)) {
    descriptorType = OCI_DTYPE_TIMESTAMP;
  } else {
    return;
  }
  // An element narrower than a pointer (the one-byte element of a NULL
  // parameter) holds no descriptor.
  if (offset < static_cast<int>(sizeof(void*))) return;
  // The environment is checked before dealtype, so even a negative dealtype throws when no
  // environment can be reached.
  OCIEnv* envhp = ociEnvironment();
  if (envhp == nullptr) ownError("can not get OCIEnv");
  if (dealtype < 0) return;
  if (dealtype >= 1) {
    void* descriptor = nullptr;
    // memcpy reads the pointer because an element at r*offset need not be aligned for a pointer.
    std::memcpy(&descriptor, slot, sizeof descriptor);
    if (descriptor != nullptr) {
      if (OCIDescriptorFree(descriptor, descriptorType) != OCI_SUCCESS) {
        ownError(descriptorType == OCI_DTYPE_LOB ? "Failed to OCIDescriptorFree OCILobLocator"
                                                 : "Failed to OCIDescriptorFree OCIDateTime");
      }
      // The slot is nulled after the free, so a later free finds null and skips it.
      descriptor = nullptr;
      std::memcpy(slot, &descriptor, sizeof descriptor);
    }
    if (dealtype == 1) return;
  }
  void* descriptor = nullptr;
  if (OCIDescriptorAlloc(envhp, &descriptor, descriptorType, 0, nullptr) != OCI_SUCCESS) {
    ownError(descriptorType == OCI_DTYPE_LOB ? "Failed to allocated OCILobLocator,not enough memory"
                                             : "Failed to allocated OCIDateTime,not enough memory");
  }
  std::memcpy(slot, &descriptor, sizeof descriptor);
}

// Points the position at the array the result set registered for it. This needs a buffer built
// from a result set; with no array registered the position is left unchanged.
void vztFieldBuff::setDataBuffer(int index, int offset) {
  checkIndex(index);
  const ArryData& registered = vzt_rs->arrayData(index);
  TRACE_LOG(VZT_TRACE,
            "this->vzt_rs->pArryData[index-1].type:%d this->vzt_rs->pArryData[index-1].size:%u offset:%d\n",
            registered.type, registered.size, offset);
  if (registered.Arraybuff == nullptr) {
    TRACE_LOG(VZT_TRACE, "this->vzt_rs->pArryData[index-1].Arraybuff is NULL\n");
    return;
  }
  unsigned short definetype = 0;
  bool pointers = false;
  int defaultSize = 0;
  // Each registered type code picks a define type, whether the elements hold pointers, and a
  // default element size; any code not listed throws.
  switch (registered.type) {
    case 1: case 5: case 96: definetype = SQLT_STR; defaultSize = -1; break;
    case 3: definetype = SQLT_INT; defaultSize = 4; break;
    case 4: definetype = SQLT_FLT; defaultSize = 4; break;
    case 6: definetype = SQLT_VNU; defaultSize = 22; break;
    case 12: definetype = SQLT_DAT; defaultSize = 8; break;
    case 22: case 32769: definetype = SQLT_FLT; defaultSize = 8; break;
    case 112: definetype = SQLT_CLOB; pointers = true; defaultSize = 8; break;
    case 113: definetype = SQLT_BLOB; pointers = true; defaultSize = 8; break;
    case 156: definetype = SQLT_ODT; defaultSize = 8; break;
    case 184: case 185: case 186: case 187: case 188:
      definetype = static_cast<unsigned short>(registered.type);
      pointers = true;
      defaultSize = 8;
      break;
    default: ownError("data type not support");
  }
  unsigned int size = registered.size;
  // A zero size takes the default, so a registered code 3 with size 0 gets 4-byte elements; the
  // string codes have no default and throw.
  if (size == 0) {
    if (defaultSize < 0) ownError("vztFieldBuff::setDataBuffer must set size for string");
    size = static_cast<unsigned int>(defaultSize);
  }
  FieldData& data = pFieldData[index - 1];
  data.definetype = definetype;
  data.isPointerBuff = pointers;
  data.buff = registered.Arraybuff;
  data.indp = registered.Arrayindp;
  data.offset = static_cast<int>(size);
  data.maxSize = size;
  // Marked as the application's storage, so release, setOffset and freePosition never free it.
  data.userBuffer = true;
  data.storagetype = definetype;
}

void vztFieldBuff::allocateDataForIteration(int index, unsigned short definetype, int offset, int iterations) {
  TRACE_LOG(VZT_TRACE, "index:%d definetype:%u offset:%d iterations:%d\n", index, definetype, offset, iterations);
  checkIndex(index);
  std::vector<int> resized;
  // Every owned position must keep rowcount elements, so a changed count resizes all of them. The
  // position being set up and application storage are skipped.
  if (iterations != rowcount) {
    // Every position's arrays have `rowcount` elements: positions allocated
    // for another count are brought to the new one, keeping their values.
    for (int i = 0; i < fieldcount; ++i) {
      FieldData& other = pFieldData[i];
      if (i == index - 1 || other.userBuffer || other.buff == nullptr) continue;
      std::size_t width = static_cast<std::size_t>(other.offset);
      // The extra byte keeps the request above zero when iterations is 0.
      void* buff = std::calloc(static_cast<std::size_t>(iterations) * width + 1, 1);
      short* indp = static_cast<short*>(std::calloc(static_cast<std::size_t>(iterations), sizeof(short)));
      if (buff == nullptr || indp == nullptr) {
        std::free(buff);
        std::free(indp);
        ownError(buff == nullptr ? "Failed to malloc fieldata.buff" : "Failed to malloc fieldata.indp");
      }
      int keep = std::min(rowcount, iterations);
      std::memcpy(buff, other.buff, static_cast<std::size_t>(keep) * width);
      // Growing from 2 rows to 5 keeps rows 0 and 1 with their indicators, while rows 2 to 4 are
      // zeroed and marked NULL with -1. Without old indicators every row becomes NULL.
      for (int r = 0; r < iterations; ++r) indp[r] = r < keep && other.indp != nullptr ? other.indp[r] : -1;
      // When shrinking, the descriptors of the dropped rows are freed; the kept rows' descriptor
      // pointers moved over with their bytes.
      for (int r = keep; r < rowcount; ++r) dealPointerBuff(element(other, r), other.offset, other.storagetype, 1);
      std::free(other.buff);
      std::free(other.indp);
      other.buff = buff;
      other.indp = indp;
      resized.push_back(i + 1);
    }
  }
  FieldData& data = pFieldData[index - 1];
  // Application storage is only forgotten; owned storage loses its descriptors before the free
  // below.
  if (data.userBuffer) {
    data.buff = nullptr;
    data.indp = nullptr;
    data.userBuffer = false;
  } else if (data.buff != nullptr) {
    freeDescriptors(data);
  }
  // rowcount changes only after the other positions match the new count.
  rowcount = iterations;
  data.definetype = definetype;
  data.storagetype = definetype;  // the iteration setters make each element's descriptor
  std::free(data.buff);
  data.offset = offset;
  data.buff = std::calloc(static_cast<std::size_t>(rowcount) * static_cast<std::size_t>(offset) + 1, 1);
  if (data.buff == nullptr) ownError("Failed to malloc fieldata.buff");
  std::free(data.indp);
  data.indp = static_cast<short*>(std::malloc(static_cast<std::size_t>(rowcount > 0 ? rowcount : 1) * sizeof(short)));
  if (data.indp == nullptr) ownError("Failed to malloc fieldata.indp");
  // Every row starts NULL until an iteration setter writes it and sets its indicator to 0.
  for (int r = 0; r < rowcount; ++r) data.indp[r] = -1;
  // Positions whose arrays moved are bound again to their new storage.
  for (int other : resized) bindData(other);
}

void vztFieldBuff::useApplicationStorage(int index, unsigned short definetype, int offset, void* buffer, short* ind) {
  FieldData& data = field(index);
  // Only owned storage is freed. The application's buffer and indicators are used as they are,
  // with no descriptors made in them.
  if (!data.userBuffer && data.buff != nullptr) {
    freeDescriptors(data);
    std::free(data.buff);
    std::free(data.indp);
  }
  data.definetype = definetype;
  data.isPointerBuff = false;
  data.offset = offset;
  data.buff = buffer;
  data.indp = ind;
  data.userBuffer = true;
  data.storagetype = definetype;
}

void vztFieldBuff::setMaxParamSize(unsigned int colIndex, unsigned int maxSize) {
  TRACE_LOG(VZT_TRACE, "colIndex:%u maxSize:%u\n", colIndex, maxSize);
  // Zero is refused; the size is only stored here.
  if (maxSize == 0) ownError("vztFieldBuff::setMaxParamSize() must be >0");
  field(static_cast<int>(colIndex)).maxSize = maxSize;
}

void vztFieldBuff::defineData(int index) {
  TRACE_LOG(VZT_TRACE, "index:%d\n", index);
  FieldData& data = field(index);
  vztStatement* stmt = statement();
  OCIDefine* define = nullptr;
  // Defines the column into the position's storage with the indicators; no length or return-code
  // arrays are passed.
  if (OCIDefineByPos(stmt->getOCIStmt(), &define, stmt->getOCIError(), static_cast<ub4>(index), data.buff,
                     data.offset, data.definetype, data.indp, nullptr, nullptr, OCI_DEFAULT) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIDefineByPos() error\n");
    vztOCIError::throwSQLException(stmt->getOCIError());
  }
  // The skips of offset bytes per value and sizeof(short) per indicator make each fetched row land
  // in the next element.
  if (OCIDefineArrayOfStruct(define, stmt->getOCIError(), static_cast<ub4>(data.offset), sizeof(short), 0, 0) !=
      OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIDefineArrayOfStruct() error\n");
    vztOCIError::throwSQLException(stmt->getOCIError());
  }
}

void vztFieldBuff::bindData(int index) {
  FieldData& data = field(index);
  vztStatement* stmt = statement();
  OCIBind* bind = nullptr;
  sword status = OCIBindByPos(stmt->getOCIStmt(), &bind, stmt->getOCIError(), static_cast<ub4>(index), data.buff,
                              data.offset, data.definetype, data.indp, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
  // Unlike the define, the bind also accepts success with information.
  if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO) {
    TRACE_LOG(VZT_TRACE, "OCIBindByPos() error\n");
    vztOCIError::throwSQLException(stmt->getOCIError());
  }
  status = OCIBindArrayOfStruct(bind, stmt->getOCIError(), static_cast<ub4>(data.offset), sizeof(short), 0, 0);
  if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO) {
    TRACE_LOG(VZT_TRACE, "OCIBindArrayOfStruct() error\n");
    vztOCIError::throwSQLException(stmt->getOCIError());
  }
}

// Pointer positions get their descriptors replaced (dealtype 2) rather than zeroed, so they hold
// valid descriptors for the next use; other elements are zeroed, and every indicator is set to 0.
void vztFieldBuff::resetBuffIndp() {
  for (int i = 0; i < fieldcount; ++i) {
    FieldData& data = pFieldData[i];
    if (data.buff != nullptr) {
      if (data.isPointerBuff) {
        for (int r = 0; r < rowcount; ++r) dealPointerBuff(element(data, r), data.offset, data.storagetype, 2);
      } else {
        std::memset(data.buff, 0, static_cast<std::size_t>(rowcount) * static_cast<std::size_t>(data.offset));
      }
    }
    if (data.indp != nullptr) std::memset(data.indp, 0, static_cast<std::size_t>(rowcount) * sizeof(short));
  }
}

// ------------------------------------------------------------ element access

void* vztFieldBuff::getBuff(int index) const { return field(index).buff; }

void vztFieldBuff::setBuff(int index, const void* value) {
  FieldData& data = field(index);
  if (value == nullptr) return;
  // Writes row 0 only. A text value stops at offset-1 bytes so the last byte stays a terminator:
  // with offset 10, "abcdefghijkl" keeps "abcdefghi".
  std::memset(data.buff, 0, static_cast<std::size_t>(data.offset));
  if (data.definetype == SQLT_STR) {
    std::size_t n = strnlen(static_cast<const char*>(value), static_cast<std::size_t>(data.offset));
    if (n > static_cast<std::size_t>(data.offset) - 1) n = static_cast<std::size_t>(data.offset) - 1;
    std::memcpy(data.buff, value, n);
  } else {
    std::memcpy(data.buff, value, static_cast<std::size_t>(data.offset));
  }
}

// Sets row 0's indicator only.
void vztFieldBuff::setIndp(int index, const short* ind) { field(index).indp[0] = *ind; }

void vztFieldBuff::setBuffForIteration(unsigned int index, unsigned int iteration, const char* value) {
  TRACE_LOG(VZT_TRACE, "index:%u iterationCount:%u buff:%p\n", index, iteration, static_cast<const void*>(value));
  FieldData& data = field(static_cast<int>(index));
  if (value != nullptr) {
    // n counts the terminator. With offset 6, "abc" copies four bytes including its NUL, while
    // "abcdefgh" is cut to five bytes and the memset supplies the terminator.
    std::size_t n = std::strlen(value) + 1;
    if (n >= static_cast<std::size_t>(data.offset)) n = static_cast<std::size_t>(data.offset) - 1;
    char* out = element(data, static_cast<int>(iteration));
    std::memset(out, 0, static_cast<std::size_t>(data.offset));
    std::memcpy(out, value, n);
  }
  data.indp[iteration] = 0;
}

template <class Convert>
void vztFieldBuff::convertForIteration(unsigned int index, unsigned int iteration, Convert convert) {
  // The conversion writes straight into the element; a failure throws with the statement's
  // message, and only success marks the row not NULL.
  FieldData& data = field(static_cast<int>(index));
  vztStatement* stmt = statement();
  if (convert(stmt->getOCIError(), reinterpret_cast<OCINumber*>(element(data, static_cast<int>(iteration)))) !=
      OCI_SUCCESS) {
    vztOCIError::throwSQLException(stmt->getOCIError());
  }
  data.indp[iteration] = 0;
}

void vztFieldBuff::setIntForIteration(unsigned int index, unsigned int iteration, int value) {
  convertForIteration(index, iteration, [value](OCIError* err, OCINumber* out) {
    return OCINumberFromInt(err, &value, sizeof value, OCI_NUMBER_SIGNED, out);
  });
}

void vztFieldBuff::setUIntForIteration(unsigned int index, unsigned int iteration, unsigned int value) {
  convertForIteration(index, iteration, [value](OCIError* err, OCINumber* out) {
    return OCINumberFromInt(err, &value, sizeof value, OCI_NUMBER_UNSIGNED, out);
  });
}

void vztFieldBuff::setFloatForIteration(unsigned int index, unsigned int iteration, float value) {
  convertForIteration(index, iteration, [value](OCIError* err, OCINumber* out) {
    return OCINumberFromReal(err, &value, sizeof value, out);
  });
}

void vztFieldBuff::setDoubleForIteration(unsigned int index, unsigned int iteration, double value) {
  convertForIteration(index, iteration, [value](OCIError* err, OCINumber* out) {
    return OCINumberFromReal(err, &value, sizeof value, out);
  });
}

void vztFieldBuff::setNumberForIteration(unsigned int index, unsigned int iteration, const OCINumber* value) {
  FieldData& data = field(static_cast<int>(index));
  vztStatement* stmt = statement();
  // A failed assign throws the library's own code rather than the statement's message.
  if (OCINumberAssign(stmt->getOCIError(), value,
                      reinterpret_cast<OCINumber*>(element(data, static_cast<int>(iteration)))) != OCI_SUCCESS) {
    ownError("Failed to call OCINumberAssign");
  }
  data.indp[iteration] = 0;
}

void vztFieldBuff::setDateForIteration(unsigned int index, unsigned int iteration, sb2 year, ub1 month, ub1 day,
                                       ub1 hour, ub1 minute, ub1 second) {
  // A date goes through the timestamp setter with a fraction of 0, so the element needs a
  // date-time descriptor.
  setTimestampForIteration(index, iteration, year, month, day, hour, minute, second, 0);
}

void vztFieldBuff::setTimestampForIteration(unsigned int index, unsigned int iteration, sb2 year, ub1 month,
                                            ub1 day, ub1 hour, ub1 minute, ub1 second, ub4 fs) {
  FieldData& data = field(static_cast<int>(index));
  char* slot = element(data, static_cast<int>(iteration));
  // A descriptor left in the element by an earlier execution is reused.
  OCIDateTime* descriptor = nullptr;
  std::memcpy(&descriptor, slot, sizeof descriptor);
  // A null element gets a descriptor from dealtype 0, chosen by definetype.
  if (descriptor == nullptr) {
    dealPointerBuff(slot, data.offset, data.definetype, 0);
    std::memcpy(&descriptor, slot, sizeof descriptor);
  }
  vztStatement* stmt = statement();
  // Passes no time-zone text, so the library's default applies.
  if (OCIDateTimeConstruct(ociEnvironment(), stmt->getOCIError(), descriptor, year, month, day, hour, minute, second,
                           fs, nullptr, 0) != OCI_SUCCESS) {
    vztOCIError::throwSQLException(stmt->getOCIError());
  }
  data.indp[iteration] = 0;
}

void vztFieldBuff::setPointerForIteration(unsigned int index, unsigned int iteration, void* pointer) {
  FieldData& data = field(static_cast<int>(index));
  char* slot = element(data, static_cast<int>(iteration));
  // A locator left in the element by an earlier execution is freed first.
  dealPointerBuff(slot, data.offset, data.definetype, 1);
  // The pointer is stored as it is; for LOB and date-time types it is later freed with the
  // element's other descriptors.
  std::memcpy(slot, &pointer, sizeof pointer);
  data.indp[iteration] = 0;
}

// ------------------------------------------------------------------ readers

bool vztFieldBuff::nullAt0(const FieldData& data) const { return data.indp != nullptr && data.indp[0] == -1; }

template <class T, class Convert>
T vztFieldBuff::readNumber(const FieldData& data, const char* wrongType, const char* failedCall, Convert convert) {
  // Only SQLT_VNU positions read as numbers; any other define type, SQLT_FLT included, throws.
  if (data.definetype != SQLT_VNU) ownError(wrongType);
  T value{};
  if (!nullAt0(data)) {  // a NULL number reads as 0
    vztStatement* stmt = statement();
    if (convert(stmt->getOCIError(), reinterpret_cast<const OCINumber*>(data.buff), &value) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "%s\n", failedCall);
      vztOCIError::throwSQLException(stmt->getOCIError());
    }
  }
  return value;
}

int vztFieldBuff::getInt(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  const FieldData& data = field(static_cast<int>(colIndex));
  TRACE_LOG(VZT_TRACE, "colIndex:%u define_type:%d\n", colIndex, data.definetype);
  int value = readNumber<int>(data, "not int data type", "OCINumberToInt() error",
                              [](OCIError* err, const OCINumber* n, int* out) {
                                return OCINumberToInt(err, n, sizeof *out, OCI_NUMBER_SIGNED, out);
                              });
  TRACE_LOG(VZT_TRACE, "value_int:%d\n", value);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return value;
}

unsigned int vztFieldBuff::getUInt(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  const FieldData& data = field(static_cast<int>(colIndex));
  TRACE_LOG(VZT_TRACE, "colIndex:%u define_type:%d\n", colIndex, data.definetype);
  unsigned int value = readNumber<unsigned int>(data, "not unsigned int data type", "OCINumberToInt() error",
                                                [](OCIError* err, const OCINumber* n, unsigned int* out) {
                                                  return OCINumberToInt(err, n, sizeof *out, OCI_NUMBER_UNSIGNED, out);
                                                });
  TRACE_LOG(VZT_TRACE, "value_uint:%u\n", value);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return value;
}

float vztFieldBuff::getFloat(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  const FieldData& data = field(static_cast<int>(colIndex));
  TRACE_LOG(VZT_TRACE, "colIndex:%u define_type:%d\n", colIndex, data.definetype);
  float value = readNumber<float>(data, "not float data type", "OCINumberToReal() error",
                                  [](OCIError* err, const OCINumber* n, float* out) {
                                    return OCINumberToReal(err, n, sizeof *out, out);
                                  });
  TRACE_LOG(VZT_TRACE, "value_float:%f\n", static_cast<double>(value));
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return value;
}

double vztFieldBuff::getDouble(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  const FieldData& data = field(static_cast<int>(colIndex));
  TRACE_LOG(VZT_TRACE, "colIndex:%u define_type:%d\n", colIndex, data.definetype);
  double value = readNumber<double>(data, "not double data type", "OCINumberToReal() error",
                                    [](OCIError* err, const OCINumber* n, double* out) {
                                      return OCINumberToReal(err, n, sizeof *out, out);
                                    });
  TRACE_LOG(VZT_TRACE, "value_double:%lf\n", value);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return value;
}

Number vztFieldBuff::getNumber(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  const FieldData& data = field(static_cast<int>(colIndex));
  TRACE_LOG(VZT_TRACE, "colIndex:%u define_type:%d\n", colIndex, data.definetype);
  // A NULL reads as a default Number, not as 0 like the scalar getters.
  if (data.definetype != SQLT_VNU) ownError("not number type");
  if (nullAt0(data)) {
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return Number();
  }
  OCINumber copy;
  // The Number gets a copy, so it does not depend on the buffer after the next fetch.
  std::memcpy(&copy, data.buff, sizeof copy);
  Number result(copy);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

std::string vztFieldBuff::numberText(const FieldData& data) {
  // size goes in as the buffer size and comes back as the text length; with no format the
  // library's default is used.
  OCIText text[OCI_NUMBER_SIZE * 4] = {};
  ub4 size = sizeof text;
  vztStatement* stmt = statement();
  if (OCINumberToText(stmt->getOCIError(), reinterpret_cast<const OCINumber*>(data.buff), nullptr, 0, nullptr, 0,
                      &size, text) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCINumberToText() error\n");
    vztOCIError::throwSQLException(stmt->getOCIError());
  }
  return std::string(reinterpret_cast<const char*>(text), size);
}

std::string vztFieldBuff::dateText(const FieldData& data) {
  vztStatement* stmt = statement();
  OCIText text[64] = {};
  ub4 size = sizeof text;
  if (data.definetype == SQLT_DAT || data.definetype == SQLT_ODT) {
    OCIDate date{};
    // Seven bytes are copied whatever the element width.
    std::memcpy(&date, data.buff, 7);
    if (zqInnerDateToText(stmt->getOCIError(), &date, &size, text) != OCI_SUCCESS) {
      vztOCIError::throwSQLException(stmt->getOCIError());
    }
    return std::string(reinterpret_cast<const char*>(text), size);
  }
  OCIDateTime* descriptor = nullptr;
  std::memcpy(&descriptor, data.buff, sizeof descriptor);
  ub1 hour = 0, minute = 0, second = 0;
  ub4 fraction = 0;
  if (OCIDateTimeGetTime(ociEnvironment(), stmt->getOCIError(), descriptor, &hour, &minute, &second, &fraction) !=
      OCI_SUCCESS) {
    vztOCIError::throwSQLException(stmt->getOCIError());
  }
  static const char kWhole[] = "YYYY-MM-DD HH24:MI:SS";
  static const char kWithFraction[] = "YYYY-MM-DD HH24:MI:SS.FF";
  // The fraction model is used only when there is a fraction, printed with precision 9.
  const char* model = fraction != 0 ? kWithFraction : kWhole;
  if (OCIDateTimeToText(ociEnvironment(), stmt->getOCIError(), descriptor, reinterpret_cast<const OCIText*>(model),
                        static_cast<ub1>(std::strlen(model)), 9, nullptr, 0, &size, text) != OCI_SUCCESS) {
    vztOCIError::throwSQLException(stmt->getOCIError());
  }
  std::string result(reinterpret_cast<const char*>(text), size);
  // Trimming only after a fraction keeps a whole time such as 12:30:50 intact, while
  // 12:30:45.500000000 becomes 12:30:45.5.
  if (fraction != 0) {
    while (!result.empty() && result.back() == '0') result.pop_back();  // the fraction's own digits only
  }
  return result;
}

std::string vztFieldBuff::getString(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  const FieldData& data = field(static_cast<int>(colIndex));
  TRACE_LOG(VZT_TRACE, "colIndex:%u type:%d\n", colIndex, data.definetype);
  std::string value;
  // The NULL check comes first, so no other branch reads a NULL element.
  if (nullAt0(data)) {
    // NULL reads as an empty text, whatever the type.
  } else if (isTextType(data.definetype) || data.definetype == SQLT_CHR) {
    value.assign(static_cast<const char*>(data.buff), strnlen(static_cast<const char*>(data.buff),
                                                              static_cast<std::size_t>(data.offset)));
  } else if (data.definetype == SQLT_VNU) {
    value = numberText(data);
  } else if (data.definetype == SQLT_DAT || data.definetype == SQLT_ODT || isDateTimeType(data.definetype)) {
    value = dateText(data);
  } else if (data.definetype == SQLT_INT) {
    long long n = 0;
    // The integer width follows the element width: 1, 2 and 4 bytes are sign-extended, and any
    // other width is read as 8 bytes.
    switch (data.offset) {
      case 1: { signed char v; std::memcpy(&v, data.buff, 1); n = v; break; }
      case 2: { short v; std::memcpy(&v, data.buff, 2); n = v; break; }
      case 4: { int v; std::memcpy(&v, data.buff, 4); n = v; break; }
      default: std::memcpy(&n, data.buff, sizeof n); break;
    }
    value = std::to_string(n);
  } else if (data.definetype == SQLT_FLT) {
    double d = 0;
    // A float is widened to double, then turned into text through an OCINumber, so it prints like
    // a number column.
    if (data.offset == static_cast<int>(sizeof(float))) {
      float f;
      std::memcpy(&f, data.buff, sizeof f);
      d = f;
    } else {
      std::memcpy(&d, data.buff, sizeof d);
    }
    OCINumber n;
    vztStatement* stmt = statement();
    if (OCINumberFromReal(stmt->getOCIError(), &d, sizeof d, &n) != OCI_SUCCESS) {
      vztOCIError::throwSQLException(stmt->getOCIError());
    }
    // A copy of the FieldData pointing at the local number lets numberText read it.
    FieldData asNumber = data;
    asNumber.buff = &n;
    value = numberText(asNumber);
  } else if (data.definetype == SQLT_CLOB) {
    // The whole CLOB is read, and the text is cut to the count that read returns.
    Clob clob = getClob(colIndex);
    unsigned int length = clob.length();
    value.resize(length);
    if (length > 0) {
      unsigned int got = clob.read(length, reinterpret_cast<unsigned char*>(value.data()), length, 1);
      value.resize(got);
    }
  } else {
    ownError("getString does not convert this data type");
  }
  TRACE_LOG(VZT_TRACE, "value:%s\n", value.c_str());
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return value;
}

bool vztFieldBuff::isNull(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  const FieldData& data = field(static_cast<int>(colIndex));
  TRACE_LOG(VZT_TRACE, "colIndex:%u\n", colIndex);
  bool result = nullAt0(data);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

Date vztFieldBuff::getDate(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  const FieldData& data = field(static_cast<int>(colIndex));
  TRACE_LOG(VZT_TRACE, "colIndex:%u define_type:%d\n", colIndex, data.definetype);
  // A DATE element goes straight into a Date; a date-time element is read through its descriptor.
  if (data.definetype == SQLT_DAT || data.definetype == SQLT_ODT) {
    OCIDate date{};
    std::memcpy(&date, data.buff, 7);
    Date result(&date, ociEnvironment());
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return result;
  }
  if (isDateTimeType(data.definetype)) {
    OCIDateTime* descriptor = nullptr;
    std::memcpy(&descriptor, data.buff, sizeof descriptor);
    Date result(descriptor, ociEnvironment());
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return result;
  }
  // Any other define type throws.
  ownError("Cann't convert Date type");
}

Timestamp vztFieldBuff::getTimestamp(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  const FieldData& data = field(static_cast<int>(colIndex));
  TRACE_LOG(VZT_TRACE, "colIndex:%u define_type:%d\n", colIndex, data.definetype);
  Timestamp result;
  if (nullAt0(data)) {
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return result;
  }
  if (data.definetype == SQLT_DAT || data.definetype == SQLT_ODT) {
    OCIDate ocidate{};
    std::memcpy(&ocidate, data.buff, 7);
    Date date(&ocidate, ociEnvironment());
    // A DATE element becomes a Timestamp by way of a Date.
    result = Timestamp(ociEnvironment(), &date);
  } else if (isDateTimeType(data.definetype)) {
    OCIDateTime* descriptor = nullptr;
    std::memcpy(&descriptor, data.buff, sizeof descriptor);
    result = Timestamp(ociEnvironment(), descriptor);
  } else {
    ownError("Cann't convert Date type");
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

Bytes vztFieldBuff::getBytes(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  const FieldData& data = field(static_cast<int>(colIndex));
  TRACE_LOG(VZT_TRACE, "colIndex:%u define_type:%d\n", colIndex, data.definetype);
  // NULL, and a value without bytes, read as a NULL Bytes: a Bytes holds at
  // least one byte or none at all.
  if (nullAt0(data)) {
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return Bytes(getEnvironment());
  }
  if (data.definetype == SQLT_BLOB || data.definetype == SQLT_BIN || data.definetype == SQLT_LBI) {
    Blob blob = getBlob(colIndex);
    unsigned int n = blob.length();
    // A zero-length BLOB reads as a NULL Bytes.
    if (n == 0) return Bytes(getEnvironment());
    std::string buffer(n, '\0');
    unsigned int got = blob.read(n, reinterpret_cast<unsigned char*>(buffer.data()), n, 1);
    Bytes result(reinterpret_cast<unsigned char*>(buffer.data()), got, 0, getEnvironment());
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return result;
  }
  // These type codes are read as text up to offset bytes; an empty text reads as a NULL Bytes.
  if (data.definetype == 1 || data.definetype == 5 || data.definetype == 9 || data.definetype == 96 ||
      data.definetype == 97) {
    std::size_t n = strnlen(static_cast<const char*>(data.buff), static_cast<std::size_t>(data.offset));
    if (n == 0) return Bytes(getEnvironment());
    Bytes result(static_cast<unsigned char*>(data.buff), static_cast<unsigned int>(n), 0, getEnvironment());
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return result;
  }
  TRACE_LOG(VZT_TRACE, "Cann't convert Date type\n");
  // Any other define type throws.
  vztOCIError::throwSQLException(kOwnErrorCode, "Cann't convert bytes type");
}

template <class Lob>
Lob vztFieldBuff::lobAt(unsigned int colIndex, unsigned short type, const char* wrongType, const char* noMemory) {
  const FieldData& data = field(static_cast<int>(colIndex));
  TRACE_LOG(VZT_TRACE, "colIndex:%u define_type:%d\n", colIndex, data.definetype);
  if (data.definetype != type) ownError(wrongType);
  OCILobLocator* locator = nullptr;
  std::memcpy(&locator, data.buff, sizeof locator);
  // The object owns a copy; the element keeps its own locator.
  OCILobLocator* copy = zqInnerCopyLobLocator(locator);
  if (copy == nullptr) ownError(noMemory);
  // The Lob is built on the position's connection with the copied locator.
  return Lob(connection(), copy);
}

Blob vztFieldBuff::getBlob(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  Blob result = lobAt<Blob>(colIndex, SQLT_BLOB, "not BLOB data type",
                            "Blob vztFieldBuff::getBlob(unsigned int colIndex) not enough memory");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

Clob vztFieldBuff::getClob(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  Clob result = lobAt<Clob>(colIndex, SQLT_CLOB, "not CLOB data type",
                            "Clob vztFieldBuff::getClob(unsigned int colIndex) not enough memory");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

}  // namespace vudo
