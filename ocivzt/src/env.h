// The environment handle: the root every other handle is allocated from. It
// holds no resources, so value objects can make one per instance cheaply.
#pragma once

#include "handle.h"

struct OCIEnv : ocivzt::Handle {
  static constexpr ub4 kType = OCI_HTYPE_ENV;
  explicit OCIEnv(ub4 createMode) : Handle(kType, this), mode(createMode) {}
  ub4 mode;
};
