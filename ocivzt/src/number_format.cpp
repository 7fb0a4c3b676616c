/*
 * Formats a Big through a number format model and reads model-shaped text back into a Big. compile
 * tokenizes the model against the keyword table, checks the order of its elements and gathers
 * their counts and flags into a Model. formatWithModel then takes one of three paths: hexadecimal,
 * scientific, or the digit layout. For the digit layout it rounds to the model's fraction places,
 * builds a plain digit string (or # marks when the value does not fit), counts the unused leading
 * positions and lets Writer walk the tokens emitting blanks, zeros, digits, signs and separators.
 * parseWithModel compiles the same model, walks its tokens over the trimmed text to collect a sign
 * and the integer, fraction and exponent digits, and passes a plain numeric string to parsePlain.
 * The D and G characters come from a NumericCharacters value, which parseNlsParameters builds.
 */
#include "number_format.h"

#include <algorithm>
#include <cctype>

#include "error.h"
#include "format_model.h"
#include "number_text.h"

namespace ocivzt::number {
namespace {

// Tags for the matched keywords; compile, Writer and parseWithModel all switch on these values.
enum Id { kNine, kZero, kPoint, kD, kComma, kG, kS, kMI, kPR, kEEEE, kX };

// Built once on first use and shared by every compile call.
const std::vector<format::Keyword>& keywords() {
  static const std::vector<format::Keyword> table = {
      {"9", kNine}, {"0", kZero}, {".", kPoint}, {"D", kD},   {",", kComma}, {"G", kG},
      {"S", kS},    {"MI", kMI},  {"PR", kPR},   {"EEEE", kEEEE}, {"X", kX}};
  return table;
}

enum class SignAt { None, Before, After };

// What a model asks for.
struct Model {
  std::vector<format::Token> tokens;
  int pre = 0;   // digit positions before the decimal point
  int post = 0;  // after it
  bool decimal = false;
  bool zero = false;       // a 0 element before the point
  int zeroStart = 0;       // 1-based position of that first 0
  int zeroEnd = 0;         // position of the last 0
  bool fill = false;       // FM
  bool bracket = false;    // PR
  bool minus = false;      // MI
  SignAt sign = SignAt::None;  // S
  int preSign = 0;         // digit positions before S
  bool scientific = false; // EEEE
  // FM tokens are skipped before the count, so for 'FM0XX' this is 3.
  int hexDigits = 0;       // X positions, leading 0 elements included
  // Set only by a 0 that comes before the first X; a 0 after an X makes the model invalid.
  bool hexZeros = false;
  // Taken from the case of each X in turn, so the last X decides.
  bool hexLower = false;
};

[[noreturn]] void badModel(std::string_view model, const char* why) {
  throw Failure(Err::InvalidFormatModel, std::string(why) + " in '" + std::string(model) + "'");
}

// Throws InvalidFormatModel for a bad element order; in a valid scientific model nothing but
// literals may follow EEEE.
Model compile(std::string_view text) {
  Model m;
  m.tokens = format::tokenize(text, keywords());
  bool anyX = false;
  for (const format::Token& t : m.tokens) anyX = anyX || (t.kind == format::Token::Kind::Element && t.id == kX);
  // Once any X is present the model is hexadecimal, and every token must be FM, an X, or a 0
  // before the first X; literals are refused as well.
  if (anyX) {
    bool seenX = false;
    for (const format::Token& t : m.tokens) {
      if (t.kind == format::Token::Kind::FillMode) {
        m.fill = true;
        continue;
      }
      if (t.kind != format::Token::Kind::Element) badModel(text, "a hexadecimal model has only 0, X and FM");
      if (t.id == kX) {
        seenX = true;
        m.hexLower = t.text[0] == 'x';
      } else if (t.id == kZero && !seenX) {
        m.hexZeros = true;
      } else {
        badModel(text, "a hexadecimal model has only 0, X and FM");
      }
      ++m.hexDigits;
    }
    return m;
  }
  // Literals and other non-element tokens pass through this loop unchecked, so they may stand
  // anywhere.
  for (const format::Token& t : m.tokens) {
    if (t.kind == format::Token::Kind::FillMode) {
      if (m.scientific) badModel(text, "EEEE must be the last element");
      m.fill = true;
      continue;
    }
    if (t.kind != format::Token::Kind::Element) continue;
    if (m.scientific && t.id != kEEEE) badModel(text, "EEEE must be the last element");
    switch (t.id) {
      case kNine:
        if (m.bracket) badModel(text, "9 must come before PR");
        if (m.decimal) ++m.post;
        else ++m.pre;
        break;
      case kZero:
        if (m.bracket) badModel(text, "0 must come before PR");
        // Only the first 0 before the point sets zeroStart, but every 0 moves zeroEnd, whichever
        // side of the point it is on. For '09.90': zeroStart 1, pre 2, post 2, zeroEnd 4.
        if (!m.zero && !m.decimal) {
          m.zero = true;
          m.zeroStart = m.pre + 1;
        }
        if (m.decimal) ++m.post;
        else ++m.pre;
        m.zeroEnd = m.pre + m.post;
        break;
      case kPoint:
      case kD:
        if (m.decimal) badModel(text, "more than one decimal point");
        m.decimal = true;
        break;
      case kS:
        if (m.sign != SignAt::None) badModel(text, "S twice");
        if (m.minus || m.bracket) badModel(text, "S with MI or PR");
        // preSign records how many integer positions come before S; a later 9 or 0 shows that S
        // stands inside or before the digits.
        if (!m.decimal) {
          m.sign = SignAt::Before;
          m.preSign = m.pre;
        } else {
          m.sign = SignAt::After;
        }
        break;
      case kMI:
        if (m.sign != SignAt::None) badModel(text, "S with MI");
        m.minus = true;
        break;
      case kPR:
        if (m.sign != SignAt::None || m.minus) badModel(text, "PR with S or MI");
        m.bracket = true;
        break;
      case kEEEE:
        if (m.scientific) badModel(text, "EEEE twice");
        if (m.fill || m.sign != SignAt::None || m.bracket || m.minus) {
          badModel(text, "EEEE with FM, S, MI or PR");
        }
        m.scientific = true;
        break;
      default: break;
    }
  }
  // S after every integer digit position is the trailing sign.
  if (m.sign == SignAt::Before && m.pre == m.preSign) m.sign = SignAt::After;
  return m;
}

// "d.ddde+XX" with `post` digits after the point, a blank or - before it.
std::string scientific(const Big& x, int post) {
  // A non-negative value, zero included, gets a blank in the sign column.
  std::string out(1, x.neg && !x.isZero() ? '-' : ' ');
  Big r;
  int exponent = 0;
  char digits[kMaxLimbs * kLimbDigits];
  int k = 1;
  if (x.isZero()) {
    digits[0] = '0';
  } else {
    // The exponent is read after rounding, so a carry into a new leading digit moves the exponent
    // with it.
    roundDigits(x, std::min(post + 1, kPrecision), r);
    exponent = r.exp;
    k = digitsOf(r, digits);
  }
  out.push_back(digits[0]);
  if (post > 0) {
    out.push_back('.');
    // Places beyond the significant digits digitsOf returned are filled with '0'.
    for (int i = 1; i <= post; ++i) out.push_back(i < k ? digits[i] : '0');
  }
  out.push_back('e');
  out.push_back(exponent < 0 ? '-' : '+');
  std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
  // The exponent has at least two digits: 5 gives e+05, 123 stays e+123.
  if (e.size() < 2) out.push_back('0');
  out += e;
  return out;
}

// Decimal digits of a non-negative integer x as text.
std::string integerDigits(const Big& x) {
  if (x.isZero()) return "0";
  char digits[kMaxLimbs * kLimbDigits];
  int k = digitsOf(x, digits);
  std::string s(digits, static_cast<std::size_t>(k));
  // digitsOf can return fewer digits than the integer has; the rest are zeros. For 1200 with
  // digits "12" and exp 3, 3 + 1 - 2 = 2 zeros follow.
  s.append(static_cast<std::size_t>(x.exp + 1 - k), '0');
  return s;
}

std::string hexadecimal(const Big& x, const Model& m) {
  std::string hashes(static_cast<std::size_t>(m.hexDigits), '#');
  Big r;
  // The value is rounded to an integer first, so -0.4 becomes 0 and prints as 0, while -0.6 fails
  // the next test.
  roundPlace(x, 0, RoundMode::HalfAway, r);
  if (r.neg && !r.isZero()) return hashes;
  // 16^64 > 10^77: any value that could fit a sensible model is short.
  if (r.exp >= 80) return hashes;
  std::string dec = integerDigits(r);
  std::string hex;
  const char* alphabet = m.hexLower ? "0123456789abcdef" : "0123456789ABCDEF";
  // Long division of the decimal string by 16; each pass leaves the next hex digit, least
  // significant first. 255 gives quotient 15 remainder 15 (F), then quotient 0 remainder 15 (F),
  // so "FF" after the reversal.
  while (!(dec.size() == 1 && dec[0] == '0')) {
    std::string q;
    int rem = 0;
    for (char c : dec) {
      rem = rem * 10 + (c - '0');
      if (!q.empty() || rem / 16 != 0) q.push_back(static_cast<char>('0' + rem / 16));
      rem %= 16;
    }
    hex.push_back(alphabet[rem]);
    dec = q.empty() ? "0" : q;
  }
  if (hex.empty()) hex = "0";
  std::reverse(hex.begin(), hex.end());
  // Too many hex digits fill the whole width with #.
  if (static_cast<int>(hex.size()) > m.hexDigits) return hashes;
  std::size_t pad = static_cast<std::size_t>(m.hexDigits) - hex.size();
  // Zero padding from a leading 0 element wins over FM; otherwise FM drops the padding and the
  // rest pad with blanks.
  if (m.hexZeros) return std::string(pad, '0') + hex;
  if (m.fill) return hex;
  return std::string(pad, ' ') + hex;
}

// The model's digit and sign layout, position by position, the way the
// reference implementation of these models lays it out.
class Writer {
 public:
  // number holds only the digits and point for the positions that are not leading blanks;
  // preSpaces counts those leading positions.
  Writer(const Model& m, const NumericCharacters& nls, std::string number, int preSpaces, bool negative)
      : m_(m), nls_(nls), number_(std::move(number)), preSpaces_(preSpaces), sign_(negative ? '-' : '+') {}

  std::string run() {
    // The 1-based zeroStart becomes a 0-based position to compare with current_.
    zeroStart_ = m_.zeroStart > 0 ? m_.zeroStart - 1 : 0;
    bracket_ = m_.bracket;
    signAt_ = m_.sign;
    // MI writes its own sign from run, so the digit positions treat the sign as already written.
    if (m_.minus) {
      signWritten_ = true;
    } else {
      // In fill mode PR adds nothing for a value that is not negative, and a non-negative value
      // without S gets no sign column.
      if (sign_ != '-' && m_.fill) bracket_ = false;
      signWritten_ = sign_ == '+' && m_.fill && signAt_ == SignAt::None;
    }
    // digitPosition adds one for the point, and one more when there are leading blanks, to find
    // the position after which a trailing sign or > is written.
    count_ = m_.post + m_.pre - 1;
    // For FM9.90 on 1.5 the number is "1.50": the last nonzero digit is at index 2, but the last 0
    // element reaches index 3, so "1.50" is kept; FM9.99 would give "1.5".
    if (m_.fill && m_.decimal) {
      lastRelevant_ = lastRelevantDigit();
      if (lastRelevant_ >= 0 && m_.zeroEnd > preSpaces_) {
        int lastZero = std::min(static_cast<int>(number_.size()) - 1, m_.zeroEnd - preSpaces_);
        if (lastRelevant_ < lastZero) lastRelevant_ = lastZero;
      }
    }
    if (!signWritten_ && preSpaces_ == 0) ++count_;
    for (const format::Token& t : m_.tokens) {
      if (t.kind == format::Token::Kind::Literal) {
        out_ += t.text;
        continue;
      }
      if (t.kind != format::Token::Kind::Element) continue;
      switch (t.id) {
        case kNine:
        case kZero:
        case kPoint:
        case kD: digitPosition(t.id); break;
        case kComma:
        case kG:
          // A separator before any digit has been written becomes a blank, or nothing in fill
          // mode.
          if (!inNumber_) {
            if (!m_.fill) out_ += ' ';
          } else {
            out_ += t.id == kG ? nls_.group : ',';
          }
          break;
        case kMI:
          if (sign_ == '-') out_ += '-';
          else if (!m_.fill) out_ += ' ';
          break;
        default: break;
      }
    }
    return out_;
  }

 private:
  // In fill mode, the last digit after the point worth showing (or the
  // point itself); -1 without a point.
  int lastRelevantDigit() const {
    std::size_t p = number_.find('.');
    if (p == std::string::npos) return -1;
    int result = static_cast<int>(p);
    for (std::size_t i = p + 1; i < number_.size(); ++i) {
      if (number_[i] != '0') result = static_cast<int>(i);
    }
    return result;
  }

  // True under FM when no fraction digit is worth showing, as for 5 through FM9.99, which keeps
  // the point and gives "5.".
  bool relevantIsPoint() const { return lastRelevant_ >= 0 && number_[static_cast<std::size_t>(lastRelevant_)] == '.'; }

  // "0.5" through 9.9 shows " .5": the lone zero before the point is blank.
  bool blankBeforePoint() const { return !m_.zero && pos_ == 0 && !number_.empty() && number_[0] == '0' && m_.post != 0; }

  // The first block writes a leading sign once, at the first position that is not a leading blank,
  // or at the first 0 element. S before the digits writes + or -, PR writes < or a blank, and
  // otherwise a blank (dropped by FM) or -. A trailing S only marks its place here.
  void digitPosition(int id) {
    if (!signWritten_ && (current_ >= preSpaces_ || (m_.zero && zeroStart_ == current_)) &&
        (!blankBeforePoint() || relevantIsPoint())) {
      if (signAt_ != SignAt::None) {
        if (signAt_ == SignAt::Before) {
          out_ += sign_;
          signWritten_ = true;
        }
      } else if (bracket_) {
        out_ += sign_ == '+' ? ' ' : '<';
        signWritten_ = true;
      } else if (sign_ == '+') {
        if (!m_.fill) out_ += ' ';
        signWritten_ = true;
      } else {
        out_ += '-';
        signWritten_ = true;
      }
    }
    // Leading blank positions do not advance pos_, since number holds no characters for them.
    if (current_ < preSpaces_ && (zeroStart_ > current_ || !m_.zero)) {
      if (!m_.fill) out_ += ' ';
    } else if (m_.zero && current_ < preSpaces_ && zeroStart_ <= current_) {
      out_ += '0';
      inNumber_ = true;
    } else {
      char c = pos_ < number_.size() ? number_[pos_] : '\0';
      if (c == '.') {
        if (!relevantIsPoint() || m_.fill) out_ += decimalChar(id);
      } else if (lastRelevant_ >= 0 && static_cast<int>(pos_) > lastRelevant_ && id != kZero) {
        // a trailing zero that fill mode drops
      } else if (blankBeforePoint()) {
        if (!m_.fill) out_ += ' ';
        else if (relevantIsPoint()) out_ += '0';
      } else if (c != '\0') {
        out_ += c;
        inNumber_ = true;
      }
      if (pos_ < number_.size()) ++pos_;
    }
    int end = count_ + (preSpaces_ != 0 ? 1 : 0) + (m_.decimal ? 1 : 0);
    if (lastRelevant_ >= 0 && lastRelevant_ == static_cast<int>(pos_)) end = current_;
    // The last position is followed by > for PR or by a trailing S sign.
    if (current_ + 1 == end) {
      if (signWritten_ && bracket_) out_ += sign_ == '+' ? ' ' : '>';
      else if (signAt_ == SignAt::After) out_ += sign_;
    }
    ++current_;
  }

  char decimalChar(int id) const { return id == kD ? nls_.decimal : '.'; }

  const Model& m_;
  const NumericCharacters& nls_;
  std::string number_;
  int preSpaces_;
  char sign_;
  std::string out_;
  int zeroStart_ = 0;
  bool bracket_ = false;
  SignAt signAt_ = SignAt::None;
  bool signWritten_ = false;
  int count_ = 0;
  int lastRelevant_ = -1;
  // Set once a digit or leading zero has been written; from then on , and G print separators.
  bool inNumber_ = false;
  int current_ = 0;
  std::size_t pos_ = 0;
};

// Only space and tab count as blanks, in both the NLS text and the number text.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

[[noreturn]] void badText(std::string_view text, std::string_view model) {
  throw Failure(Err::InvalidNumberText,
                "'" + std::string(text) + "' does not match the format model '" + std::string(model) + "'");
}

// -1 marks a character that is not a hex digit of either case.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

NumericCharacters parseNlsParameters(std::string_view parameters) {
  NumericCharacters nls;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < parameters.size() && isBlank(parameters[i])) ++i;
  };
  skip();
  // Empty or all-blank parameters leave the defaults '.' and ','.
  if (i == parameters.size()) return nls;
  static constexpr std::string_view kName = "NLS_NUMERIC_CHARACTERS";
  // The parameter name matches without regard to case, and blanks may surround the '='.
  bool ok = parameters.size() - i >= kName.size();
  for (std::size_t k = 0; ok && k < kName.size(); ++k) {
    ok = std::toupper(static_cast<unsigned char>(parameters[i + k])) == kName[k];
  }
  if (ok) {
    i += kName.size();
    skip();
    ok = i < parameters.size() && parameters[i] == '=';
    ++i;
    skip();
    // Exactly two characters between single quotes: the first is D, the second is G. So ",." gives
    // decimal ',' and group '.'.
    ok = ok && i + 4 <= parameters.size() && parameters[i] == '\'' && parameters[i + 3] == '\'';
    if (ok) {
      nls.decimal = parameters[i + 1];
      nls.group = parameters[i + 2];
      i += 4;
      skip();
      // Nothing may follow the closing quote, and the two characters must differ and must not be
      // digits.
      ok = i == parameters.size() && nls.decimal != nls.group &&
           !std::isdigit(static_cast<unsigned char>(nls.decimal)) &&
           !std::isdigit(static_cast<unsigned char>(nls.group));
    }
  }
  if (!ok) {
    throw Failure(Err::InvalidArgument, "NLS parameters not understood: '" + std::string(parameters) + "'");
  }
  return nls;
}

std::string formatWithModel(const Big& x, std::string_view modelText, const NumericCharacters& nls) {
  Model m = compile(modelText);
  // compile refuses EEEE in a hexadecimal model, so checking hexDigits first takes nothing from
  // the scientific path.
  if (m.hexDigits > 0) return hexadecimal(x, m);
  if (m.scientific) return scientific(x, m.post);
  Big r;
  roundPlace(x, m.post, RoundMode::HalfAway, r);
  // A value that rounds to zero loses its minus sign: -0.004 through 9.99 prints as zero.
  bool negative = r.neg && !r.isZero();
  // The digits: the integer part without leading zeros (a lone 0 for a
  // pure fraction), then the point and exactly `post` digits.
  std::string number;
  char digits[kMaxLimbs * kLimbDigits];
  int k = r.isZero() ? 0 : digitsOf(r, digits);
  // For 1234.5, exp 3 gives intLen 4; for 0.05, exp -2 gives 0 and the integer part is a lone "0".
  int intLen = r.isZero() || r.exp < 0 ? 0 : r.exp + 1;
  if (intLen == 0) {
    number = "0";
  } else {
    for (int i = 0; i < intLen; ++i) number.push_back(i < k ? digits[i] : '0');
  }
  if (m.post > 0) {
    number.push_back('.');
    for (int i = 0; i < m.post; ++i) {
      // the digit of 10^-(i+1), by its index among the significant digits
      int idx = r.isZero() ? -1 : r.exp + 1 + i;
      number.push_back(idx >= 0 && idx < k ? digits[idx] : '0');
    }
  }
  // A lone 0 for a pure fraction takes one position only when the model has integer positions.
  int preLen = intLen == 0 ? (m.pre == 0 ? 0 : 1) : intLen;
  int preSpaces = 0;
  if (preLen < m.pre) {
    preSpaces = m.pre - preLen;
  } else if (preLen > m.pre) {
    number.assign(static_cast<std::size_t>(m.pre + m.post + 1), '#');
    number[static_cast<std::size_t>(m.pre)] = '.';
  }
  // With no integer positions, the lone 0 is dropped, so 0.5 through .99 gives ".50".
  if (intLen == 0 && m.pre == 0 && number[0] == '0') number.erase(0, 1);
  return Writer(m, nls, std::move(number), preSpaces, negative).run();
}

void parseWithModel(std::string_view text, std::string_view modelText, const NumericCharacters& nls, Big& out) {
  Model m = compile(modelText);
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  // Text that is empty after trimming matches no model.
  if (b == e) badText(text, modelText);

  // Hex text takes no sign; each character must be a hex digit, and there may be no more of them
  // than the model's width, leading 0 elements included. The value builds up as acc * 16 + digit.
  if (m.hexDigits > 0) {
    Big acc;
    acc.setZero();
    int count = 0;
    for (std::size_t i = b; i < e; ++i) {
      int v = hexValue(text[i]);
      if (v < 0 || ++count > m.hexDigits) badText(text, modelText);
      mulSmall(acc, 16, kMaxLimbs, acc);
      Big d;
      setUInt(d, static_cast<std::uint64_t>(v));
      add(acc, d, kMaxLimbs, acc);
    }
    roundTo(acc, kStoredLimbs, out);
    return;
  }

  // The sign: <n> for PR; otherwise one + or - where the model's S or MI
  // stands, just before the digits, or at the end.
  bool negative = false;
  bool signSeen = false;
  // With PR, a leading < needs a closing > at the very end; both are stripped and the value is
  // negative.
  if (m.bracket && text[b] == '<') {
    if (text[e - 1] != '>') badText(text, modelText);
    negative = true;
    signSeen = true;
    ++b;
    --e;
  }

  std::string intDigits;
  std::string fracDigits;
  std::string exponent;
  bool intDone = false;
  bool fracDone = false;
  std::size_t i = b;
  auto skipBlanks = [&] {
    while (i < e && isBlank(text[i])) ++i;
  };
  // At most one sign is accepted, wherever it is first found; blanks around it are skipped.
  auto trySign = [&] {
    skipBlanks();
    if (!signSeen && i < e && (text[i] == '-' || text[i] == '+')) {
      signSeen = true;
      negative = text[i] == '-';
      ++i;
      skipBlanks();
    }
  };
  // The integer part: digits, with group separators between them when the
  // model has them.
  bool groups = false;
  char groupChar = ',';
  // The separator character comes from the last , or G in the model.
  for (const format::Token& u : m.tokens) {
    if (u.kind == format::Token::Kind::Element && (u.id == kComma || u.id == kG)) {
      groups = true;
      groupChar = u.id == kG ? nls.group : ',';
    }
  }
  auto readInteger = [&] {
    intDone = true;
    trySign();
    while (i < e) {
      char c = text[i];
      // A separator counts only between digits: after at least one digit and right before another.
      // In "1,,2" the integer stops at the first comma.
      bool separator = groups && c == groupChar && !intDigits.empty() && i + 1 < e && text[i + 1] >= '0' &&
                       text[i + 1] <= '9';
      if (c >= '0' && c <= '9') intDigits.push_back(c);
      else if (!separator) break;
      ++i;
    }
  };
  for (const format::Token& t : m.tokens) {
    if (t.kind == format::Token::Kind::FillMode) continue;
    // Each blank in a literal skips any run of blanks in the text, none included; every other
    // literal character must match exactly.
    if (t.kind == format::Token::Kind::Literal) {
      for (char c : t.text) {
        if (isBlank(c)) {
          skipBlanks();
        } else {
          if (i >= e || text[i] != c) badText(text, modelText);
          ++i;
        }
      }
      continue;
    }
    switch (t.id) {
      case kNine:
      case kZero:
      case kComma:
      case kG:
        // The first digit or separator element reads the whole integer part; later ones do
        // nothing.
        if (!intDone && !fracDone) readInteger();
        break;
      case kPoint:
      case kD: {
        if (!intDone) readInteger();
        // With no integer digits, a sign may stand just before the point, as in "-.5".
        if (intDigits.empty()) trySign();
        char point = t.id == kD ? nls.decimal : '.';
        // The point is optional, and the fraction digits after it are read greedily.
        if (i < e && text[i] == point) {
          ++i;
          while (i < e && text[i] >= '0' && text[i] <= '9') fracDigits.push_back(text[i++]);
        }
        fracDone = true;
        break;
      }
      case kEEEE:
        // The exponent is optional, but an 'e' must be followed by at least one digit, after an
        // optional sign.
        if (i < e && (text[i] == 'e' || text[i] == 'E')) {
          exponent.push_back('e');
          ++i;
          if (i < e && (text[i] == '+' || text[i] == '-')) exponent.push_back(text[i++]);
          std::size_t start = i;
          while (i < e && text[i] >= '0' && text[i] <= '9') exponent.push_back(text[i++]);
          if (i == start) badText(text, modelText);
        }
        break;
      case kS:
      case kMI: trySign(); break;
      default: break;
    }
  }
  // A sign may also trail after every element.
  trySign();
  if (i != e) badText(text, modelText);
  if (intDigits.empty() && fracDigits.empty()) badText(text, modelText);
  // More digits than the model places do not fit it.
  std::size_t significantInt = intDigits.find_first_not_of('0');
  std::size_t intCount = significantInt == std::string::npos ? 0 : intDigits.size() - significantInt;
  if (intCount > static_cast<std::size_t>(m.pre) && !m.scientific) badText(text, modelText);
  if (fracDigits.size() > static_cast<std::size_t>(m.post)) badText(text, modelText);
  // For instance intDigits "12", fraction "5" and exponent "e+3" become "12.5e+3".
  std::string plain = (intDigits.empty() ? "0" : intDigits) + (fracDigits.empty() ? "" : "." + fracDigits) + exponent;
  parsePlain(plain, out);
  if (negative && !out.isZero()) out.neg = true;
}

}  // namespace ocivzt::number
