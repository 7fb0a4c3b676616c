/*
 * Wraps the call library's describe support. The name constructor allocates a describe handle,
 * describes the named object and keeps its top parameter descriptor in paramhp, while the second
 * constructor wraps a descriptor it is handed. The getters read attributes of paramhp through the
 * connection's error handle. The describe handle sits in describe with freeDescribe as its
 * deleter, so copies and the elements getVector returns share it and it is freed once, when the
 * last of them goes.
 */
#include "occivzt/MetaData.h"

#include <cstring>

#include "vztConnection.h"
#include "vztEnvironment.h"
#include "vztOCIError.h"
#include "vztTrace.h"

namespace vudo {
namespace {

// Downcasts to the concrete connection, whose service context, error handle and environment the
// calls here need.
vztConnection* implementation(Connection* conn) { return dynamic_cast<vztConnection*>(conn); }

// Frees a describe handle when the last MetaData that uses it goes. A failed
// free is traced: destructors report nothing by throwing.
void freeDescribe(OCIDescribe* deschp) {
  if (OCIHandleFree(deschp, OCI_HTYPE_DESCRIBE) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIHandleFree(OCI_HTYPE_DESCRIBE) error\n");
  }
}

}  // namespace

MetaData::MetaData(Connection* connection, const std::string& object, ParamType type)
    : paramhp(nullptr), conn(connection), deschp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  vztConnection* c = implementation(connection);
  OCISvcCtx* svchp = c->getOCISvcCtx();
  OCIError* errhp = c->getOCIError();
  OCIEnv* envhp = c->getvztEnvironment()->getOCIEnvironment();
  TRACE_LOG(VZT_TRACE, "conn:%p object:%s prmtyp:%d\n", static_cast<void*>(connection), object.c_str(),
            static_cast<int>(type));
  if (OCIHandleAlloc(envhp, reinterpret_cast<void**>(&deschp), OCI_HTYPE_DESCRIBE, 0, nullptr) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIHandleAlloc(OCI_HTYPE_DESCRIBE) error\n");
    vztOCIError::throwSQLException(errhp);
  }
  // Handed to describe right after the allocation, so if a later step throws, the member's
  // destructor still frees the handle.
  describe.reset(deschp, freeDescribe);
  // The name's length is counted up to its first NUL. If the describe fails, the constructor
  // returns without throwing and leaves paramhp null, so getInt then returns 0.
  if (OCIDescribeAny(svchp, errhp, const_cast<char*>(object.c_str()), static_cast<ub4>(std::strlen(object.c_str())),
                     OCI_OTYPE_NAME, 0, static_cast<ub1>(type), deschp) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIDescribeAny(OCI_OTYPE_NAME) error\n");
    return;
  }
  if (OCIAttrGet(deschp, OCI_HTYPE_DESCRIBE, &paramhp, nullptr, OCI_ATTR_PARAM, errhp) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_HTYPE_DESCRIBE, OCI_ATTR_PARAM) error\n");
    vztOCIError::throwSQLException(errhp);
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// conn stays null until both arguments pass their checks. No describe handle is taken here;
// describe stays empty unless a caller sets it, as getVector does.
MetaData::MetaData(Connection* connection, OCIParam* param) : paramhp(nullptr), conn(nullptr), deschp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "conn:%p paramhp:%p\n", static_cast<void*>(connection), static_cast<void*>(param));
  if (connection == nullptr) {
    TRACE_LOG(VZT_TRACE, "Failed to construct MetaData,Connection is null\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to construct MetaData,Connection is null");
  }
  if (param == nullptr) {
    TRACE_LOG(VZT_TRACE, "Failed to construct MetaData,OCIParam is null\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to construct MetaData,OCIParam is null");
  }
  conn = connection;
  paramhp = param;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// Copies share paramhp, conn and the describe handle; none of them is duplicated.
MetaData::MetaData(const MetaData& other) = default;

MetaData& MetaData::operator=(const MetaData& other) = default;

MetaData::~MetaData() { TRACE_LOG(VZT_TRACE, "entering...\n"); }

int MetaData::getInt(AttrId attr) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "attrid:%d\n", static_cast<int>(attr));
  int result = 0;
  // With no descriptor, no call is made and the result stays 0.
  if (paramhp != nullptr) {
    OCIError* errhp = implementation(conn)->getOCIError();
    if (OCIAttrGet(paramhp, OCI_DTYPE_PARAM, &result, nullptr, static_cast<ub4>(attr), errhp) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_DTYPE_PARAM) error\n");
      vztOCIError::throwSQLException(errhp);
    }
  }
  TRACE_LOG(VZT_TRACE, "intValue:%d\n", result);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

std::string MetaData::getString(AttrId attr) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "attrid:%d\n", static_cast<int>(attr));
  OCIError* errhp = implementation(conn)->getOCIError();
  OCIText* text = nullptr;
  ub4 length = 0;
  if (OCIAttrGet(paramhp, OCI_DTYPE_PARAM, &text, &length, static_cast<ub4>(attr), errhp) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_DTYPE_PARAM) error\n");
    vztOCIError::throwSQLException(errhp);
  }
  std::string result;
  if (text != nullptr) {
    const char* chars = reinterpret_cast<const char*>(text);
    // strnlen stops at a NUL inside the reported length; text "DEPT" with length 4 gives four
    // characters.
    result.assign(chars, strnlen(chars, length));
  }
  TRACE_LOG(VZT_TRACE, "strValue:%s\n", result.c_str());
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

std::vector<MetaData> MetaData::getVector(AttrId attr) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "attrid:%d\n", static_cast<int>(attr));
  OCIError* errhp = implementation(conn)->getOCIError();
  ub4 count = 0;
  // attr is only traced; the count always comes from OCI_ATTR_NUM_PARAMS. A count of 0 gives an
  // empty vector.
  if (OCIAttrGet(paramhp, OCI_DTYPE_PARAM, &count, nullptr, OCI_ATTR_NUM_PARAMS, errhp) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIAttrGet(OCI_DTYPE_PARAM, OCI_ATTR_NUM_PARAMS) error\n");
    vztOCIError::throwSQLException(errhp);
  }
  std::vector<MetaData> result;
  result.reserve(count);
  // Positions are 1-based, so for a count of 3 the loop asks for positions 1, 2 and 3.
  for (ub4 position = 1; position <= count; ++position) {
    void* param = nullptr;
    if (OCIParamGet(paramhp, OCI_DTYPE_PARAM, errhp, &param, position) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIParamGet(OCI_DTYPE_PARAM) error\n");
      vztOCIError::throwSQLException(errhp);
    }
    MetaData element(conn, static_cast<OCIParam*>(param));
    // Each element shares the describe handle, so the handle outlives this MetaData while any
    // element is still in use.
    element.describe = describe;
    result.push_back(element);
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

}  // namespace vudo
