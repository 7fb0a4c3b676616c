// Shared set-up of the Date and Timestamp tests: an environment, an error
// handle and descriptors of the call library, and a matcher for the
// library's own errors.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "occivzt/Environment.h"
#include "occivzt/SQLException.h"

namespace vudo::testing {

class DatetimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env = Environment::createEnvironment();
    envhp = env->getOCIEnvironment();
    ASSERT_EQ(OCIHandleAlloc(envhp, reinterpret_cast<void**>(&errhp), OCI_HTYPE_ERROR, 0, nullptr), OCI_SUCCESS);
  }
  void TearDown() override {
    for (OCIDateTime* d : descriptors) OCIDescriptorFree(d, OCI_DTYPE_TIMESTAMP);
    OCIHandleFree(errhp, OCI_HTYPE_ERROR);
    Environment::terminateEnvironment(env);
  }
  // A call-library descriptor holding the value; zone null for none.
  OCIDateTime* descriptor(int y, int mo, int d, int h, int mi, int s, unsigned ns, const char* zone = nullptr) {
    void* p = nullptr;
    EXPECT_EQ(OCIDescriptorAlloc(envhp, &p, OCI_DTYPE_TIMESTAMP, 0, nullptr), OCI_SUCCESS);
    auto* dt = static_cast<OCIDateTime*>(p);
    descriptors.push_back(dt);
    EXPECT_EQ(OCIDateTimeConstruct(envhp, errhp, dt, static_cast<sb2>(y), static_cast<ub1>(mo), static_cast<ub1>(d),
                                   static_cast<ub1>(h), static_cast<ub1>(mi), static_cast<ub1>(s), ns,
                                   reinterpret_cast<OCIText*>(const_cast<char*>(zone)),
                                   zone != nullptr ? std::char_traits<char>::length(zone) : 0),
              OCI_SUCCESS);
    return dt;
  }

  Environment* env = nullptr;
  OCIEnv* envhp = nullptr;
  OCIError* errhp = nullptr;
  std::vector<OCIDateTime*> descriptors;
};

// The message of the library's own error that `body` throws ("" when it
// throws none, "<code N>" when the code is not the own code).
template <class Body>
std::string ownError(Body&& body) {
  try {
    body();
  } catch (const SQLException& e) {
    if (e.getErrorCode() != -120) return "<code " + std::to_string(e.getErrorCode()) + "> " + e.getMessage();
    return e.getMessage();
  }
  return "";
}

}  // namespace vudo::testing
