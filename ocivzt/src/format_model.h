// The format-model tokenizer shared by the number and datetime text
// conversions. A model such as 'FMDay, DD "of" Month YYYY' or 'S9G999D99'
// splits into elements (matched case-insensitively against the caller's
// keyword table, longest first), the FM modifier, quoted literals and
// punctuation. Each engine gives the elements their meaning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ocivzt::format {

struct Keyword {
  const char* spelling;  // upper case
  int id;                // the engine's own element code
};

struct Token {
  enum class Kind { Element, FillMode, Literal };
  Kind kind = Kind::Literal;
  int id = -1;           // Element: the keyword's id
  std::string text;      // Element: as spelled in the model (its case tells the
                         // case of names); Literal: the characters to copy
};

// Splits `model`. A double-quoted run is a literal (a backslash escapes the
// next character inside it); characters that are neither letters nor digits
// are literals unless the table names them; a run of letters or digits that
// no keyword matches throws Failure(InvalidFormatModel).
std::vector<Token> tokenize(std::string_view model, const std::vector<Keyword>& keywords);

}  // namespace ocivzt::format

namespace ocivzt::format {

// A keyword table prepared once for repeated scans: keywords grouped by their
// first character, longest spelling first. Keeps copies of the entries; the
// spellings must outlive it (string literals do).
class KeywordTable {
 public:
  explicit KeywordTable(const std::vector<Keyword>& keywords);
  // The longest keyword spelled at `at`, compared case-insensitively, or null.
  const Keyword* match(std::string_view model, std::size_t at) const;
  // The length of the spelling of a keyword that match answered.
  std::size_t lengthOf(const Keyword* k) const { return lengths_[static_cast<std::size_t>(k - sorted_.data())]; }

 private:
  std::vector<Keyword> sorted_;
  std::vector<std::size_t> lengths_;
  unsigned short first_[257] = {};  // sorted_[first_[c] .. first_[c + 1]) start with c
};

// A token as a view into the model, for engines on hot paths.
struct TokenView {
  Token::Kind kind = Token::Kind::Literal;
  int id = -1;
  std::string_view text;  // as in Token; a literal is a piece of the model
  bool quoted = false;    // a literal from double-quoted text
};

// Walks a model token by token without allocating. Splits as tokenize does,
// with differences that change no meaning: a quoted literal that has
// backslash escapes arrives in several pieces, an empty one ("") gives no
// token, and neighbouring literals are not merged. An unterminated quote or an unknown element throws
// Failure(InvalidFormatModel) when the scan reaches it.
class Scanner {
 public:
  Scanner(std::string_view model, const KeywordTable& table) : model_(model), table_(table) {}
  // The next token; false at the end of the model.
  bool next(TokenView& out);

 private:
  std::string_view model_;
  const KeywordTable& table_;
  std::size_t pos_ = 0;
  bool inQuote_ = false;
};

}  // namespace ocivzt::format
