/*
 * Checks tokenize, which splits a format model into element tokens carrying a keyword id and the
 * text as written, literal tokens and a fill-mode token. The tests render the tokens as a compact
 * string and compare that string. Keywords match regardless of case but keep the model's case, so
 * "Month" becomes element 5 with text "Month". Quoted text becomes a literal with its quotes and
 * escapes removed. Unknown elements and unclosed quotes throw Failure.
 */
#include "format_model.h"

#include <gtest/gtest.h>

#include "error.h"

namespace ocivzt::format {
namespace {

const std::vector<Keyword> kKeywords = {{"YYYY", 1}, {"YY", 2}, {"MM", 3}, {"MON", 4}, {"MONTH", 5}, {"MI", 6}};

std::string describe(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    if (t.kind == Token::Kind::Element) out += "<" + std::to_string(t.id) + ":" + t.text + ">";
    if (t.kind == Token::Kind::FillMode) out += "<FM>";
    if (t.kind == Token::Kind::Literal) out += "[" + t.text + "]";
  }
  return out;
}

TEST(FormatModel, SplitsElementsLiteralsAndFillMode) {
  EXPECT_EQ(describe(tokenize("YYYY-MM-DD", {{"YYYY", 1}, {"MM", 3}, {"DD", 7}})), "<1:YYYY>[-]<3:MM>[-]<7:DD>");
  // The "fm" prefix becomes the fill-mode token. The literal keeps the blanks around "of" but
  // loses the quotes.
  EXPECT_EQ(describe(tokenize("fmMonth \"of\" yy", kKeywords)), "<FM><5:Month>[ of ]<2:yy>");
  // MONMI splits into MON and MI with nothing between them.
  EXPECT_EQ(describe(tokenize("MONMI", kKeywords)), "<4:MON><6:MI>");
  // The backslash escapes the inner quote, which stays in the literal as a plain quote.
  EXPECT_EQ(describe(tokenize("\"a\\\"b\"", kKeywords)), "[a\"b]");
}

TEST(FormatModel, RefusesUnknownElementsAndOpenQuotes) {
  EXPECT_THROW(tokenize("YYYY-QQ", kKeywords), Failure);
  EXPECT_THROW(tokenize("\"open", kKeywords), Failure);
}

}  // namespace
}  // namespace ocivzt::format
