// The value a datetime descriptor holds, shared by the datetime engine, the
// conversions of binds and defines, and the backends.
#pragma once

#include "handle.h"

namespace ocivzt {

struct DateTimeValue {
  sb2 year = 1;
  ub1 month = 1;
  ub1 day = 1;
  ub1 hour = 0;
  ub1 minute = 0;
  ub1 second = 0;
  ub4 nanos = 0;
  bool hasZone = false;
  sb2 zoneMinutes = 0;  // offset east of UTC, when hasZone
};

}  // namespace ocivzt

struct OCIDateTime : ocivzt::Handle {
  static constexpr ub4 kType = OCI_DTYPE_TIMESTAMP;
  explicit OCIDateTime(OCIEnv* env) : Handle(kType, env) {}
  ocivzt::DateTimeValue value;
};
