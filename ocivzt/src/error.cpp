/*
 * Maps each Err to a SQLSTATE and message text, stores a failure in an error handle's single
 * record, and hands that record back through OCIErrorGet. report is what guarded and the entry
 * points call when a condition arises. Each call overwrites the previous record, and OCIErrorGet
 * only reads it, so the record stays until the next report.
 */
#include "error.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace ocivzt {

// Each case owns a function-local static built on first use; a code with no case falls through to
// kUnknown with state HY000.
const ErrorInfo& errorInfo(Err code) {
  static const ErrorInfo kUnknown{"HY000", "error"};
  switch (code) {
#define VZT_ERR(name, state, text) \
  case Err::name: {                \
    static const ErrorInfo info{state, text}; \
    return info;                   \
  }
    VZT_ERR(ConnectionFailed, "08001", "cannot open the database")
    VZT_ERR(LogonRefused, "28000", "log-on refused")
    VZT_ERR(ConnectionLost, "08006", "connection lost")
    VZT_ERR(InvalidConnectString, "08001", "connect string not understood")
    VZT_ERR(NotLoggedOn, "08003", "no session: log on first")
    VZT_ERR(AlreadyLoggedOn, "08002", "session already begun")
    VZT_ERR(Busy, "55P03", "database is busy")
    VZT_ERR(Deadlock, "40P01", "deadlock detected")
    VZT_ERR(SerializationFailure, "40001", "serialization failure")
    VZT_ERR(ReadOnlyDatabase, "25006", "database is read-only")
    VZT_ERR(SyntaxError, "42601", "syntax error")
    VZT_ERR(UndefinedTable, "42P01", "table or view does not exist")
    VZT_ERR(UndefinedColumn, "42703", "column does not exist")
    VZT_ERR(DuplicateObject, "42P07", "object already exists")
    VZT_ERR(UndefinedFunction, "42883", "function does not exist")
    VZT_ERR(StatementFailed, "42000", "statement failed")
    VZT_ERR(UniqueViolation, "23505", "unique constraint violated")
    VZT_ERR(NotNullViolation, "23502", "cannot store NULL in a NOT NULL column")
    VZT_ERR(ForeignKeyViolation, "23503", "foreign key constraint violated")
    VZT_ERR(CheckViolation, "23514", "check constraint violated")
    VZT_ERR(ConstraintViolation, "23000", "constraint violated")
    VZT_ERR(NoDataFound, "02000", "no data found")
    VZT_ERR(TooManyRows, "21000", "query returned more than one row")
    VZT_ERR(NotPrepared, "HY010", "statement not prepared")
    VZT_ERR(FetchOutOfSequence, "24000", "fetch out of sequence")
    VZT_ERR(NotAllBound, "07002", "not all parameters bound")
    VZT_ERR(InvalidPosition, "07009", "invalid position")
    VZT_ERR(ValueTooLarge, "22001", "value too large for the buffer")
    VZT_ERR(InvalidNumberText, "22018", "invalid number")
    VZT_ERR(NumericOverflow, "22003", "numeric overflow")
    VZT_ERR(DivisionByZero, "22012", "division by zero")
    VZT_ERR(InvalidDatetime, "22008", "invalid date or time")
    VZT_ERR(InvalidFormatModel, "22007", "invalid format model")
    VZT_ERR(UnsupportedConversion, "07006", "conversion not supported")
    VZT_ERR(ArgumentOutOfDomain, "22023", "argument outside the function's domain")
    VZT_ERR(NullWithoutIndicator, "22002", "NULL fetched without an indicator")
    VZT_ERR(UnsupportedDataType, "HY004", "data type not supported")
    VZT_ERR(InvalidLobLocator, "0F001", "invalid LOB locator")
    VZT_ERR(LobOffsetOutOfRange, "22011", "LOB offset or amount out of range")
    VZT_ERR(LobReadOnly, "25006", "LOB is read-only")
    VZT_ERR(LobStorage, "58030", "temporary LOB storage failed")
    VZT_ERR(LobAlreadyOpen, "55000", "LOB is already open")
    VZT_ERR(LobNotOpen, "55000", "LOB is not open")
    VZT_ERR(ObjectNotFound, "42704", "object does not exist")
    VZT_ERR(InvalidAttribute, "HY092", "attribute not supported for this handle")
    VZT_ERR(InvalidArgument, "HY009", "invalid argument")
    VZT_ERR(OutOfMemory, "HY001", "out of memory")
    VZT_ERR(NotSupported, "HYC00", "not supported")
    VZT_ERR(Internal, "XX000", "internal error")
#undef VZT_ERR
  }
  return kUnknown;
}

sword report(OCIError* err, const Failure& failure) {
  // Without a live error handle nothing is recorded, but the status is still OCI_ERROR.
  if (err == nullptr || !err->live() || err->type != OCI_HTYPE_ERROR) return OCI_ERROR;
  try {
    const ErrorInfo& info = errorInfo(failure.code());
    ErrorRecord& rec = err->record;
    rec.present = true;
    rec.code = static_cast<sb4>(failure.code());
    // A state supplied with the failure wins only when it is exactly five characters, such as
    // "23505"; otherwise the catalogue's state is used.
    const char* state = failure.sqlstate().size() == 5 ? failure.sqlstate().c_str() : info.sqlstate;
    std::memcpy(rec.sqlstate, state, 5);
    rec.sqlstate[5] = '\0';
    char prefix[16];
    // The number is zero-padded to five digits, as in "VZT-03005: ", which fits the 16 bytes with
    // its terminator; the full message then reads "VZT-03005: invalid date or time: <detail>".
    std::snprintf(prefix, sizeof prefix, "VZT-%05d: ", rec.code);
    rec.message.assign(prefix);
    rec.message.append(info.text);
    if (!failure.detail().empty()) {
      rec.message.append(": ");
      rec.message.append(failure.detail());
    }
  } catch (const std::bad_alloc&) {
    err->record.message.clear();  // the number and state still tell the condition
  }
  return OCI_ERROR;
}

}  // namespace ocivzt

using ocivzt::handleCast;

extern "C" sword OCIErrorGet(void* hndlp, ub4 recordno, OCIText* sqlstate, sb4* errcodep,
                             OCIText* bufp, ub4 bufsiz, ub4 type) {
  auto* err = handleCast<OCIError>(hndlp, type);
  if (err == nullptr) return OCI_INVALID_HANDLE;
  const ocivzt::ErrorRecord& rec = err->record;
  // Only one record is kept, so any record number but 1, or a handle with no record, answers
  // OCI_NO_DATA.
  if (recordno != 1 || !rec.present) return OCI_NO_DATA;
  // Copies all six bytes, terminator included.
  if (sqlstate != nullptr) std::memcpy(sqlstate, rec.sqlstate, sizeof rec.sqlstate);
  if (errcodep != nullptr) *errcodep = rec.code;
  if (bufp != nullptr && bufsiz > 0) {
    // The message is cut to bufsiz - 1 bytes and terminated: a 40-byte message with bufsiz 16
    // yields 15 bytes and a zero; bufsiz 0 writes nothing.
    std::size_t n = rec.message.size() < bufsiz - 1 ? rec.message.size() : bufsiz - 1;
    std::memcpy(bufp, rec.message.data(), n);
    bufp[n] = '\0';
  }
  return OCI_SUCCESS;
}
