// The allocation-free scanner must split every model exactly as tokenize
// does (pieces of a literal put back together).
#include <gtest/gtest.h>

#include "error.h"
#include "format_model.h"

namespace ocivzt::format {
namespace {

// Keywords sharing a prefix (YY and YYYY, MM, MON and MONTH, MI, FF and FF3, AM and A.M.) make the
// choice between a shorter and a longer match visible.
const std::vector<Keyword> kKeywords = {{"YYYY", 1}, {"YY", 2},   {"MM", 3},   {"MON", 4},   {"MONTH", 5},
                                        {"MI", 6},   {"A.M.", 7}, {"AM", 8},   {"FF", 9},    {"FF3", 10}};

// Renders the tokens as one string so that EXPECT_EQ can compare the two splitters. Empty literals
// are skipped because the scanner yields no piece for them.
std::string viaTokenize(std::string_view model) {
  std::string out;
  for (const Token& t : tokenize(model, kKeywords)) {
    if (t.kind == Token::Kind::Element) out += "<" + std::to_string(t.id) + ":" + t.text + ">";
    if (t.kind == Token::Kind::FillMode) out += "<FM>";
    if (t.kind == Token::Kind::Literal && !t.text.empty()) out += "[" + t.text + "]";  // "" gives no piece
  }
  return out;
}

// The scanner may hand one literal over in several pieces, for example at an escaped quote. Pieces
// that follow each other are merged by reopening the last "]" before appending, so "[a]" and "[b]"
// become "[ab]", as tokenize gives it.
std::string viaScanner(std::string_view model) {
  // The table is built once and shared by every call.
  static const KeywordTable table(kKeywords);
  std::string out;
  Scanner scanner(model, table);
  TokenView t;
  bool inLiteral = false;
  while (scanner.next(t)) {
    if (t.kind == Token::Kind::Literal) {
      // The comma expression removes the closing bracket and appends nothing. A new literal opens
      // with "[" instead.
      out += inLiteral ? (out.pop_back(), "") : "[";
      out.append(t.text);
      out += "]";
      inLiteral = true;
      continue;
    }
    inLiteral = false;
    if (t.kind == Token::Kind::Element) out += "<" + std::to_string(t.id) + ":" + std::string(t.text) + ">";
    if (t.kind == Token::Kind::FillMode) out += "<FM>";
  }
  return out;
}

TEST(FormatModelScanner, SplitsAsTokenizeDoes) {
  // The models cover fill mode, quoted text, an escaped quote and backslash, keywords with no
  // separator, an empty quote, adjacent quotes, blanks and dashes only, and the mixed-case
  // "fMMON".
  for (const char* model : {"YYYY-MM-MI", "fmMonth \"of\" yy", "MONMI", "\"a\\\"b\\\\c\"", "A.M. am a.m.",
                            "FF3FF", "yyyymmMI", "\"\"", "  --  ", "\"x\"\"y\"MM", "fMMON"}) {
    EXPECT_EQ(viaScanner(model), viaTokenize(model)) << model;
  }
}

TEST(FormatModelScanner, MarksQuotedPiecesAndRefusesWhatTokenizeRefuses) {
  static const KeywordTable table(kKeywords);
  // The quoted MM must come back as a literal flagged quoted. The bare MM that follows is an
  // element and is not flagged.
  Scanner s("\"MM\"MM", table);
  TokenView t;
  ASSERT_TRUE(s.next(t));
  EXPECT_TRUE(t.kind == Token::Kind::Literal && t.quoted && t.text == "MM");
  ASSERT_TRUE(s.next(t));
  EXPECT_TRUE(t.kind == Token::Kind::Element && !t.quoted);
  for (const char* model : {"YYYY-QQ", "\"open", "MM\"a\\\""}) {
    Scanner bad(model, table);
    // The scanner may throw at any step, so the whole loop sits inside EXPECT_THROW. Both
    // splitters must refuse an unknown QQ, an open quote, and a quote left open because its last
    // quote is escaped.
    EXPECT_THROW(while (bad.next(t)) {}, Failure) << model;
    EXPECT_THROW(tokenize(model, kKeywords), Failure) << model;
  }
}

}  // namespace
}  // namespace ocivzt::format
