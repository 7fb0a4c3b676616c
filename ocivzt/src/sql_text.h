// The SQL text of a statement as the layer understands it: its statement type
// and its placeholders. Text goes to the backend as written, except that each
// placeholder (:1, :name, ?) is renumbered into the backend's own form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ocivzt.h"

namespace ocivzt {

struct Placeholder {
  std::size_t offset = 0;  // where it starts in the text
  std::size_t length = 0;  // its characters, the marker included
  std::string name;        // "1" for :1, "x" for :x, "" for ?
};

enum class PlaceholderStyle {
  QuestionNumbered,  // ?1, ?2, ...
  DollarNumbered,    // $1, $2, ...
};

struct SqlText {
  std::string text;
  ub2 statementType = OCI_STMT_UNKNOWN;
  std::vector<Placeholder> placeholders;  // in text order
  // Bind positions: one per placeholder, except in a block (BEGIN/DECLARE),
  // where a name is one position however often it occurs.
  ub4 bindCount = 0;

  // The text with placeholder k (0-based) written as the backend's position
  // `positionOf(k)` in `style`.
  std::string render(PlaceholderStyle style) const;
  // The 1-based bind position of placeholder k.
  ub4 positionOf(std::size_t k) const;

 private:
  friend SqlText scanSql(std::string_view text);
  std::vector<ub4> positions_;
};

// A token of a text outside comments, for backends that must recognise a
// clause of a statement (a trailing FOR UPDATE, the select list of a query).
struct Token {
  enum class Kind { Word, QuotedName, String, Number, Symbol };
  Kind kind = Kind::Symbol;
  std::size_t offset = 0;
  std::size_t length = 0;
  int depth = 0;      // parentheses around it; a parenthesis stands at the outer depth
  std::string upper;  // a word in upper case; a symbol's character
};

// The tokens of a text: words, quoted names, strings, numbers and one-character
// symbols, skipping blanks and comments (a placeholder is a symbol and a number or word).
std::vector<Token> tokenize(std::string_view text);

// Finds the statement type and the placeholders, skipping quoted strings,
// quoted identifiers, comments, `::` casts and dollar-quoted bodies.
SqlText scanSql(std::string_view text);

// The statement type of a text from its first keyword.
ub2 statementTypeOf(std::string_view text);

}  // namespace ocivzt
