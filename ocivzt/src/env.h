// The environment handle: the root every other handle is allocated from. It
// holds no resources, so value objects can make one per instance cheaply.
#pragma once

#include "handle.h"

struct OCIEnv : ocivzt::Handle {
  static constexpr ub4 kType = OCI_HTYPE_ENV;
  explicit OCIEnv(ub4 createMode) : Handle(kType, this), mode(createMode) {}
  ub4 mode;
};

namespace ocivzt {

// The environment of a handle: an environment itself, or any live handle made
// from one; null for anything else.
inline OCIEnv* environmentOf(const void* handle) {
  if (handle == nullptr) return nullptr;
  auto* h = static_cast<const Handle*>(handle);
  return h->live() ? handleCast<OCIEnv>(h->env) : nullptr;
}

}  // namespace ocivzt
