/*
 * Holds one ColumnAttr per column in a calloc'd array and lets the describe step fill each field
 * by 1-based column index. Every accessor runs checkIndex first, so an index outside 1..colcount
 * throws instead of reaching the array; with a count of zero or less no array is allocated and
 * every index is refused.
 */
#include "vztColAttr.h"

#include <cstdlib>
#include <cstring>

#include "vztOCIError.h"
#include "vztTrace.h"

namespace vudo {

vztColAttr::vztColAttr(int count) : records(nullptr), colcount(count) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (count > 0) {
    // calloc zero-fills the records, so an unset field reads as 0 and an unset name as empty.
    records = static_cast<ColumnAttr*>(std::calloc(static_cast<std::size_t>(count), sizeof(ColumnAttr)));
    if (records == nullptr) {
      TRACE_LOG(VZT_TRACE, "Failed to malloc vztColAttr\n");
      vztOCIError::throwSQLException(kOwnErrorCode, "Failed to malloc vztColAttr");
    }
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

vztColAttr::~vztColAttr() { release(); }

void vztColAttr::release() {
  std::free(records);
  // Clearing the pointer makes a later release or the destructor free nothing a second time.
  records = nullptr;
}

void vztColAttr::checkIndex(int index) const {
  if (index < 1 || index > colcount) {
    TRACE_LOG(VZT_TRACE, "invalid index\n");
    vztOCIError::throwSQLException(kInvalidIndexErrorCode, "invalid index");
  }
}

const ColumnAttr& vztColAttr::record(int index) const {
  checkIndex(index);
  return records[index - 1];
}

void vztColAttr::setName(int index, const char* name) {
  checkIndex(index);
  ColumnAttr& r = records[index - 1];
  // Clearing first keeps the tail of a longer earlier name out of a shorter new one; strnlen caps
  // the copy at the array size.
  std::memset(r.name, 0, sizeof r.name);
  if (name != nullptr) std::memcpy(r.name, name, strnlen(name, sizeof r.name));
}

void vztColAttr::setType(int index, unsigned short type) {
  checkIndex(index);
  records[index - 1].type = type;
}

void vztColAttr::setLength(int index, unsigned short length) {
  checkIndex(index);
  records[index - 1].length = length;
}

void vztColAttr::setPrecision(int index, short precision) {
  checkIndex(index);
  records[index - 1].precision = precision;
}

void vztColAttr::setScale(int index, signed char scale) {
  checkIndex(index);
  records[index - 1].scale = scale;
}

}  // namespace vudo
