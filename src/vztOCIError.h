// vztOCIError: the one place that builds and throws the library's exceptions.
#pragma once

#include <ocivzt.h>

namespace vudo {

// The library's own errors carry this code and the state "Error0".
constexpr int kOwnErrorCode = -120;
// "invalid index" of the column-attribute table carries this code instead.
constexpr int kInvalidIndexErrorCode = -20001;

class vztOCIError {
 public:
  // Throws the last error recorded on a call-library error handle.
  [[noreturn]] static void throwSQLException(OCIError* errhp);
  // Throws one of the library's own errors.
  [[noreturn]] static void throwSQLException(int code, const char* message);
};

}  // namespace vudo
