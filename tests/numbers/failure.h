// What a call throws, as "code message", for tests of the value classes.
#pragma once

#include <occivzt.h>

#include <string>

namespace vzt_test {

// "code message" of what f throws, or "no error".
template <class F>
std::string failure(F&& f) {
  try {
    f();
  } catch (const vudo::SQLException& e) {
    return std::to_string(e.getErrorCode()) + " " + e.getMessage();
  }
  return "no error";
}

}  // namespace vzt_test
