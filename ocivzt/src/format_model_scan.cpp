// The allocation-free side of the format-model tokenizer: a prepared keyword
// table and a scanner over views of the model.
#include <algorithm>
#include <cctype>
#include <string>

#include "error.h"
#include "format_model.h"

namespace ocivzt::format {
namespace {

// Models are ASCII; the C library's toupper would consult the locale per character.
inline unsigned char upper(char c) {
  // Only ASCII a to z are raised; every other byte, including those at or above 0x80, comes back
  // unchanged, so a non-ASCII byte can match only an identical byte of a spelling.
  auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// Compares n characters of the model at `at` with a spelling, raising only the model's side, so a
// spelling holding lower-case letters never matches. A spelling that would run past the end of the
// model is a mismatch, not an error.
bool matchesAt(std::string_view model, std::size_t at, const char* spelling, std::size_t n) {
  if (at + n > model.size()) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (upper(model[at + i]) != static_cast<unsigned char>(spelling[i])) return false;
  }
  return true;
}

// Reports the whole run of letters and digits from `at`, so for 'DD QQQ' with no keyword starting
// with Q the message names 'QQQ' rather than a single 'Q'.
[[noreturn]] void unknownElement(std::string_view model, std::size_t at) {
  std::size_t end = at;
  while (end < model.size() && std::isalnum(static_cast<unsigned char>(model[end]))) ++end;
  throw Failure(Err::InvalidFormatModel,
                "unknown element '" + std::string(model.substr(at, end - at)) + "' in '" + std::string(model) + "'");
}

}  // namespace

KeywordTable::KeywordTable(const std::vector<Keyword>& keywords) : sorted_(keywords) {
  // Ordering by first byte gives each starting character one contiguous range, and descending
  // length within it lets match stop at the first hit; stable_sort keeps the caller's order among
  // spellings of equal first byte and length.
  std::stable_sort(sorted_.begin(), sorted_.end(), [](const Keyword& a, const Keyword& b) {
    auto fa = static_cast<unsigned char>(a.spelling[0]);
    auto fb = static_cast<unsigned char>(b.spelling[0]);
    if (fa != fb) return fa < fb;
    return std::char_traits<char>::length(a.spelling) > std::char_traits<char>::length(b.spelling);
  });
  lengths_.reserve(sorted_.size());
  for (const Keyword& kw : sorted_) lengths_.push_back(std::char_traits<char>::length(kw.spelling));
  // One walk over the sorted entries: first_[c] is where entries for byte c begin. For spellings
  // DAY, DD, D, MM it gives first_['D'] = 0, first_['E'] through first_['M'] = 3 and first_['N'] =
  // 4, so the ranges are [0, 3) for D and [3, 4) for M.
  std::size_t k = 0;
  for (unsigned c = 0; c < 256; ++c) {
    first_[c] = static_cast<unsigned short>(k);
    while (k < sorted_.size() && static_cast<unsigned char>(sorted_[k].spelling[0]) == c) ++k;
  }
  // The sentinel closes the range of byte 255, so match can read first_[c + 1] for every c.
  first_[256] = static_cast<unsigned short>(k);
}

const Keyword* KeywordTable::match(std::string_view model, std::size_t at) const {
  if (at >= model.size()) return nullptr;
  // The model's character is raised because the table is grouped by the upper-case first letters
  // of the spellings; against 'Day' it tries DAY before DD and D.
  unsigned c = upper(model[at]);
  for (std::size_t k = first_[c]; k < first_[c + 1]; ++k) {
    if (matchesAt(model, at, sorted_[k].spelling, lengths_[k])) return &sorted_[k];
  }
  return nullptr;
}

bool Scanner::next(TokenView& out) {
  while (pos_ < model_.size()) {
    // Inside a quote each call hands out one run of text, ending before the next quote or
    // backslash.
    if (inQuote_) {
      std::size_t start = pos_;
      if (model_[pos_] == '"') {
        inQuote_ = false;
        ++pos_;
        continue;
      }
      // An escape drops the backslash, and the escaped character is always copied, even a quote or
      // backslash; the quoted text a\"b arrives as the pieces a and "b.
      if (model_[pos_] == '\\' && pos_ + 1 < model_.size()) start = ++pos_;  // the escaped character opens the piece
      std::size_t end = start + 1;
      while (end < model_.size() && model_[end] != '"' && model_[end] != '\\') ++end;
      pos_ = end;
      out = TokenView{Token::Kind::Literal, -1, model_.substr(start, end - start), true};
      return true;
    }
    char c = model_[pos_];
    // The look-ahead steps over escaped characters, so an escaped quote never counts as the close.
    // The quotes themselves give no token, so an empty pair is consumed here and at the closing
    // branch above with no output.
    if (c == '"') {
      // The closing quote must exist before any of the quoted text is given out.
      std::size_t i = pos_ + 1;
      while (i < model_.size() && model_[i] != '"') i += (model_[i] == '\\' && i + 1 < model_.size()) ? 2 : 1;
      if (i >= model_.size()) {
        throw Failure(Err::InvalidFormatModel, "unterminated quoted text in '" + std::string(model_) + "'");
      }
      inQuote_ = true;
      ++pos_;
      continue;
    }
    // FM is tested before the keyword table, so any keyword whose spelling begins with FM is never
    // matched; fm in either case is the fill-mode modifier.
    if (matchesAt(model_, pos_, "FM", 2)) {
      out = TokenView{Token::Kind::FillMode, -1, model_.substr(pos_, 2), false};
      pos_ += 2;
      return true;
    }
    if (const Keyword* k = table_.match(model_, pos_)) {
      std::size_t n = table_.lengthOf(k);
      out = TokenView{Token::Kind::Element, k->id, model_.substr(pos_, n), false};
      pos_ += n;
      return true;
    }
    // Only letters and digits must form an element; any other character that no keyword starts
    // becomes a one-character unquoted literal.
    if (std::isalnum(static_cast<unsigned char>(c))) unknownElement(model_, pos_);
    out = TokenView{Token::Kind::Literal, -1, model_.substr(pos_, 1), false};
    ++pos_;
    return true;
  }
  return false;
}

}  // namespace ocivzt::format
