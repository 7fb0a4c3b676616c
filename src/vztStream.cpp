// Stream: its interface; the implementation comes with large objects.
#include "occivzt/Stream.h"

namespace vudo {

Stream::~Stream() = default;

}  // namespace vudo
