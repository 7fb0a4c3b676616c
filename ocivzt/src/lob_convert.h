// LOB values in binds and defines: a define element of type SQLT_CLOB or
// SQLT_BLOB holds a locator that a fetch points at the row's LOB; a bound
// locator sends the LOB's content with the statement.
#pragma once

#include "backend.h"
#include "convert.h"

namespace ocivzt::lob {

void storeCell(const backend::Cell& cell, const Element& element);
backend::Param paramOf(const Element& element);

}  // namespace ocivzt::lob
