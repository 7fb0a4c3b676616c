// Reading the last error of an error handle, for tests of the call interface.
#pragma once

#include <ocivzt.h>

#include <string>

namespace vzt_test {

inline std::string lastErrorText(OCIError* err) {
  OCIText text[512] = {};
  sb4 code = 0;
  OCIErrorGet(err, 1, nullptr, &code, text, sizeof text, OCI_HTYPE_ERROR);
  return reinterpret_cast<char*>(text);
}

inline sb4 lastErrorNumber(OCIError* err) {
  sb4 code = 0;
  OCIErrorGet(err, 1, nullptr, &code, nullptr, 0, OCI_HTYPE_ERROR);
  return code;
}

}  // namespace vzt_test
