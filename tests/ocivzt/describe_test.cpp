// Describing tables and views by name through the call interface.
#include <string>

#include "call_fixture.h"

namespace {

// Each test starts with a table of five columns of different declared types and a view over two of
// those columns. It also gets a describe handle that TearDown frees.
class DescribeTest : public CallSession {
 protected:
  void SetUp() override {
    CallSession::SetUp();
    run("CREATE TABLE orders (id INTEGER NOT NULL, code CHAR(4), note VARCHAR(30), amount NUMBER(10,2), at TIMESTAMP(3))");
    run("CREATE VIEW big AS SELECT id, amount FROM orders WHERE amount > 100");
    alloc(&dsc, OCI_HTYPE_DESCRIBE);
  }
  void TearDown() override {
    // The describe handle is freed first, while the session it was used under still exists.
    OCIHandleFree(dsc, OCI_HTYPE_DESCRIBE);
    CallSession::TearDown();
  }
  // The name is passed together with its length, so it needs no terminator, and the const_cast
  // only fits the C signature. `type` is the kind of object the caller asks for.
  sword describe(const std::string& name, ub1 type) {
    return OCIDescribeAny(svc, err, const_cast<char*>(name.data()), static_cast<ub4>(name.size()), OCI_OTYPE_NAME, 0,
                          type, dsc);
  }
  // Returns the top-level parameter of the last describe. The EXPECT fails the test when no
  // parameter is available.
  OCIParam* root() {
    OCIParam* p = nullptr;
    EXPECT_EQ(OCIAttrGet(dsc, OCI_HTYPE_DESCRIBE, &p, nullptr, OCI_ATTR_PARAM, err), OCI_SUCCESS);
    return p;
  }
  OCIDescribe* dsc = nullptr;
};

TEST_F(DescribeTest, ATableGivesItsColumnsAsTheyWereCreated) {
  // The table was created as "orders" and is found as "ORDERS", so the lookup by name ignores
  // case.
  ASSERT_EQ(describe("ORDERS", OCI_PTYPE_TABLE), OCI_SUCCESS) << lastError();
  OCIParam* table = root();
  ub1 ptype = 0;
  ub2 count = 0;
  OCIAttrGet(table, OCI_DTYPE_PARAM, &ptype, nullptr, OCI_ATTR_PTYPE, err);
  OCIAttrGet(table, OCI_DTYPE_PARAM, &count, nullptr, OCI_ATTR_NUM_PARAMS, err);
  EXPECT_EQ(ptype, OCI_PTYPE_TABLE);
  ASSERT_EQ(count, 5);
  // INTEGER is reported as a number of size 22 and precision 10, and NOT NULL gives nullable 0.
  // CHAR(4) and VARCHAR(30) keep their lengths as fixed and variable character types. NUMBER(10,2)
  // keeps precision 10 and scale 2. TIMESTAMP(3) has size 8, and its 3 appears as the scale.
  struct Column {
    const char* name;
    ub2 type, size;
    sb2 precision;
    sb1 scale;
    ub1 nullable;
  } expected[] = {{"id", SQLT_NUM, 22, 10, 0, 0},        {"code", SQLT_AFC, 4, 0, 0, 1},
                  {"note", SQLT_CHR, 30, 0, 0, 1},        {"amount", SQLT_NUM, 22, 10, 2, 1},
                  {"at", SQLT_TIMESTAMP, 8, 0, 3, 1}};
  for (ub4 i = 0; i < count; ++i) {
    void* column = nullptr;
    // Column parameters are numbered from 1, hence i + 1.
    ASSERT_EQ(OCIParamGet(table, OCI_DTYPE_PARAM, err, &column, i + 1), OCI_SUCCESS);
    OCIText* name = nullptr;
    ub4 length = 0;
    ub2 type = 0, size = 0;
    sb2 precision = 0;
    sb1 scale = 0;
    // Starts at 9, which is neither 0 nor 1, so an attribute get that writes nothing cannot match
    // either expected value.
    ub1 nullable = 9;
    OCIAttrGet(column, OCI_DTYPE_PARAM, &name, &length, OCI_ATTR_NAME, err);
    OCIAttrGet(column, OCI_DTYPE_PARAM, &type, nullptr, OCI_ATTR_DATA_TYPE, err);
    OCIAttrGet(column, OCI_DTYPE_PARAM, &size, nullptr, OCI_ATTR_DATA_SIZE, err);
    OCIAttrGet(column, OCI_DTYPE_PARAM, &precision, nullptr, OCI_ATTR_PRECISION, err);
    OCIAttrGet(column, OCI_DTYPE_PARAM, &scale, nullptr, OCI_ATTR_SCALE, err);
    OCIAttrGet(column, OCI_DTYPE_PARAM, &nullable, nullptr, OCI_ATTR_IS_NULL, err);
    const Column& e = expected[i];
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name), length), e.name);
    EXPECT_EQ(type, e.type) << e.name;
    EXPECT_EQ(size, e.size) << e.name;
    EXPECT_EQ(precision, e.precision) << e.name;
    EXPECT_EQ(scale, e.scale) << e.name;
    EXPECT_EQ(nullable, e.nullable) << e.name;
  }
}

TEST_F(DescribeTest, KindsAndUnknownNames) {
  // Asking with OCI_PTYPE_UNK lets the describe report the object's real kind, which here is a
  // view.
  EXPECT_EQ(describe("big", OCI_PTYPE_UNK), OCI_SUCCESS);
  ub1 ptype = 0;
  OCIAttrGet(root(), OCI_DTYPE_PARAM, &ptype, nullptr, OCI_ATTR_PTYPE, err);
  EXPECT_EQ(ptype, OCI_PTYPE_VIEW);
  // Naming the view while asking for a table fails with 5001. A name that matches nothing, even
  // one carrying quotes and statement text, fails with the same code.
  EXPECT_EQ(describe("big", OCI_PTYPE_TABLE), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), 5001);
  EXPECT_EQ(describe("nothing'; DROP TABLE orders; --", OCI_PTYPE_UNK), OCI_ERROR);
  EXPECT_EQ(lastErrorCode(), 5001);
  OCIParam* p = nullptr;
  // After a failed describe the handle has no parameter to give.
  EXPECT_EQ(OCIAttrGet(dsc, OCI_HTYPE_DESCRIBE, &p, nullptr, OCI_ATTR_PARAM, err), OCI_ERROR);
  EXPECT_EQ(describe("orders", OCI_PTYPE_PROC), OCI_ERROR);
}

}  // namespace
