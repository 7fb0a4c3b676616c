#include "occivzt/MetaData.h"

#include "vztOCIError.h"
#include "vztTrace.h"

namespace vudo {
namespace {
[[noreturn]] void notAvailableYet() {
  TRACE_LOG(VZT_TRACE, "MetaData is not available yet\n");
  vztOCIError::throwSQLException(kOwnErrorCode, "MetaData is not available yet");
}
}  // namespace

MetaData::MetaData(Connection*, const std::string&, ParamType) : paramhp(nullptr), conn(nullptr), deschp(nullptr) {
  notAvailableYet();
}
MetaData::MetaData(Connection*, OCIParam*) : paramhp(nullptr), conn(nullptr), deschp(nullptr) { notAvailableYet(); }
MetaData::MetaData(const MetaData& other) = default;
MetaData& MetaData::operator=(const MetaData& other) = default;
MetaData::~MetaData() noexcept(false) = default;
int MetaData::getInt(AttrId) const { notAvailableYet(); }
std::string MetaData::getString(AttrId) const { notAvailableYet(); }
std::vector<MetaData> MetaData::getVector(AttrId) const { notAvailableYet(); }

}  // namespace vudo
