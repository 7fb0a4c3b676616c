#include "lob_convert.h"

#include "error.h"

namespace ocivzt::lob {

void storeCell(const backend::Cell&, const Element&) {
  throw Failure(Err::NotSupported, "LOB columns are not available yet");
}

backend::Param paramOf(const Element&) { throw Failure(Err::NotSupported, "LOB parameters are not available yet"); }

}  // namespace ocivzt::lob
