/*
 * Scans SQL text character by character, with one shared rule for what is not code. skipNonCode
 * steps over quoted strings, quoted names, comments and dollar-quoted bodies, and words,
 * splitStatements and findPlaceholders call it before they look at a character. statementTypeOf
 * reads the first keyword, and after a leading WITH it looks for the first keyword outside
 * parentheses. scanSql puts these together: it records the type and the placeholders, cuts out a
 * RETURNING ... INTO part, and assigns bind positions and backend numbers, which render then uses
 * to rewrite the text. tokenize is a separate pass that keeps strings and quoted names as tokens.
 */
#include "sql_text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ocivzt {
namespace {

// A byte at or above 0x80 counts as a letter, so every byte of a UTF-8 encoded non-ASCII name is
// read as part of a word.
bool isIdentStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
// Digits and '$' may continue a word but never start one.
bool isIdentChar(char c) {
  return isIdentStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$';
}

// Skips blanks, comments and opening parentheses; answers the offset of the
// first character of a word, or text.size().
std::size_t skipToWord(std::string_view t, std::size_t i) {
  while (i < t.size()) {
    char c = t[i];
    // '(' is skipped like a blank, so "(SELECT ..." still yields SELECT as its first word.
    if (std::isspace(static_cast<unsigned char>(c)) || c == '(') {
      ++i;
    } else if (c == '-' && i + 1 < t.size() && t[i + 1] == '-') {
      while (i < t.size() && t[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
      std::size_t end = t.find("*/", i + 2);
      i = end == std::string_view::npos ? t.size() : end + 2;
    } else {
      break;
    }
  }
  return i;
}

// Advances `i` past a run of identifier characters and returns the run upper-cased. When t[i] is
// not an identifier character, it returns "" and leaves `i` unchanged.
std::string upperWordAt(std::string_view t, std::size_t& i) {
  std::string word;
  while (i < t.size() && isIdentChar(t[i])) {
    word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(t[i]))));
    ++i;
  }
  return word;
}

// BEGIN opens a block unless it is the transaction statement.
bool beginsTransaction(std::string_view t, std::size_t afterBegin) {
  std::size_t i = afterBegin;
  while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
  // A bare BEGIN, or BEGIN followed by ';', is the transaction statement. For example, "BEGIN
  // TRANSACTION" gives true and so OCI_STMT_OTHER, while "BEGIN x := 1; END" reads "X" and gives
  // false, so the text is a block.
  if (i >= t.size() || t[i] == ';') return true;
  std::string next = upperWordAt(t, i);
  return next == "TRANSACTION" || next == "WORK" || next == "DEFERRED" || next == "IMMEDIATE" ||
         next == "EXCLUSIVE" || next == "ISOLATION" || next == "READ";
}

// The end of a quoted run that starts at `i` with `quote`, the closing quote
// included; a doubled quote stands for itself, and in an escape string
// (E'...') a backslash escapes the next character.
std::size_t skipQuoted(std::string_view t, std::size_t i, char quote, bool backslashEscapes) {
  // Steps over the opening quote before looking for the closing one.
  ++i;
  while (i < t.size()) {
    if (backslashEscapes && t[i] == '\\') {
      // The backslash and the character after it are skipped together, so in E'a\'b' the escaped
      // quote does not end the run.
      i += 2;
      continue;
    }
    if (t[i] == quote) {
      if (i + 1 < t.size() && t[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  // An unterminated quoted run swallows the rest of the text.
  return t.size();
}

// At a '$': the end of a dollar-quoted body ($$...$$ or $tag$...$tag$), or
// `i` itself when this '$' does not open one.
std::size_t skipDollarQuoted(std::string_view t, std::size_t i) {
  std::size_t j = i + 1;
  while (j < t.size() && t[j] != '$') {
    // The tag may hold only identifier characters and may not start with a digit. At "$1 ..." the
    // character after '$' is a digit, so `i` comes back and the positional parameter stays code.
    if (!isIdentChar(t[j]) || t[j] == '$' || (j == i + 1 && std::isdigit(static_cast<unsigned char>(t[j])))) {
      return i;
    }
    ++j;
  }
  // With no second '$' in the text, this '$' opens nothing.
  if (j >= t.size()) return i;
  // The tag includes both dollars, for example "$fn$". The body ends just after the next
  // occurrence of the same tag, or at the end of the text when there is none.
  std::string_view tag = t.substr(i, j - i + 1);
  std::size_t close = t.find(tag, j + 1);
  return close == std::string_view::npos ? t.size() : close + tag.size();
}

}  // namespace

namespace sql {

std::size_t skipNonCode(std::string_view t, std::size_t i) {
  if (i >= t.size()) return i;
  char c = t[i];
  if (c == '\'') {
    // An 'E' or 'e' just before the quote makes an escape string only when it is not the tail of a
    // longer word. So E'a\'b' escapes, but in TYPE'x' the 'P' before the 'E' rules it out.
    bool escapes = i > 0 && (t[i - 1] == 'E' || t[i - 1] == 'e') && (i < 2 || !isIdentChar(t[i - 2]));
    return skipQuoted(t, i, '\'', escapes);
  }
  if (c == '"' || c == '`') return skipQuoted(t, i, c, false);
  if (c == '-' && i + 1 < t.size() && t[i + 1] == '-') {
    std::size_t end = t.find('\n', i);
    // A line comment ends at its newline, not past it, so the newline is left for the caller.
    return end == std::string_view::npos ? t.size() : end;
  }
  if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
    std::size_t end = t.find("*/", i + 2);
    return end == std::string_view::npos ? t.size() : end + 2;
  }
  // A '$' right after an identifier character belongs to that word, not to a dollar quote.
  if (c == '$' && (i == 0 || !isIdentChar(t[i - 1]))) return skipDollarQuoted(t, i);
  return i;
}

std::vector<Word> words(std::string_view t) {
  std::vector<Word> out;
  // Depth counts the parentheses open outside non-code. An unmatched ')' can make it negative.
  int depth = 0;
  std::size_t i = 0;
  while (i < t.size()) {
    std::size_t skipped = skipNonCode(t, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    char c = t[i];
    if (c == '(') {
      ++depth;
      ++i;
    } else if (c == ')') {
      --depth;
      ++i;
    } else if (isIdentStart(c) && (i == 0 || (!isIdentChar(t[i - 1]) && t[i - 1] != ':'))) {
      Word w;
      w.offset = i;
      w.depth = depth;
      w.upper = upperWordAt(t, i);
      w.length = i - w.offset;
      out.push_back(std::move(w));
    } else {
      ++i;
    }
  }
  return out;
}

std::vector<Piece> splitStatements(std::string_view t) {
  std::vector<Piece> out;
  // Trims blanks at both ends and drops empty pieces, so "a; ;b" gives the pieces "a" and "b".
  auto add = [&](std::size_t from, std::size_t to) {
    while (from < to && std::isspace(static_cast<unsigned char>(t[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(t[to - 1]))) --to;
    if (to > from) out.push_back(Piece{from, t.substr(from, to - from)});
  };
  int depth = 0;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < t.size()) {
    std::size_t skipped = skipNonCode(t, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    char c = t[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    // Semicolons inside parentheses, and those in skipped strings or comments, never split the
    // text.
    if (c == ';' && depth == 0) {
      add(start, i);
      start = i + 1;
    }
    ++i;
  }
  // The text after the last semicolon is a piece too, unless it is blank.
  add(start, t.size());
  return out;
}

}  // namespace sql

ub2 statementTypeOf(std::string_view t) {
  std::size_t i = skipToWord(t, 0);
  std::string word = upperWordAt(t, i);
  if (word == "WITH") {
    // A common table expression leads a query or a DML statement: the first
    // keyword outside its parentheses tells which.
    for (const sql::Word& w : sql::words(t)) {
      if (w.depth != 0) continue;
      if (w.upper == "INSERT" || w.upper == "REPLACE") return OCI_STMT_INSERT;
      if (w.upper == "UPDATE") return OCI_STMT_UPDATE;
      if (w.upper == "DELETE") return OCI_STMT_DELETE;
      if (w.upper == "SELECT" || w.upper == "VALUES") return OCI_STMT_SELECT;
    }
    // A WITH whose top-level words hold none of these keywords is taken as a query.
    return OCI_STMT_SELECT;
  }
  if (word == "SELECT" || word == "VALUES") return OCI_STMT_SELECT;
  if (word == "UPDATE") return OCI_STMT_UPDATE;
  if (word == "DELETE") return OCI_STMT_DELETE;
  if (word == "INSERT" || word == "REPLACE") return OCI_STMT_INSERT;
  if (word == "CREATE") return OCI_STMT_CREATE;
  if (word == "DROP") return OCI_STMT_DROP;
  if (word == "ALTER") return OCI_STMT_ALTER;
  // beginsTransaction is true for the transaction statement, which gets OCI_STMT_OTHER. Any other
  // BEGIN opens a block.
  if (word == "BEGIN") return beginsTransaction(t, i) ? OCI_STMT_OTHER : OCI_STMT_BEGIN;
  if (word == "DECLARE") return OCI_STMT_DECLARE;
  // Any other first word, or none at all, gives OCI_STMT_OTHER.
  return OCI_STMT_OTHER;
}

namespace {

std::vector<Placeholder> findPlaceholders(std::string_view t) {
  std::vector<Placeholder> out;
  std::size_t i = 0;
  while (i < t.size()) {
    std::size_t skipped = sql::skipNonCode(t, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    char c = t[i];
    if (c == ':') {
      // "::" and ":=" are skipped as a pair, so the second character is never read as a
      // placeholder marker.
      if (i + 1 < t.size() && (t[i + 1] == ':' || t[i + 1] == '=')) {
        i += 2;  // a cast or an assignment
        continue;
      }
      // A colon right after an identifier character or ']' is not a marker; for example, "a:b" and
      // "[x]:y" hold no placeholder.
      bool afterWord = i > 0 && (isIdentChar(t[i - 1]) || t[i - 1] == ']');
      std::size_t j = i + 1;
      // ":1" takes a run of digits. ":name" takes identifier characters but stops at '$'.
      if (!afterWord && j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) {
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
      } else if (!afterWord && j < t.size() && isIdentStart(t[j])) {
        while (j < t.size() && isIdentChar(t[j]) && t[j] != '$') ++j;
      }
      // A lone ':' gives no placeholder, and the scan moves on by one character.
      if (j > i + 1) {
        Placeholder p;
        p.offset = i;
        p.length = j - i;
        // The name is stored without its colon and upper-cased, so ":x" and ":X" share the name
        // "X".
        p.name.assign(t.substr(i + 1, j - i - 1));
        std::transform(p.name.begin(), p.name.end(), p.name.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        out.push_back(std::move(p));
      }
      i = j;
    } else if (c == '?') {
      std::size_t j = i + 1;
      while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
      Placeholder p;
      p.offset = i;
      p.length = j - i;
      out.push_back(std::move(p));
      i = j;
    } else {
      ++i;
    }
  }
  return out;
}

}  // namespace

SqlText scanSql(std::string_view t) {
  SqlText out;
  out.text.assign(t);
  out.statementType = statementTypeOf(t);
  out.placeholders = findPlaceholders(t);

  // RETURNING list INTO :a, :b of a DML statement: the INTO part goes, its
  // placeholders receive the returned values.
  ub2 type = out.statementType;
  if (type == OCI_STMT_INSERT || type == OCI_STMT_UPDATE || type == OCI_STMT_DELETE) {
    std::vector<sql::Word> ws = sql::words(t);
    std::size_t returning = ws.size();
    for (std::size_t w = 0; w < ws.size(); ++w) {
      // The loop keeps going, so the last top-level RETURNING wins. With none, `returning` stays
      // ws.size() and the INTO search below does not run.
      if (ws[w].depth == 0 && ws[w].upper == "RETURNING") returning = w;
    }
    for (std::size_t w = returning + 1; w < ws.size(); ++w) {
      if (ws[w].depth == 0 && ws[w].upper == "INTO") {
        out.intoBegin_ = ws[w].offset;
        for (std::size_t k = 0; k < out.placeholders.size(); ++k) {
          // Every placeholder after INTO becomes a target, and intoEnd_ ends up at the end of the
          // last one.
          if (out.placeholders[k].offset > ws[w].offset) {
            out.intoTargets.push_back(k);
            out.intoEnd_ = out.placeholders[k].offset + out.placeholders[k].length;
          }
        }
        // An INTO with no placeholder after it is left in the text.
        if (out.intoTargets.empty()) out.intoBegin_ = std::string::npos;
        break;
      }
    }
  }

  bool block = type == OCI_STMT_BEGIN || type == OCI_STMT_DECLARE;
  std::vector<std::string> names;
  for (const Placeholder& p : out.placeholders) {
    // Only in a block does a repeated name share a position. "BEGIN :a := :b + :a; END" gives
    // positions 1, 2, 1 and bindCount 2, while outside a block ":a, :a" gives 1, 2.
    if (block && !p.name.empty()) {
      auto found = std::find(names.begin(), names.end(), p.name);
      if (found != names.end()) {
        out.positions_.push_back(static_cast<ub4>(found - names.begin()) + 1);
        continue;
      }
    }
    names.push_back(p.name);
    out.positions_.push_back(static_cast<ub4>(names.size()));
  }
  out.bindCount = static_cast<ub4>(names.size());

  // Backend numbers: the positions that send a value, in order.
  std::vector<bool> sends(out.bindCount, false);
  for (std::size_t k = 0; k < out.placeholders.size(); ++k) {
    bool target = std::find(out.intoTargets.begin(), out.intoTargets.end(), k) != out.intoTargets.end();
    // A position is sent when at least one of its placeholders is not an INTO target.
    if (!target) sends[out.positions_[k] - 1] = true;
  }
  out.backendNumbers_.assign(out.bindCount, 0);
  for (ub4 p = 0; p < out.bindCount; ++p) {
    // Only sending positions get numbers, counted from 1 without gaps. In "INSERT INTO t VALUES
    // (:x, :y) RETURNING id INTO :z", `sends` is {true, true, false}, so backendNumbers_ becomes
    // {1, 2, 0} and backendCount_ becomes 2.
    if (sends[p]) out.backendNumbers_[p] = ++out.backendCount_;
  }
  return out;
}

std::vector<Token> tokenize(std::string_view t) {
  std::vector<Token> out;
  int depth = 0;
  std::size_t i = 0;
  while (i < t.size()) {
    char c = t[i];
    Token tok;
    // The offset is taken before the character is classified. Blanks and comments then continue
    // the loop and push no token.
    tok.offset = i;
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '-' && i + 1 < t.size() && t[i + 1] == '-') {
      while (i < t.size() && t[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
      std::size_t end = t.find("*/", i + 2);
      i = end == std::string_view::npos ? t.size() : end + 2;
      continue;
    }
    if (c == '\'') {
      tok.kind = Token::Kind::String;
      // Strings are read without backslash escapes, and a doubled quote stays inside the string.
      i = skipQuoted(t, i, '\'', false);
    } else if (c == '"' || c == '`') {
      tok.kind = Token::Kind::QuotedName;
      i = skipQuoted(t, i, c, false);
    } else if (c == '[') {
      // A bracketed name runs to the next ']', or to the end of the text.
      tok.kind = Token::Kind::QuotedName;
      std::size_t end = t.find(']', i + 1);
      i = end == std::string_view::npos ? t.size() : end + 1;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      tok.kind = Token::Kind::Number;
      while (i < t.size() && (std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '.')) ++i;
    } else if (isIdentStart(c)) {
      tok.kind = Token::Kind::Word;
      tok.upper = upperWordAt(t, i);
    } else {
      tok.kind = Token::Kind::Symbol;
      tok.upper.assign(1, c);
      // ')' lowers the depth before it is recorded, and '(' raises it only after. So both
      // parentheses carry the outer depth.
      if (c == ')') --depth;
      ++i;
    }
    tok.length = i - tok.offset;
    tok.depth = depth;
    if (tok.kind == Token::Kind::Symbol && c == '(') ++depth;
    out.push_back(std::move(tok));
  }
  return out;
}

// at() throws std::out_of_range for a k past the last placeholder.
ub4 SqlText::positionOf(std::size_t k) const { return positions_.at(k); }

int SqlText::backendParameterOf(ub4 position) const {
  // A position outside 1..bindCount answers 0, the same as a position that only receives a value.
  return position >= 1 && position <= backendNumbers_.size() ? backendNumbers_[position - 1] : 0;
}

int SqlText::backendParameterCount() const { return backendCount_; }

std::string SqlText::render(PlaceholderStyle style) const {
  std::string out;
  out.reserve(text.size() + placeholders.size() * 3);
  std::size_t from = 0;
  for (std::size_t k = 0; k < placeholders.size(); ++k) {
    const Placeholder& p = placeholders[k];
    // The placeholders after INTO are dropped together with the INTO part, so the loop stops at
    // the first of them.
    if (intoBegin_ != std::string::npos && p.offset > intoBegin_) break;
    out.append(text, from, p.offset - from);
    out.push_back(style == PlaceholderStyle::QuestionNumbered ? '?' : '$');
    // A placeholder before INTO always belongs to a sending position, so its number is at least 1.
    out.append(std::to_string(backendNumbers_[positions_[k] - 1]));
    from = p.offset + p.length;
  }
  if (intoBegin_ != std::string::npos) {
    // Copies the text up to the INTO keyword and resumes after the last target. "UPDATE t SET a =
    // :a RETURNING b INTO :b" renders as "UPDATE t SET a = $1 RETURNING b ".
    out.append(text, from, intoBegin_ - from);
    from = intoEnd_;
  }
  out.append(text, from, std::string::npos);
  return out;
}

}  // namespace ocivzt
