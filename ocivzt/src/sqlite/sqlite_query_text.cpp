/*
 * Rewrites query text for SQLite from the tokens of tokenize. Comments are ignored there, strings
 * and quoted names are single tokens, and each token's depth tells whether it stands at the top
 * level. stripForUpdate and parseSelectList go by these tokens and answer in offsets into the
 * text. quoteName and bracketName build identifiers for text the backend puts together itself.
 */
#include "sqlite_query_text.h"

#include "../sql_text.h"

namespace ocivzt::sqlite {
namespace {

bool isWord(const Token& t, const char* upper) { return t.kind == Token::Kind::Word && t.upper == upper; }
bool isSymbol(const Token& t, char c) { return t.kind == Token::Kind::Symbol && t.upper.size() == 1 && t.upper[0] == c; }
// A bare word and a quoted name both count as a name.
bool isName(const Token& t) { return t.kind == Token::Kind::Word || t.kind == Token::Kind::QuotedName; }

}  // namespace

bool stripForUpdate(std::string& text) {
  std::vector<Token> tokens = tokenize(text);
  // Trailing semicolons belong to no clause.
  std::size_t end = tokens.size();
  while (end > 0 && isSymbol(tokens[end - 1], ';')) --end;
  // Find FOR UPDATE at depth 0, then check that only its options follow.
  for (std::size_t i = 0; i + 1 < end; ++i) {
    // Only the first top-level FOR UPDATE is examined; the function returns on it either way.
    if (tokens[i].depth != 0 || !isWord(tokens[i], "FOR") || !isWord(tokens[i + 1], "UPDATE")) continue;
    std::size_t k = i + 2;
    // OF takes a comma-separated list of names, each of which may be qualified, as in "a.b".
    if (k < end && isWord(tokens[k], "OF")) {
      ++k;
      bool more = true;
      while (more) {
        // OF or a comma with no name after it means the clause is not recognised.
        if (k >= end || !isName(tokens[k])) return false;
        ++k;
        while (k + 1 < end && isSymbol(tokens[k], '.') && isName(tokens[k + 1])) k += 2;
        more = k < end && isSymbol(tokens[k], ',');
        if (more) ++k;
      }
    }
    if (k < end && isWord(tokens[k], "NOWAIT")) {
      ++k;
    } else if (k + 1 < end && isWord(tokens[k], "WAIT") && tokens[k + 1].kind == Token::Kind::Number) {
      k += 2;
    } else if (k + 1 < end && isWord(tokens[k], "SKIP") && isWord(tokens[k + 1], "LOCKED")) {
      k += 2;
    }
    // Anything left after the options keeps the text as it is.
    if (k != end) return false;
    // Erases from FOR to the end, trailing semicolons included: "SELECT * FROM t FOR UPDATE
    // NOWAIT;" becomes "SELECT * FROM t ".
    text.erase(tokens[i].offset);
    return true;
  }
  return false;
}

bool parseSelectList(std::string_view text, SelectList& out) {
  std::vector<Token> tokens = tokenize(text);
  if (tokens.empty() || !isWord(tokens[0], "SELECT")) return false;
  std::size_t i = 1;
  if (i < tokens.size() && isWord(tokens[i], "DISTINCT")) return false;
  if (i < tokens.size() && isWord(tokens[i], "ALL")) ++i;
  for (const Token& t : tokens) {
    // A compound operator anywhere at the top level rejects the query.
    if (t.depth == 0 && (isWord(t, "UNION") || isWord(t, "INTERSECT") || isWord(t, "EXCEPT"))) return false;
  }
  // `out` is reset here, so a false answer from this point on can leave it partly filled.
  out = SelectList{};
  if (i >= tokens.size()) return false;
  out.listStart = tokens[i].offset;
  std::size_t itemFirst = i;
  for (; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    // Commas and FROMs inside parentheses belong to the current item.
    if (t.depth != 0) continue;
    bool from = isWord(t, "FROM");
    if (!from && !isSymbol(t, ',')) continue;
    // Catches "SELECT , a FROM t" as well as "SELECT FROM t".
    if (i == itemFirst) return false;  // an empty item
    const Token& first = tokens[itemFirst];
    const Token& last = tokens[i - 1];
    SelectList::Item item;
    item.offset = first.offset;
    item.length = last.offset + last.length - first.offset;
    // An item is a star when it is "*" alone or ends in ".*", such as "t.*".
    item.star = isSymbol(last, '*') && (i - itemFirst == 1 || isSymbol(tokens[i - 2], '.'));
    out.items.push_back(item);
    itemFirst = i + 1;
    if (from) {
      out.fromOffset = t.offset;
      return true;
    }
  }
  // A select list with no top-level FROM is not accepted.
  return false;
}

std::string quoteName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    out.push_back(c);
    // A double quote inside the name is doubled, so a"b becomes "a""b".
    if (c == '"') out.push_back('"');
  }
  out.push_back('"');
  return out;
}

bool bracketName(std::string_view name, std::string& out) {
  if (name.find(']') != std::string_view::npos) return false;
  out.clear();
  out.push_back('[');
  out.append(name);
  out.push_back(']');
  return true;
}

}  // namespace ocivzt::sqlite
