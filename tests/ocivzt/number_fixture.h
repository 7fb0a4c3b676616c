// A call-library environment and error handle for the number tests, with
// short ways to make a number from text, show one, and read the error that a
// call left.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ocivzt.h"

class NumberTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_EQ(OCIEnvCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr), OCI_SUCCESS);
    ASSERT_EQ(OCIHandleAlloc(env, reinterpret_cast<void**>(&err), OCI_HTYPE_ERROR, 0, nullptr), OCI_SUCCESS);
  }
  void TearDown() override {
    OCIHandleFree(err, OCI_HTYPE_ERROR);
    OCIHandleFree(env, OCI_HTYPE_ENV);
  }

  OCINumber num(const std::string& text) {
    OCINumber n;
    sword rc = OCINumberFromText(err, reinterpret_cast<const OCIText*>(text.data()), static_cast<ub4>(text.size()),
                                 nullptr, 0, nullptr, 0, &n);
    EXPECT_EQ(rc, OCI_SUCCESS) << text << ": " << lastError();
    return n;
  }

  std::string str(const OCINumber& n) {
    char buf[128];
    ub4 size = sizeof buf;
    sword rc = OCINumberToText(err, &n, nullptr, 0, nullptr, 0, &size, reinterpret_cast<OCIText*>(buf));
    if (rc != OCI_SUCCESS) return "error: " + lastError();
    return std::string(buf, size);
  }

  // The canonical text of op(a, b), or "error N" with the error number.
  template <class Op>
  std::string binary(Op op, const std::string& a, const std::string& b) {
    OCINumber x = num(a);
    OCINumber y = num(b);
    OCINumber r;
    sword rc = op(err, &x, &y, &r);
    return rc == OCI_SUCCESS ? str(r) : "error " + std::to_string(lastCode());
  }
  template <class Op>
  std::string unary(Op op, const std::string& a) {
    OCINumber x = num(a);
    OCINumber r;
    sword rc = op(err, &x, &r);
    return rc == OCI_SUCCESS ? str(r) : "error " + std::to_string(lastCode());
  }

  sb4 lastCode() {
    sb4 code = 0;
    char msg[512];
    OCIErrorGet(err, 1, nullptr, &code, reinterpret_cast<OCIText*>(msg), sizeof msg, OCI_HTYPE_ERROR);
    return code;
  }
  std::string lastError() {
    sb4 code = 0;
    char msg[512] = {};
    OCIErrorGet(err, 1, nullptr, &code, reinterpret_cast<OCIText*>(msg), sizeof msg, OCI_HTYPE_ERROR);
    return msg;
  }

  OCIEnv* env = nullptr;
  OCIError* err = nullptr;
};

// Catalogue numbers the number functions report.
constexpr sb4 kInvalidNumberText = 3002;
constexpr sb4 kNumericOverflow = 3003;
constexpr sb4 kDivisionByZero = 3004;
constexpr sb4 kInvalidFormatModel = 3006;
constexpr sb4 kOutOfDomain = 3008;
constexpr sb4 kValueTooLarge = 3001;
constexpr sb4 kInvalidArgument = 9003;
