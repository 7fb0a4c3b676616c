// The datetime engine. (Being written: conversions report NotSupported until then.)
#include "datetime.h"

#include "error.h"

namespace ocivzt::datetime {

void validate(const DateTimeValue&) { throw Failure(Err::NotSupported, "datetimes"); }
std::size_t toIso(const DateTimeValue&, char*) { throw Failure(Err::NotSupported, "datetimes"); }
DateTimeValue fromIso(std::string_view) { throw Failure(Err::NotSupported, "datetimes"); }

}  // namespace ocivzt::datetime
