// LOB locators: descriptors that name a large object.
#pragma once

#include "handle.h"

struct OCILobLocator : ocivzt::Handle {
  static constexpr ub4 kType = OCI_DTYPE_LOB;
  explicit OCILobLocator(OCIEnv* env) : Handle(kType, env) {}
};
