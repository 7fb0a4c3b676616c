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
