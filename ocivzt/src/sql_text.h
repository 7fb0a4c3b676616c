// The SQL text of a statement as the layer understands it: its statement type
// and its placeholders. Text goes to the backend as written, except that each
// placeholder (:1, :name, ?) is renumbered into the backend's own form, and a
// DML statement's "RETURNING list INTO :a, :b" loses its INTO part (the layer
// fills those placeholders from the returned row).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ocivzt.h"

namespace ocivzt {

struct Placeholder {
  std::size_t offset = 0;  // where it starts in the text
  std::size_t length = 0;  // its characters, the marker included
  std::string name;        // upper case: "1" for :1, "X" for :x, "" for ?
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
  // Placeholders (indexes into `placeholders`) after RETURNING ... INTO: they
  // receive the returned row's values and are not sent to the backend.
  std::vector<std::size_t> intoTargets;

  // The text as the backend receives it: without the INTO part of a
  // RETURNING clause, the other placeholders numbered 1, 2, ... in `style`.
  std::string render(PlaceholderStyle style) const;
  // The 1-based bind position of placeholder k.
  ub4 positionOf(std::size_t k) const;
  // The backend's parameter number of a bind position, 0 when the position
  // only receives a value.
  int backendParameterOf(ub4 position) const;
  // The number of backend parameters.
  int backendParameterCount() const;

 private:
  friend SqlText scanSql(std::string_view text);
  std::vector<ub4> positions_;         // bind position of each placeholder
  std::vector<int> backendNumbers_;    // backend number of each bind position - 1 (0: output only)
  std::size_t intoBegin_ = std::string::npos;  // the INTO part of RETURNING ... INTO
  std::size_t intoEnd_ = std::string::npos;
  int backendCount_ = 0;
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

namespace sql {

// Where a quoted run, comment or dollar-quoted body that starts at `i` ends,
// or `i` itself when none starts there.
std::size_t skipNonCode(std::string_view text, std::size_t i);

// A word outside quotes and comments, with its parenthesis depth.
struct Word {
  std::size_t offset = 0;
  std::size_t length = 0;
  std::string upper;
  int depth = 0;
};
std::vector<Word> words(std::string_view text);

// The pieces of a text between top-level semicolons (outside quotes,
// comments and parentheses), blanks trimmed, empty pieces dropped; each
// piece's offset in `text` is kept.
struct Piece {
  std::size_t offset = 0;
  std::string_view text;
};
std::vector<Piece> splitStatements(std::string_view text);

}  // namespace sql
}  // namespace ocivzt
