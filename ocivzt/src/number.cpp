// The number engine. (Being written: conversions report NotSupported until then.)
#include "number.h"

#include "error.h"

namespace ocivzt::number {

void fromInt64(std::int64_t, OCINumber&) { throw Failure(Err::NotSupported, "numbers"); }
void fromUInt64(std::uint64_t, OCINumber&) { throw Failure(Err::NotSupported, "numbers"); }
void fromDouble(double, OCINumber&) { throw Failure(Err::NotSupported, "numbers"); }
bool toInt64(const OCINumber&, std::int64_t&) { throw Failure(Err::NotSupported, "numbers"); }
double toDouble(const OCINumber&) { throw Failure(Err::NotSupported, "numbers"); }
void fromText(std::string_view, OCINumber&) { throw Failure(Err::NotSupported, "numbers"); }
std::size_t toText(const OCINumber&, char*) { throw Failure(Err::NotSupported, "numbers"); }
std::string toString(const OCINumber&) { throw Failure(Err::NotSupported, "numbers"); }

}  // namespace ocivzt::number
