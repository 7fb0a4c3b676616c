// Describe handles: the result of describing a schema object by name.
#pragma once

#include <memory>

#include "handle.h"
#include "stmt.h"

struct OCIDescribe : ocivzt::Handle {
  static constexpr ub4 kType = OCI_HTYPE_DESCRIBE;
  explicit OCIDescribe(OCIEnv* env) : Handle(kType, env) {}
  std::unique_ptr<OCIParam> object;  // null until a describe succeeded
};
