/*
 * Binds a statement's parameter values into the per-position buffers of a vztFieldBuff, converting
 * each kind of value to an external type. Each setter checks the position and then takes one of
 * two paths. Without an iteration limit it fills that position's single element through
 * prepareSingle and binds it. While the statement has a limit, it writes row iteration() of an
 * array through prepareIteration; that array is made for the limit and bound at the round's first
 * row. Widths come from the value, from the position's maxSize, or from fixed number and pointer
 * widths, and errors become SQL exceptions.
 */
#include "vztBindBuff.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "occivzt/Blob.h"
#include "occivzt/Bytes.h"
#include "occivzt/Clob.h"
#include "occivzt/Date.h"
#include "occivzt/Number.h"
#include "occivzt/Timestamp.h"
#include "vztConnection.h"
#include "vztEnvironment.h"
#include "vztFieldBuff.h"
#include "vztOCIError.h"
#include "vztStatement.h"
#include "vztTrace.h"

namespace vudo {
namespace {

// kNumberWidth is the width of a numeric element. Descriptor and LOB elements hold a single
// pointer of kPointerWidth bytes.
constexpr int kNumberWidth = static_cast<int>(sizeof(OCINumber));
constexpr int kPointerWidth = 8;

// Traces the message, then raises it as a SQL exception with kOwnErrorCode; it never returns.
[[noreturn]] void ownError(const char* message) {
  TRACE_LOG(VZT_TRACE, "%s\n", message);
  vztOCIError::throwSQLException(kOwnErrorCode, message);
}

template <class... Args>
[[noreturn]] void ownErrorf(const char* format, Args... args) {
  // A message longer than this buffer is cut by snprintf.
  char message[160];
  std::snprintf(message, sizeof message, format, args...);
  ownError(message);
}

// The external type a NULL parameter of an application kind is bound as.
unsigned short nullBindType(Type type) {
  // Character kinds bind as SQLT_STR, numeric kinds as SQLT_VNU and date kinds as SQLT_TIMESTAMP.
  // Any other kind passes through, its own numeric value used as the external type.
  switch (type) {
    case VZT_STRING: case VZT_VARCHAR: case VZT_CHAR: return SQLT_STR;
    case VZT_DOUBLE: case VZT_INT: return SQLT_VNU;
    case VZT_BYTES: return SQLT_BIN;
    case VZT_BLOB: return SQLT_BLOB;
    case VZT_CLOB: return SQLT_CLOB;
    case VZT_TIMESTAMP: case VZT_DATE: return SQLT_TIMESTAMP;
    default: return static_cast<unsigned short>(type);
  }
}

}  // namespace

// The rowCount argument is ignored, so RowCount is always 1. The field buffer is created last,
// given this object, after the statement and field count are set.
vztBindBuff::vztBindBuff(vztStatement* statement, int fieldCount, int /*rowCount*/)
    : buserbuffer(false), FieldCount(0), vzt_fieldbuff(nullptr), vzt_stmt(nullptr), RowCount(1) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(12, "vzt_stmt:%p field_count:%d row_count:%d\n", static_cast<void*>(statement), fieldCount, 1);
  vztBindBuffInit();
  vzt_stmt = statement;
  FieldCount = fieldCount;
  RowCount = 1;
  vzt_fieldbuff = new vztFieldBuff(this);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

vztBindBuff::~vztBindBuff() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  release();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztBindBuff::vztBindBuffInit() {
  buserbuffer = false;
  FieldCount = 0;
  vzt_fieldbuff = nullptr;
  vzt_stmt = nullptr;
  RowCount = 1;
}

// A second call finds vzt_fieldbuff null and only clears the fields again. Afterwards RowCount is
// 0, not the 1 that vztBindBuffInit sets.
void vztBindBuff::release() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (vzt_fieldbuff != nullptr) {
    vzt_fieldbuff->release();
    delete vzt_fieldbuff;
    vzt_fieldbuff = nullptr;
  }
  vzt_stmt = nullptr;
  FieldCount = 0;
  RowCount = 0;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

vztStatement* vztBindBuff::getvztStatement() const {
  TRACE_LOG(VZT_TRACE, "this->vzt_stmt:%p\n", static_cast<void*>(vzt_stmt));
  return vzt_stmt;
}

int vztBindBuff::getFieldCount() const {
  TRACE_LOG(VZT_TRACE, "this->FieldCount:%d\n", FieldCount);
  return FieldCount;
}

int vztBindBuff::getRowCount() const {
  TRACE_LOG(VZT_TRACE, "this->RowCount:%d\n", RowCount);
  return RowCount;
}

// A positive iteration limit switches the setters to the array path, writing row
// getIterationCount() of that many rows.
bool vztBindBuff::iterating() const { return vzt_stmt->iterationLimit() > 0; }

unsigned int vztBindBuff::iteration() const { return vzt_stmt->getIterationCount(); }

// Always throws through ownErrorf, naming the position, the value's length and the limit it
// exceeded.
void vztBindBuff::refuseLongValue(unsigned int paramIndex, std::size_t length, unsigned int maxSize) const {
  ownErrorf("parameter %u: a value of %zu bytes is longer than its maximum size %u (setMaxParamSize)", paramIndex,
            length, maxSize);
}

// Pointer mode, type and width are set before the buffer is fetched. The caller writes the value
// into the returned element and then calls bindData.
char* vztBindBuff::prepareSingle(unsigned int paramIndex, unsigned short type, int width, bool pointers) {
  int p = static_cast<int>(paramIndex);
  vzt_fieldbuff->setPointerBuff(p, pointers);
  vzt_fieldbuff->setDefinetype(p, type);
  vzt_fieldbuff->setOffset(p, width);
  return static_cast<char*>(vzt_fieldbuff->getBuff(p));
}

char* vztBindBuff::prepareIteration(unsigned int paramIndex, unsigned short type, int width, bool pointers) {
  unsigned int maxIters = vzt_stmt->iterationLimit();
  unsigned int i = iteration();
  TRACE_LOG(VZT_TRACE, "maxIters:%u iterationCount:%u\n", maxIters, i);
  // A row at or past the limit throws before any array is touched.
  if (i >= maxIters) {
    TRACE_LOG(VZT_TRACE, "maximum number of iterations exceeded. maxIters:%u iterationCount:%u\n", maxIters, i);
    vztOCIError::throwSQLException(kOwnErrorCode, "maximum number of iterations exceeded\n");
  }
  int p = static_cast<int>(paramIndex);
  FieldData& data = vzt_fieldbuff->field(p);
  // Arrays are made and bound at the round's first value of a position; a
  // position first set at a later row gets them then, its earlier rows NULL.
  bool ready = data.buff != nullptr && !data.userBuffer && data.definetype == type && data.offset == width &&
               vzt_fieldbuff->getRowCount() == static_cast<int>(maxIters);
  // The arrays are rebuilt at row 0 of every round. At a later row they are rebuilt when they were
  // not made for this type, width and limit, or are marked userBuffer.
  if (i == 0 || !ready) {
    vzt_fieldbuff->setPointerBuff(p, pointers);
    vzt_fieldbuff->allocateDataForIteration(p, type, width, static_cast<int>(maxIters));
    vzt_fieldbuff->bindData(p);
  }
  // data refers to the field's own record, so buff is the array that allocateDataForIteration may
  // just have made. Example: width 11 and row 3 give buff + 33.
  return static_cast<char*>(data.buff) + static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
}

template <class SetForIteration, class Convert>
void vztBindBuff::setNumeric(unsigned int paramIndex, SetForIteration setForIteration, Convert convert) {
  vzt_fieldbuff->checkIndex(static_cast<int>(paramIndex));
  // setForIteration writes the row's value through the field buffer, so the element
  // prepareIteration returns is not used. The single path converts straight into the element and
  // throws the statement's OCI error if conversion fails. It binds only once a value is in place.
  if (iterating()) {
    prepareIteration(paramIndex, SQLT_VNU, kNumberWidth, false);
    setForIteration(iteration());
    return;
  }
  char* element = prepareSingle(paramIndex, SQLT_VNU, kNumberWidth, false);
  if (convert(vzt_stmt->getOCIError(), reinterpret_cast<OCINumber*>(element)) != OCI_SUCCESS) {
    vztOCIError::throwSQLException(vzt_stmt->getOCIError());
  }
  vzt_fieldbuff->bindData(static_cast<int>(paramIndex));
}

void vztBindBuff::setInt(unsigned int paramIndex, int x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%d x:%d\n", paramIndex, x);
  // The lambdas capture x and paramIndex by reference, which holds because setNumeric calls them
  // before this function returns.
  setNumeric(
      paramIndex, [&](unsigned int i) { vzt_fieldbuff->setIntForIteration(paramIndex, i, x); },
      [&](OCIError* err, OCINumber* out) { return OCINumberFromInt(err, &x, sizeof x, OCI_NUMBER_SIGNED, out); });
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztBindBuff::setUInt(unsigned int paramIndex, unsigned int x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%u x:%u\n", paramIndex, x);
  setNumeric(
      paramIndex, [&](unsigned int i) { vzt_fieldbuff->setUIntForIteration(paramIndex, i, x); },
      [&](OCIError* err, OCINumber* out) { return OCINumberFromInt(err, &x, sizeof x, OCI_NUMBER_UNSIGNED, out); });
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztBindBuff::setFloat(unsigned int paramIndex, float x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%d x:%f\n", paramIndex, static_cast<double>(x));
  setNumeric(
      paramIndex, [&](unsigned int i) { vzt_fieldbuff->setFloatForIteration(paramIndex, i, x); },
      [&](OCIError* err, OCINumber* out) { return OCINumberFromReal(err, &x, sizeof x, out); });
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztBindBuff::setDouble(unsigned int paramIndex, double x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%d x:%lf\n", paramIndex, x);
  setNumeric(
      paramIndex, [&](unsigned int i) { vzt_fieldbuff->setDoubleForIteration(paramIndex, i, x); },
      [&](OCIError* err, OCINumber* out) { return OCINumberFromReal(err, &x, sizeof x, out); });
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztBindBuff::setNumber(unsigned int paramIndex, const Number& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%d\n", paramIndex);
  vzt_fieldbuff->checkIndex(static_cast<int>(paramIndex));
  // A null Number is refused instead of bound as NULL; a NULL is bound through setNull.
  if (x.isNull()) ownError("Number is NULL");
  if (iterating()) {
    prepareIteration(paramIndex, SQLT_VNU, kNumberWidth, false);
    vzt_fieldbuff->setNumberForIteration(paramIndex, iteration(), &x.ocinumber);
  } else {
    char* element = prepareSingle(paramIndex, SQLT_VNU, kNumberWidth, false);
    // Copies the Number's OCINumber into the element. A failure raises a message of its own, not
    // the statement's OCI error.
    if (OCINumberAssign(vzt_stmt->getOCIError(), &x.ocinumber, reinterpret_cast<OCINumber*>(element)) !=
        OCI_SUCCESS) {
      ownError("Failed to call OCINumberAssign");
    }
    vzt_fieldbuff->bindData(static_cast<int>(paramIndex));
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztBindBuff::setString(unsigned int paramIndex, const std::string& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%d x:%s\n", paramIndex, x.c_str());
  int p = static_cast<int>(paramIndex);
  vzt_fieldbuff->checkIndex(p);
  const char* text = x.c_str();
  // The length comes from strlen, so an embedded NUL ends the value: a string holding "ab\0c"
  // binds as "ab".
  std::size_t n = std::strlen(text);
  unsigned int maxSize = vzt_fieldbuff->field(p).maxSize;
  if (iterating()) {
    // Later rows keep the width the round's first value chose.
    const FieldData& data = vzt_fieldbuff->field(p);
    int width = 0;
    // In a round the first row fixes the width at maxSize + 1 and later rows reuse it, and without
    // setMaxParamSize the first row throws. Example: maxSize 10 gives width 11, so an 11-byte
    // string is refused while a 10-byte one fits with its NUL.
    if (iteration() > 0 && data.definetype == SQLT_STR && data.offset > 0 && !data.userBuffer) {
      width = data.offset;
    } else {
      if (maxSize == 0) {
        TRACE_LOG(VZT_TRACE, "setMaxParamSize(%u, xxx) is not set for string type\n", paramIndex);
        vztOCIError::throwSQLException(kOwnErrorCode, "setMaxParamSize() is not set for string type");
      }
      width = static_cast<int>(maxSize) + 1;
    }
    if (n > static_cast<std::size_t>(width - 1)) refuseLongValue(paramIndex, n, static_cast<unsigned int>(width - 1));
    prepareIteration(paramIndex, SQLT_STR, width, false);
    vzt_fieldbuff->setBuffForIteration(paramIndex, iteration(), text);
  } else {
    if (maxSize != 0 && n > maxSize) refuseLongValue(paramIndex, n, maxSize);
    // Outside a round the element is maxSize + 1 bytes when maxSize is set, else the value's
    // length plus one. Example: "abc" with no maxSize gets width 4, with its NUL at element[3].
    int width = static_cast<int>(maxSize != 0 ? maxSize : n) + 1;
    char* element = prepareSingle(paramIndex, SQLT_STR, width, false);
    std::memcpy(element, text, n);
    element[n] = '\0';
    vzt_fieldbuff->bindData(p);
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztBindBuff::setDateTime(unsigned int paramIndex, int year, unsigned int month, unsigned int day,
                              unsigned int hour, unsigned int minute, unsigned int second, unsigned int fs) {
  // Callers check the position; this only builds the value. With fs 0 a row gets a date, otherwise
  // a timestamp; setDate always passes 0.
  if (iterating()) {
    prepareIteration(paramIndex, SQLT_TIMESTAMP, kPointerWidth, true);
    auto y = static_cast<sb2>(year);
    auto mo = static_cast<ub1>(month), d = static_cast<ub1>(day);
    auto h = static_cast<ub1>(hour), mi = static_cast<ub1>(minute), s = static_cast<ub1>(second);
    if (fs == 0) {
      vzt_fieldbuff->setDateForIteration(paramIndex, iteration(), y, mo, d, h, mi, s);
    } else {
      vzt_fieldbuff->setTimestampForIteration(paramIndex, iteration(), y, mo, d, h, mi, s, fs);
    }
    return;
  }
  char* element = prepareSingle(paramIndex, SQLT_TIMESTAMP, kPointerWidth, true);
  OCIDateTime* descriptor = nullptr;
  // The element holds a descriptor pointer, read out with memcpy rather than a cast.
  // OCIDateTimeConstruct then fills that descriptor in place with an empty time-zone argument.
  std::memcpy(&descriptor, element, sizeof descriptor);
  OCIEnv* envhp = vzt_stmt->getConnection()->getvztEnvironment()->getOCIEnvironment();
  if (OCIDateTimeConstruct(envhp, vzt_stmt->getOCIError(), descriptor, static_cast<sb2>(year), static_cast<ub1>(month),
                           static_cast<ub1>(day), static_cast<ub1>(hour), static_cast<ub1>(minute),
                           static_cast<ub1>(second), fs, nullptr, 0) != OCI_SUCCESS) {
    vztOCIError::throwSQLException(vzt_stmt->getOCIError());
  }
  vzt_fieldbuff->bindData(static_cast<int>(paramIndex));
}

void vztBindBuff::setDate(unsigned int paramIndex, const Date& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  vzt_fieldbuff->checkIndex(static_cast<int>(paramIndex));
  int year = 0;
  unsigned int month = 0, day = 0, hour = 0, minute = 0, second = 0;
  x.getDate(year, month, day, hour, minute, second);
  TRACE_LOG(VZT_TRACE, "paramIndex:%d  %d-%d-%d %d:%d:%d\n", paramIndex, year, month, day, hour, minute, second);
  setDateTime(paramIndex, year, month, day, hour, minute, second, 0);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztBindBuff::setTimestamp(unsigned int paramIndex, const Timestamp& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  vzt_fieldbuff->checkIndex(static_cast<int>(paramIndex));
  int year = 0;
  unsigned int month = 0, day = 0, hour = 0, minute = 0, second = 0, fs = 0;
  x.getDate(year, month, day);
  x.getTime(hour, minute, second, fs);
  TRACE_LOG(VZT_TRACE, "paramIndex:%d  %d-%d-%d %d:%d:%d:%d\n", paramIndex, year, month, day, hour, minute, second, fs);
  setDateTime(paramIndex, year, month, day, hour, minute, second, fs);
  TRACE_LOG(VZT_TRACE, "%s: leaving...\n", "vudo::vztBindBuff::setTimestamp");
}

void vztBindBuff::setBytes(unsigned int paramIndex, const Bytes& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%d\n", paramIndex);
  int p = static_cast<int>(paramIndex);
  vzt_fieldbuff->checkIndex(p);
  unsigned int length = x.length();
  unsigned int maxSize = vzt_fieldbuff->field(p).maxSize;
  // Bytes have only the single path, and the element is exactly the value's length. So 5 bytes
  // against maxSize 4 throw, and an empty value gets a zero-width element with nothing copied.
  if (maxSize > 0 && length > maxSize) refuseLongValue(paramIndex, length, maxSize);
  // The value is bound with its own length: nothing is padded.
  char* element = prepareSingle(paramIndex, SQLT_BIN, static_cast<int>(length), false);
  if (length > 0) x.getBytes(reinterpret_cast<unsigned char*>(element), length, 0, 0);
  vzt_fieldbuff->bindData(p);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztBindBuff::setLob(unsigned int paramIndex, OCILobLocator* locator, unsigned short type,
                         const char* nullMessage, const char* memoryMessage) {
  vzt_fieldbuff->checkIndex(static_cast<int>(paramIndex));
  // A null locator and a failed copy each throw with the message the caller passed in. The
  // statement binds the locator zqInnerCopyLobLocator returns, not the caller's.
  if (locator == nullptr) ownError(nullMessage);
  char* element = iterating() ? prepareIteration(paramIndex, type, kPointerWidth, true)
                              : prepareSingle(paramIndex, type, kPointerWidth, true);
  OCILobLocator* copy = zqInnerCopyLobLocator(locator);
  if (copy == nullptr) ownError(memoryMessage);
  // In a round the copy goes into the current row through the field buffer. Otherwise any locator
  // the element already holds is freed before the copy overwrites it, so a second set on the
  // position does not leave the earlier one allocated.
  if (iterating()) {
    vzt_fieldbuff->setPointerForIteration(paramIndex, iteration(), copy);
  } else {
    void* fresh = nullptr;
    std::memcpy(&fresh, element, sizeof fresh);
    if (fresh != nullptr) OCIDescriptorFree(fresh, OCI_DTYPE_LOB);
    std::memcpy(element, &copy, sizeof copy);
    vzt_fieldbuff->bindData(static_cast<int>(paramIndex));
  }
}

void vztBindBuff::setBlob(unsigned int paramIndex, const Blob& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%d\n", paramIndex);
  setLob(paramIndex, x.getLocator(), SQLT_BLOB, "NULL Blob",
         "void vztBindBuff::setBlob(unsigned int paramIndex, const Blob &x) not enough memory");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztBindBuff::setClob(unsigned int paramIndex, const Clob& x) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%d\n", paramIndex);
  setLob(paramIndex, x.getLocator(), SQLT_CLOB, "NULL Clob",
         "void vztBindBuff::setClob(unsigned int paramIndex, const Clob &x) not enough memory");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztBindBuff::setNull(unsigned int paramIndex, Type type) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%d type:%d\n", paramIndex, static_cast<int>(type));
  int p = static_cast<int>(paramIndex);
  vzt_fieldbuff->checkIndex(p);
  // Outside a round a NULL needs only a type and a one-byte width; the indicator -1 is what marks
  // it NULL.
  if (!iterating()) {
    vzt_fieldbuff->setDefinetype(p, nullBindType(type));
    vzt_fieldbuff->setOffset(p, 1);
    short ind = -1;
    vzt_fieldbuff->setIndp(p, &ind);
    vzt_fieldbuff->bindData(p);
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return;
  }
  unsigned short t = 0;
  int width = 0;
  bool pointers = false;
  // In a round the type decides the array. Numeric codes get a number array, the two string codes
  // an array of maxSize + 1 elements, and the listed descriptor codes an array of pointers. The
  // remaining listed codes and any unknown code throw.
  switch (static_cast<int>(type)) {
    case 3: case 4: case 6: case 22: case 32769: t = SQLT_VNU; width = kNumberWidth; break;
    case 5: case 96: {
      unsigned int maxSize = vzt_fieldbuff->field(p).maxSize;
      const FieldData& data = vzt_fieldbuff->field(p);
      bool continuing = iteration() > 0 && data.definetype == SQLT_STR && data.offset > 0 && !data.userBuffer;
      // A string NULL can open a round only after setMaxParamSize. On a later row of a string
      // round the width comes from the earlier rows instead.
      if (!continuing && maxSize == 0) {
        TRACE_LOG(VZT_TRACE, "setMaxParamSize(%u, xxx) is not set for string type\n", paramIndex);
        vztOCIError::throwSQLException(kOwnErrorCode, "setMaxParamSize() is not set for string type");
      }
      t = SQLT_STR;
      width = static_cast<int>(maxSize) + 1;
      break;
    }
    case 112: case 113: case 185: case 187: case 188:
      t = static_cast<unsigned short>(type);
      width = kPointerWidth;
      pointers = true;
      break;
    case 2: case 12: case 23: case 102: case 156: ownError("Invalid type passed");
    default: ownErrorf("vztBindBuff::setNull doesn't support this type:%d", static_cast<int>(type));
  }
  FieldData& data = vzt_fieldbuff->field(p);
  // A later row of the same type keeps the round's width, so prepareIteration finds the arrays
  // ready. Example: string rows of width 11 still use 11 even if maxSize is now 0, which alone
  // would give 1.
  if (iteration() > 0 && data.definetype == t && data.offset > 0) width = data.offset;
  prepareIteration(paramIndex, t, width, pointers);
  // The indicator is set after prepareIteration, which may have rebuilt the arrays it belongs to.
  data.indp[iteration()] = -1;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztBindBuff::setDataBuffer(unsigned int paramIndex, void* buffer, Type type, int size, unsigned short* length,
                                short* ind, unsigned short* rc) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%d buffer:%p type:%d size:%d length:%p ind:%p rc:%p\n", paramIndex, buffer,
            static_cast<int>(type), size, static_cast<void*>(length), static_cast<void*>(ind), static_cast<void*>(rc));
  // The position is given the caller's buffer and indicator, where its values are read from.
  buserbuffer = true;
  int p = static_cast<int>(paramIndex);
  unsigned short t = 0;
  int width = 0;
  switch (static_cast<int>(type)) {
    case 3: t = SQLT_INT; width = 4; break;
    case 4: t = SQLT_FLT; width = 4; break;
    case 5: case 96:
      // A string has no fixed width, so its size must be given. For the other types a positive
      // size replaces the default width; for example, size 16 on a number makes a 16-byte element.
      if (size <= 0) ownError("vztBindBuff::setDataBuffer must set size for string");
      t = SQLT_STR;
      break;
    case 6: t = SQLT_VNU; width = kNumberWidth; break;
    case 12: t = SQLT_DAT; width = 7; break;
    case 22: case 32769: t = SQLT_FLT; width = 8; break;
    case 112: case 113: case 156: case 185: case 187: case 188:
      t = static_cast<unsigned short>(type);
      width = 8;
      break;
    default: ownErrorf("vztBindBuff::setDataBuffer doesn't support this type:%d", static_cast<int>(type));
  }
  if (size > 0) width = size;
  vzt_fieldbuff->useApplicationStorage(p, t, width, buffer, ind);
  vzt_fieldbuff->bindData(p);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztBindBuff::registerOutParam(unsigned int paramIndex, Type type, unsigned int maxSize,
                                   const std::string& sqltype) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "paramIndex:%d type:%d maxSize:%d sqltype:%s\n", paramIndex, static_cast<int>(type),
            maxSize, sqltype.c_str());
  int p = static_cast<int>(paramIndex);
  vzt_fieldbuff->checkIndex(p);
  unsigned short t = 0;
  int width = 0;
  bool pointers = false;
  // An out-parameter is always a single element, even in a round. Strings default to 4000 bytes
  // when maxSize is 0, binary takes maxSize as its width, and the cursor code gets a pointer-wide
  // element not marked as pointers.
  switch (static_cast<int>(type)) {
    case 3: case 4: case 32769: case 32772: t = SQLT_VNU; width = kNumberWidth; break;
    case 32768: case 32782: case 32788: t = SQLT_STR; width = static_cast<int>(maxSize != 0 ? maxSize : 4000); break;
    case 32775: t = SQLT_BIN; width = static_cast<int>(maxSize); break;
    case 32773: t = SQLT_BLOB; width = kPointerWidth; pointers = true; break;
    case 32776: t = SQLT_CLOB; width = kPointerWidth; pointers = true; break;
    case 32784: case 32787: t = SQLT_TIMESTAMP; width = kPointerWidth; pointers = true; break;
    case 32785: t = SQLT_INTERVAL_DS; width = kPointerWidth; pointers = true; break;
    case 32786: t = SQLT_INTERVAL_YM; width = kPointerWidth; pointers = true; break;
    case 32789: t = SQLT_CUR; width = kPointerWidth; break;
    default: ownError("registerOutParam don't support this type");
  }
  char* element = prepareSingle(paramIndex, t, width, pointers);
  // A number out-parameter starts as zero, so the element holds a valid OCINumber before the
  // statement fills it.
  if (t == SQLT_VNU) {
    int zero = 0;
    if (OCINumberFromInt(vzt_stmt->getOCIError(), &zero, sizeof zero, OCI_NUMBER_SIGNED,
                         reinterpret_cast<OCINumber*>(element)) != OCI_SUCCESS) {
      ownError("OCINumberFromInt() failed!");
    }
  }
  vzt_fieldbuff->bindData(p);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

}  // namespace vudo
