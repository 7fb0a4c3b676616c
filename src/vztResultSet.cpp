/*
 * Fetches the rows of an executed query in batches and serves column values from them. The first
 * next reads the column descriptions through the statement and builds a vztFieldBuff. It defines
 * each column either into buffers chosen by its described type or, when setDataBuffer ran earlier,
 * into the application's arrays. Later calls must ask for the same batch size and reset the
 * indicators before each new fetch. Every getter goes through fetched, which refuses reads before
 * the first next or after a first next that failed. release clears this state, and the destructor
 * calls it.
 */
#include "vztResultSet.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "occivzt/Blob.h"
#include "occivzt/Bytes.h"
#include "occivzt/Clob.h"
#include "occivzt/Date.h"
#include "occivzt/Number.h"
#include "occivzt/Timestamp.h"
#include "vztColAttr.h"
#include "vztFieldBuff.h"
#include "vztOCIError.h"
#include "vztStatement.h"
#include "vztTrace.h"

namespace vudo {
namespace {

// Traces and throws the own error. It never returns, so the switch cases that call it need no
// return or break.
[[noreturn]] void ownError(const char* message) {
  TRACE_LOG(VZT_TRACE, "%s\n", message);
  vztOCIError::throwSQLException(kOwnErrorCode, message);
}

// The define type, the width in bytes of one row's slot, and whether the column is held as
// descriptors in pointer buffers.
struct DefineChoice {
  unsigned short type;
  int width;
  bool descriptors;
};

// The define type and width of a column by its described type.
DefineChoice defineChoiceFor(unsigned short described, unsigned short length) {
  // The described type selects the define type. For example, a CHAR column of length 10 becomes
  // SQLT_STR with width 11, a NUMBER becomes SQLT_VNU sized to OCINumber, and LOB and datetime
  // columns take 8-byte descriptor slots.
  switch (described) {
    case SQLT_CHR:
    // SQLT_STR needs one byte beyond the described length for the terminating null.
    case SQLT_AFC: return {SQLT_STR, static_cast<unsigned short>(length + 1), false};
    case SQLT_NUM:
    case SQLT_FLT: return {SQLT_VNU, static_cast<int>(sizeof(OCINumber)), false};
    case SQLT_DAT:
    case SQLT_ODT: return {SQLT_ODT, 8, false};
    case SQLT_CLOB: return {SQLT_CLOB, 8, true};
    case SQLT_BLOB: return {SQLT_BLOB, 8, true};
    case SQLT_DATE: case SQLT_TIME: case SQLT_TIME_TZ: case SQLT_TIMESTAMP: case SQLT_TIMESTAMP_TZ:
      // Datetime and timestamp columns keep their described type as the define type.
      return {described, 8, true};
    case SQLT_INTERVAL_YM:
    // Intervals get their own message. Because ownError never returns, this case cannot fall into
    // the default.
    case SQLT_INTERVAL_DS: ownError("Interval type not supported");
    default: {
      char message[64];
      // The message is cut to 64 bytes by snprintf.
      std::snprintf(message, sizeof message, "createFieldBuff type:%d not supported", described);
      ownError(message);
    }
  }
}

}  // namespace

ResultSet::~ResultSet() = default;

// A rowcount of -1 means no batch size has been chosen yet; next tests for it to detect the first
// fetch.
vztResultSet::vztResultSet(vztStatement* statement)
    : pArryData{},
      barrayfetch(false),
      stmt(statement),
      fieldcount(0),
      fieldbuff(nullptr),
      rowcount(-1),
      fetchedtotalrowcount(0),
      status(-1) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "stmt:%p\n", static_cast<void*>(statement));
  TRACE_LOG(VZT_TRACE, "vztResultSet this : %p\n", static_cast<void*>(this));
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

vztResultSet::~vztResultSet() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  release();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztResultSet::release() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // The work happens only when a field buffer exists. A result set that never fetched keeps its
  // stmt and its setDataBuffer registrations.
  if (fieldbuff != nullptr) {
    delete fieldbuff;
    fieldbuff = nullptr;
    // Clears all kMaxArrayColumns array registrations, not only those that were used.
    std::memset(pArryData, 0, sizeof pArryData);
    barrayfetch = false;
    fieldcount = 0;
    rowcount = -1;
    fetchedtotalrowcount = 0;
    status = -1;
    stmt = nullptr;
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

int vztResultSet::getFieldCount() const {
  TRACE_LOG(VZT_TRACE, "this->fieldcount:%d\n", fieldcount);
  return fieldcount;
}

int vztResultSet::getRowCount() const {
  TRACE_LOG(VZT_TRACE, "this->rowcount:%d\n", rowcount);
  return rowcount;
}

void vztResultSet::setDataBuffer(unsigned int colIndex, void* buffer, Type type, int size, unsigned short* length,
                                 short* ind, unsigned short* rc) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "colIndex:%u buffer:%p type:%d size:%d length:%p ind:%p rc:%p\n", colIndex, buffer,
            static_cast<int>(type), size, static_cast<void*>(length), static_cast<void*>(ind), static_cast<void*>(rc));
  // colIndex is 1-based, so 0 and values above kMaxArrayColumns are rejected before indexing
  // pArryData.
  if (colIndex < 1 || colIndex > kMaxArrayColumns) ownError("setDataBuffer colIndex must be from 1 to 1024");
  // Columns are defined only on the first next, so a registration must come before it to take
  // effect. Once any column is registered, every column goes through the array path.
  barrayfetch = true;
  ArryData& data = pArryData[colIndex - 1];
  // The rc pointer is not stored.
  data.size = static_cast<unsigned int>(size);
  data.Arraybuff = buffer;
  data.Arrayindp = ind;
  data.type = static_cast<int>(type);
  data.length = length;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

ResultSet::Status vztResultSet::next(int numRows) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "numRows:%d\n", numRows);
  // Once the end is reached, later calls return at once without another fetch.
  if (status == END_OF_FETCH) {
    TRACE_LOG(VZT_TRACE, "this->END_OF_FETCH == this->status\n");
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return END_OF_FETCH;
  }
  TRACE_LOG(VZT_TRACE, "this->rowcount:%d\n", rowcount);
  OCIStmt* stmthp = stmt->getOCIStmt();
  OCIError* errhp = stmt->getOCIError();
  // The first call fixes the batch size. For example, next(50) sets rowcount to 50, and any later
  // next(20) throws.
  if (rowcount == -1) {
    if (numRows < 1) ownError("wrong next numRows");
    rowcount = numRows;
    ub4 count = 0;
    if (OCIAttrGet(stmthp, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT, errhp) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_HTYPE_STMT, OCI_ATTR_PARAM_COUNT) error\n");
      vztOCIError::throwSQLException(errhp);
    }
    // The column attributes are owned here and deleted on both the success and the failure path.
    vztColAttr* colattr = stmt->createvztColAttr(stmthp);
    try {
      // On failure the partial field buffer is dropped while rowcount keeps its value. A later
      // next with the same count then throws through fetched, and one with another count throws
      // wrong numRows.
      createFieldBuff(colattr);
    } catch (...) {
      // The batch size stays fixed: the result set now refuses further use.
      delete colattr;
      delete fieldbuff;
      fieldbuff = nullptr;
      throw;
    }
    colattr->release();
    delete colattr;
  } else if (numRows != rowcount) {
    ownError("wrong next numRows");
  } else {
    // Indicators are reset before the same buffers are filled again.
    fetched().resetBuffIndp();
  }
  // Each call asks for rowcount rows. OCI_NO_DATA also comes back when the last batch is shorter
  // than requested, so END_OF_FETCH can arrive together with rows that are still readable.
  sword result = OCIStmtFetch(stmthp, errhp, static_cast<ub4>(rowcount), OCI_FETCH_NEXT, OCI_DEFAULT);
  if (result == OCI_SUCCESS) {
    status = DATA_AVAILABLE;
  } else if (result == OCI_NO_DATA) {
    status = END_OF_FETCH;
  } else {
    TRACE_LOG(VZT_TRACE, "OCIStmtFetch() error\n");
    vztOCIError::throwSQLException(errhp);
  }
  TRACE_LOG(VZT_TRACE, "this->status:%d\n", status);
  ub4 total = 0;
  ub4 size = 0;
  // OCI_ATTR_ROW_COUNT is the running total of rows fetched. For example, batches of 50 over 120
  // rows give 50, 100 and then 120.
  if (OCIAttrGet(stmthp, OCI_HTYPE_STMT, &total, &size, OCI_ATTR_ROW_COUNT, errhp) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_HTYPE_STMT, OCI_ATTR_ROW_COUNT) error\n");
    vztOCIError::throwSQLException(errhp);
  }
  TRACE_LOG(VZT_TRACE, "cFetched:%u\n", total - static_cast<ub4>(fetchedtotalrowcount));
  // getNumArrayRows returns this running total, not the size of the last batch.
  fetchedtotalrowcount = static_cast<int>(total);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return static_cast<Status>(status);
}

// Called from the first next, once per result set, before the first fetch.
void vztResultSet::createFieldBuff(vztColAttr* colattr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "colattr:%p\n", static_cast<void*>(colattr));
  fieldcount = colattr->getColumnCount();
  TRACE_LOG(VZT_TRACE, "this->fieldcount:%d\n", fieldcount);
  // fieldbuff is assigned before the loop so that next can delete the partial buffer if a column
  // throws.
  fieldbuff = new vztFieldBuff(this);
  for (int c = 1; c <= fieldcount; ++c) {
    const ColumnAttr& attr = colattr->record(c);
    DefineChoice choice = defineChoiceFor(attr.type, attr.length);
    TRACE_LOG(VZT_TRACE, "column:%d SQLTtype:%u define_type:%d field_len:%u isPointerBuff:%s\n", c, attr.type,
              choice.type, static_cast<unsigned>(choice.width), choice.descriptors ? "true" : "false");
    // In the array path only the width from choice is passed on; choice.type and
    // choice.descriptors are not used.
    if (barrayfetch) {
      TRACE_LOG(VZT_TRACE, "barrayfetch is true\n");
      fieldbuff->setDataBuffer(c, choice.width);
      // A column the application gave no array is not fetched at all.
      if (fieldbuff->field(c).buff == nullptr) continue;
    } else {
      TRACE_LOG(VZT_TRACE, "barrayfetch is false\n");
      // The pointer-buffer flag, define type and width must all be set before defineData reads
      // them.
      fieldbuff->setPointerBuff(c, choice.descriptors);
      fieldbuff->setDefinetype(c, choice.type);
      fieldbuff->setOffset(c, choice.width);
    }
    fieldbuff->defineData(c);
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// Every column getter goes through here, so none of them reaches a missing field buffer.
vztFieldBuff& vztResultSet::fetched() {
  if (fieldbuff == nullptr) {
    // rowcount is -1 both before any next and after release. Otherwise the first next set the
    // batch size and then lost its buffer to a failure.
    ownError(rowcount == -1 ? "ResultSet::next must be called before reading columns"
                            : "ResultSet is unusable after a failed first next");
  }
  return *fieldbuff;
}

int vztResultSet::getNumArrayRows() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "this->fetchedtotalrowcount:%d\n", fetchedtotalrowcount);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  // The cumulative total kept by next.
  return fetchedtotalrowcount;
}

int vztResultSet::getInt(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // The getters pass colIndex on unchanged to the field buffer.
  return fetched().getInt(colIndex);
}

unsigned int vztResultSet::getUInt(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return fetched().getUInt(colIndex);
}

float vztResultSet::getFloat(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return fetched().getFloat(colIndex);
}

double vztResultSet::getDouble(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return fetched().getDouble(colIndex);
}

std::string vztResultSet::getString(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return fetched().getString(colIndex);
}

bool vztResultSet::isNull(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return fetched().isNull(colIndex);
}

Date vztResultSet::getDate(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return fetched().getDate(colIndex);
}

Timestamp vztResultSet::getTimestamp(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return fetched().getTimestamp(colIndex);
}

Blob vztResultSet::getBlob(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return fetched().getBlob(colIndex);
}

Clob vztResultSet::getClob(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return fetched().getClob(colIndex);
}

Bytes vztResultSet::getBytes(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return fetched().getBytes(colIndex);
}

Number vztResultSet::getNumber(unsigned int colIndex) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return fetched().getNumber(colIndex);
}

}  // namespace vudo
