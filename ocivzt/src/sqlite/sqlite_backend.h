// The SQLite backend: the embedded default.
#pragma once

#include <memory>
#include <string>

#include "../backend.h"
#include "../connect_string.h"

namespace ocivzt::sqlite {

// Opens (creating if missing) the database a connect string names. SQLite has
// no accounts: the credentials are accepted as given; access is the file's.
std::shared_ptr<backend::Session> open(const Target& target, const std::string& userName,
                                       const std::string& password);

}  // namespace ocivzt::sqlite
