// What the SQLite backend changes in a query's text before preparing it:
// a trailing FOR UPDATE, which SQLite does not know (its write lock is the
// database's own), and the select list of a query over one table whose LOB
// columns are to be reached in their rows rather than read with the row.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ocivzt::sqlite {

// Removes a trailing "FOR UPDATE [OF column, ...] [NOWAIT | WAIT n | SKIP
// LOCKED]" of a query; answers whether there was one.
bool stripForUpdate(std::string& text);

// The select list of a plain query: SELECT [ALL] item, ... FROM ..., without
// DISTINCT, compound operators or a WITH clause in front.
struct SelectList {
  struct Item {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool star = false;  // * or qualifier.*
  };
  std::size_t listStart = 0;  // where the first item starts
  std::size_t fromOffset = 0; // where FROM starts
  std::vector<Item> items;
};

// False when the text is not such a query.
bool parseSelectList(std::string_view text, SelectList& out);

// A name as a quoted identifier ("a""b").
std::string quoteName(std::string_view name);
// A name in brackets ([a b]), which SQLite never reads as a string literal;
// false when the name holds a closing bracket.
bool bracketName(std::string_view name, std::string& out);

}  // namespace ocivzt::sqlite
