/*
 * Turns call-library errors and the library's own errors into thrown vztSQLException objects. The
 * base SQLException holds no data of its own and reports only the own error code and a fixed
 * message. vztSQLException carries a code, a message and a fixed-size SQL state, all copied member
 * by member. One throwSQLException reads the first error record of an error handle into local
 * buffers, traces it and throws. The other throws a given code and message with the fixed state
 * "Error0", and neither returns.
 */
#include "vztOCIError.h"

#include <cstring>

#include "occivzt/SQLException.h"
#include "vztTrace.h"

namespace vudo {

// ------------------------------------------------------------ SQLException

SQLException::SQLException() : std::exception() {}

// Nothing is copied from the source because the base keeps no data beyond std::exception.
SQLException::SQLException(const SQLException&) : std::exception() {}

SQLException& SQLException::operator=(const SQLException& other) {
  std::exception::operator=(other);
  return *this;
}

SQLException::~SQLException() = default;

// The base alone has no error of its own to report, so it answers with the library's own code.
int SQLException::getErrorCode() const { return kOwnErrorCode; }

std::string SQLException::getMessage() const { return "SQLException can't be used as an instance"; }

// --------------------------------------------------------- vztSQLException

vztSQLException::vztSQLException(int code, const unsigned char* text, const unsigned char* state)
    : message(text != nullptr ? reinterpret_cast<const char*>(text) : ""), errorCode(code) {
  // A null text gives an empty message. A non-null state must hold at least sizeof sqlState bytes,
  // because setSqlState copies exactly that many.
  setSqlState(state);
}

vztSQLException::vztSQLException(const vztSQLException& other)
    : SQLException(), message(other.message), errorCode(other.errorCode) {
  // The state is a raw byte array copied whole, so it needs no terminator.
  std::memcpy(sqlState, other.sqlState, sizeof sqlState);
}

vztSQLException& vztSQLException::operator=(const vztSQLException& other) {
  SQLException::operator=(other);
  message = other.message;
  errorCode = other.errorCode;
  std::memcpy(sqlState, other.sqlState, sizeof sqlState);
  return *this;
}

vztSQLException::~vztSQLException() = default;

int vztSQLException::getErrorCode() const { return errorCode; }

std::string vztSQLException::getMessage() const { return message; }

void vztSQLException::setErrorCode(int code) { errorCode = code; }

void vztSQLException::setMessage(std::string text) {
  // Clearing before appending makes this a full replacement of the message, not an addition.
  message.clear();
  message.append(text);
}

void vztSQLException::setSqlState(const unsigned char* state) {
  // Zeroing first leaves the state all zeros when state is null.
  std::memset(sqlState, 0, sizeof sqlState);
  if (state != nullptr) std::memcpy(sqlState, state, sizeof sqlState);
}

// ------------------------------------------------------------- vztOCIError

void vztOCIError::throwSQLException(OCIError* errhp) {
  // The buffers are zero-filled so they read as empty strings if the call writes nothing into
  // them.
  unsigned char state[6] = {};
  unsigned char text[256] = {};
  sb4 code = 0;
  // Record number 1 is the first error record on the handle. The message is cut to the 256-byte
  // text buffer.
  OCIErrorGet(errhp, 1, state, &code, text, sizeof text, OCI_HTYPE_ERROR);
  TRACE_LOG(VZT_TRACE, "throwSQLException() errcode:%d sqlstate:%s msg:%s\n", code,
            reinterpret_cast<const char*>(state), reinterpret_cast<const char*>(text));
  throw vztSQLException(code, text, state);
}

void vztOCIError::throwSQLException(int code, const char* message) {
  TRACE_LOG(VZT_TRACE, "throwSQLException() errcode:%d sqlstate:Error0 msg:%s\n", code, message);
  // The six bytes have no terminator; they match the six bytes that setSqlState copies.
  static const unsigned char kOwnState[6] = {'E', 'r', 'r', 'o', 'r', '0'};
  // A null message reaches the constructor as null text and yields an empty message.
  throw vztSQLException(code, reinterpret_cast<const unsigned char*>(message), kOwnState);
}

}  // namespace vudo
