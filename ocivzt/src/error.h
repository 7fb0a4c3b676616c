// Errors of the call library: the catalogue of conditions (one stable number
// per condition on every backend, see docs/errors.md), the error handle that
// keeps the last record, and the Failure exception through which core and
// backends report a condition to the entry point that turns it into a status.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "handle.h"

namespace ocivzt {

// Stable error numbers. Keep in step with docs/errors.md.
enum class Err : int {
  // sessions
  ConnectionFailed = 1001,
  LogonRefused = 1002,
  ConnectionLost = 1003,
  InvalidConnectString = 1004,
  NotLoggedOn = 1005,
  AlreadyLoggedOn = 1006,
  Busy = 1010,
  Deadlock = 1011,
  SerializationFailure = 1012,
  ReadOnlyDatabase = 1013,
  // SQL
  SyntaxError = 2001,
  UndefinedTable = 2002,
  UndefinedColumn = 2003,
  DuplicateObject = 2004,
  UndefinedFunction = 2005,
  StatementFailed = 2006,
  UniqueViolation = 2010,
  NotNullViolation = 2011,
  ForeignKeyViolation = 2012,
  CheckViolation = 2013,
  ConstraintViolation = 2014,
  NoDataFound = 2020,
  TooManyRows = 2021,
  NotPrepared = 2030,
  FetchOutOfSequence = 2031,
  NotAllBound = 2032,
  InvalidPosition = 2033,
  // data and conversions
  ValueTooLarge = 3001,
  InvalidNumberText = 3002,
  NumericOverflow = 3003,
  DivisionByZero = 3004,
  InvalidDatetime = 3005,
  InvalidFormatModel = 3006,
  UnsupportedConversion = 3007,
  ArgumentOutOfDomain = 3008,
  NullWithoutIndicator = 3009,
  UnsupportedDataType = 3010,
  // large objects
  InvalidLobLocator = 4001,
  LobOffsetOutOfRange = 4002,
  LobReadOnly = 4003,
  LobStorage = 4004,
  LobAlreadyOpen = 4005,
  LobNotOpen = 4006,
  // describe
  ObjectNotFound = 5001,
  // use of the interface
  InvalidAttribute = 9002,
  InvalidArgument = 9003,
  OutOfMemory = 9004,
  NotSupported = 9005,
  Internal = 9006,
};

struct ErrorInfo {
  const char* sqlstate;  // five characters
  const char* text;      // what the condition is, without the backend's detail
};
const ErrorInfo& errorInfo(Err code);

// Thrown inside the library; caught at the entry point (see guarded) and
// recorded on the caller's error handle. `sqlstate` overrides the catalogue's
// state when the database reported its own (PostgreSQL).
class Failure : public std::exception {
 public:
  explicit Failure(Err code, std::string detail = {}, std::string sqlstate = {})
      : code_(code), detail_(std::move(detail)), sqlstate_(std::move(sqlstate)) {}
  Err code() const { return code_; }
  const std::string& detail() const { return detail_; }
  const std::string& sqlstate() const { return sqlstate_; }
  const char* what() const noexcept override { return detail_.c_str(); }
  void appendDetail(std::string_view more) { detail_.append(more); }

 private:
  Err code_;
  std::string detail_;
  std::string sqlstate_;
};

struct ErrorRecord {
  bool present = false;
  sb4 code = 0;
  char sqlstate[6] = {};
  std::string message;
};

}  // namespace ocivzt

struct OCIError : ocivzt::Handle {
  static constexpr ub4 kType = OCI_HTYPE_ERROR;
  explicit OCIError(OCIEnv* env) : Handle(kType, env) {}
  ocivzt::ErrorRecord record;
};

namespace ocivzt {

// Records `failure` on `err` (when it is a live error handle) as
// "VZT-nnnnn: <condition>: <detail>" and answers OCI_ERROR.
sword report(OCIError* err, const Failure& failure);
inline sword report(OCIError* err, Err code, std::string detail = {}) {
  return report(err, Failure(code, std::move(detail)));
}

// Runs an entry point's body; a Failure or an allocation failure thrown from
// it becomes a record on `err` and the status OCI_ERROR.
template <class Body>
sword guarded(OCIError* err, Body&& body) noexcept {
  try {
    return body();
  } catch (const Failure& f) {
    return report(err, f);
  } catch (const std::bad_alloc&) {
    return report(err, Err::OutOfMemory);
  } catch (const std::exception& e) {
    return report(err, Err::Internal, e.what());
  }
}

}  // namespace ocivzt
