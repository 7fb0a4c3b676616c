// What a SQLite column is described as: by its declared type, or, for an
// expression without one, by the storage class of its current value.
#pragma once

#include <string_view>

#include "../backend.h"

namespace ocivzt::sqlite {

// Fills dataType, dataSize, precision and scale of `out` from a declared type
// such as "VARCHAR(20)" or "NUMBER(10,2)".
void describeDeclaredType(std::string_view declared, backend::ColumnDescription& out);

// The same for a column without a declared type, from a value's storage class.
void describeStorageClass(int storageClass, backend::ColumnDescription& out);

}  // namespace ocivzt::sqlite
