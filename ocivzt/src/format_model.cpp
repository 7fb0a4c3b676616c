/*
 * Splits a format model into tokens of three kinds: literal text, the FM prefix, and elements from
 * the caller's keyword table. Keywords match without regard to case, longest spelling first.
 * Adjacent literal pieces, quoted or not, merge into one token. A run of letters or digits that
 * starts no keyword makes the whole model invalid.
 */
#include "format_model.h"

#include <algorithm>
#include <cctype>

#include "error.h"

namespace ocivzt::format {
namespace {

// Only the model's characters are upper-cased, so spellings must be upper case; "mon" in a model
// matches a spelling "MON".
bool matchesAt(std::string_view model, std::size_t at, const char* spelling) {
  std::size_t n = std::char_traits<char>::length(spelling);
  if (at + n > model.size()) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::toupper(static_cast<unsigned char>(model[at + i])) != spelling[i]) return false;
  }
  return true;
}

void appendLiteral(std::vector<Token>& out, std::string_view text) {
  if (!out.empty() && out.back().kind == Token::Kind::Literal) {
    out.back().text.append(text);
    return;
  }
  Token t;
  t.kind = Token::Kind::Literal;
  t.text.assign(text);
  out.push_back(std::move(t));
}

}  // namespace

std::vector<Token> tokenize(std::string_view model, const std::vector<Keyword>& keywords) {
  std::vector<const Keyword*> byLength;
  byLength.reserve(keywords.size());
  for (const Keyword& k : keywords) byLength.push_back(&k);
  // Longest spellings first, so if the table holds both HH and HH24, "HH24" is taken whole;
  // stable_sort keeps table order among equal lengths.
  std::stable_sort(byLength.begin(), byLength.end(), [](const Keyword* a, const Keyword* b) {
    return std::char_traits<char>::length(a->spelling) > std::char_traits<char>::length(b->spelling);
  });

  std::vector<Token> out;
  std::size_t i = 0;
  while (i < model.size()) {
    char c = model[i];
    if (c == '"') {
      std::string literal;
      ++i;
      while (i < model.size() && model[i] != '"') {
        // Inside quotes a backslash takes the next character as it is, so \" puts a quote into the
        // literal.
        if (model[i] == '\\' && i + 1 < model.size()) ++i;
        literal.push_back(model[i++]);
      }
      if (i >= model.size()) throw Failure(Err::InvalidFormatModel, "unterminated quoted text in '" + std::string(model) + "'");
      ++i;
      appendLiteral(out, literal);
      continue;
    }
    // FM is tested before the keyword table, so it is never read as part of an element.
    if (matchesAt(model, i, "FM")) {
      Token t;
      t.kind = Token::Kind::FillMode;
      t.text.assign(model.substr(i, 2));
      out.push_back(std::move(t));
      i += 2;
      continue;
    }
    const Keyword* found = nullptr;
    for (const Keyword* k : byLength) {
      if (matchesAt(model, i, k->spelling)) {
        found = k;
        break;
      }
    }
    if (found != nullptr) {
      std::size_t n = std::char_traits<char>::length(found->spelling);
      Token t;
      t.kind = Token::Kind::Element;
      t.id = found->id;
      t.text.assign(model.substr(i, n));
      out.push_back(std::move(t));
      i += n;
      continue;
    }
    // The message names the whole run of letters and digits starting here.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      std::size_t end = i;
      while (end < model.size() && std::isalnum(static_cast<unsigned char>(model[end]))) ++end;
      throw Failure(Err::InvalidFormatModel,
                    "unknown element '" + std::string(model.substr(i, end - i)) + "' in '" + std::string(model) + "'");
    }
    // Any other character is a one-character literal, merged into the literal before it.
    appendLiteral(out, model.substr(i, 1));
    ++i;
  }
  return out;
}

}  // namespace ocivzt::format
