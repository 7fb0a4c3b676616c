// Describing schema objects by name.
#include <string>

#include "describe.h"
#include "error.h"
#include "session.h"

using ocivzt::Err;
using ocivzt::Failure;
using ocivzt::guarded;
using ocivzt::handleCast;

extern "C" sword OCIDescribeAny(OCISvcCtx* svchp, OCIError* errhp, void* objptr, ub4 objnm_len, ub1 objptr_typ,
                                ub1 /*info_level*/, ub1 objtyp, OCIDescribe* dschp) {
  auto* svc = handleCast<OCISvcCtx>(svchp);
  auto* describe = handleCast<OCIDescribe>(dschp);
  // Handles are checked outside guarded, because without a live error handle there is nowhere to
  // record a failure.
  if (svc == nullptr || describe == nullptr || handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    // The old result is dropped first, so any failure below leaves the handle with none.
    describe->object.reset();
    if (objptr_typ != OCI_OTYPE_NAME) throw Failure(Err::NotSupported, "objects are described by name");
    if (objptr == nullptr || objnm_len == 0) throw Failure(Err::InvalidArgument, "no object name");
    std::string_view name(static_cast<const char*>(objptr), objnm_len);
    ocivzt::backend::ObjectDescription object = ocivzt::sessionOf(svc).describeObject(name, objtyp);
    // The root carries the object's type and name; each column becomes a child of type
    // OCI_PTYPE_COL, and the tree is attached only once it is complete.
    auto root = std::make_unique<OCIParam>(describe->env);
    root->ptype = object.type;
    root->column.name = object.name;
    for (ocivzt::backend::ColumnDescription& column : object.columns) {
      auto child = std::make_unique<OCIParam>(describe->env);
      child->ptype = OCI_PTYPE_COL;
      child->column = std::move(column);
      root->children.push_back(std::move(child));
    }
    describe->object = std::move(root);
    return OCI_SUCCESS;
  });
}
