// Turning SQLite result codes into the catalogue's conditions.
#pragma once

#include <sqlite3.h>

#include <string>

#include "../error.h"

namespace ocivzt::sqlite {

// The failure for an extended result code and SQLite's message.
Failure failureFor(int extendedCode, const std::string& message);

// The failure of the last call on `db`.
[[noreturn]] void throwLastError(sqlite3* db);

}  // namespace ocivzt::sqlite
