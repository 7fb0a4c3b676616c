// LOB values in binds and defines: a define element of type SQLT_CLOB or
// SQLT_BLOB holds a locator that a fetch points at the row's LOB; a bound
// locator sends the LOB's content with the statement.
#pragma once

#include <memory>

#include "backend.h"
#include "convert.h"

namespace ocivzt::lob {

class SessionLobs;

// Points the locator in a define element at a fetched LOB: the LOB stored in
// the row (of the session of `lobs`), or a read-only copy of a value the
// backend could not name in its row.
void storeCell(const backend::LobCell& cell, const Element& element, const std::shared_ptr<SessionLobs>& lobs);

// The content of the LOB a bound element's locator names, as text (SQLT_CLOB)
// or bytes (SQLT_BLOB). The bytes are viewed where they are (a large
// temporary LOB's file is mapped, not read into memory); `keep` holds what the
// view needs until the statement has run.
backend::Param paramOf(const Element& element, std::shared_ptr<const void>& keep);

}  // namespace ocivzt::lob
