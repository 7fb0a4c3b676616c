// Handle and descriptor base: every object behind an opaque pointer of the
// call interface starts with a tag and its type code, so each entry point can
// refuse a null, freed or wrong-kind pointer instead of crashing.
#pragma once

#include <cstdint>

#include "ocivzt.h"

namespace ocivzt {

constexpr std::uint32_t kLiveTag = 0x48545A56u;  // "VZTH"
constexpr std::uint32_t kDeadTag = 0xDEADDEADu;

struct Handle {
  Handle(ub4 typeCode, OCIEnv* parentEnv) : tag(kLiveTag), type(typeCode), env(parentEnv) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { tag = kDeadTag; }

  bool live() const { return tag == kLiveTag; }

  std::uint32_t tag;
  ub4 type;
  OCIEnv* env;  // the environment this handle was allocated from (itself for an environment)
};

// The object behind `p` when it is a live handle of type T, else null.
// T names its type code as `static constexpr ub4 kType`.
template <class T>
T* handleCast(const void* p) {
  if (p == nullptr) return nullptr;
  auto* h = static_cast<Handle*>(const_cast<void*>(p));
  if (!h->live() || h->type != T::kType) return nullptr;
  return static_cast<T*>(h);
}

// The same check when the caller names the type code it believes the handle
// has (OCIAttrGet, OCIHandleFree, ...): both must agree.
template <class T>
T* handleCast(const void* p, ub4 claimedType) {
  return claimedType == T::kType ? handleCast<T>(p) : nullptr;
}

}  // namespace ocivzt
