/*
 * Converts values between backend cells and application buffers described by an Element, choosing
 * the conversion by the element's external type code. storeCell writes a fetched cell into the
 * buffer, sets indicator, length and return code, and reports whether text was cut. paramOf goes
 * the other way and builds a backend::Param. That Param may point into the buffer, into the
 * caller's scratch number or into lobKeep, so all three must outlive it. The helpers below parse
 * and format numbers, text and dates through trim, from_chars and the number and datetime modules.
 */
#include "convert.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "datetime.h"
#include "datetime_value.h"
#include "error.h"
#include "lob_convert.h"
#include "number.h"

namespace ocivzt {
namespace {

using Kind = backend::Cell::Kind;

// Only space, tab, newline and carriage return are trimmed, from both ends.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

[[noreturn]] void unsupported(const char* from, ub2 dty) {
  throw Failure(Err::UnsupportedConversion, std::string(from) + " to external type " + std::to_string(dty));
}

// Names a cell kind for conversion error messages.
const char* kindName(Kind k) {
  switch (k) {
    case Kind::Null: return "NULL";
    case Kind::Integer: return "an integer";
    case Kind::Real: return "a floating-point value";
    case Kind::Decimal: return "a decimal";
    case Kind::Text: return "text";
    case Kind::Bytes: return "raw bytes";
    case Kind::DateTime: return "a date";
  }
  return "a value";
}

// ------------------------------------------------------------ numbers

double doubleOfText(std::string_view text) {
  // from_chars rejects a leading '+', so one is dropped first. Example: ' +2.5 ' parses to 2.5,
  // while '2.5x' fails because not every character was consumed.
  std::string_view t = trim(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double d = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  if (t.empty() || end != t.data() + t.size()) {
    throw Failure(Err::InvalidNumberText, "'" + std::string(text) + "' is not a number");
  }
  if (ec == std::errc::result_out_of_range && std::isinf(d)) throw Failure(Err::NumericOverflow, std::string(text));
  return d;
}

double doubleOf(const backend::Cell& cell, ub2 dty) {
  switch (cell.kind) {
    case Kind::Integer: return static_cast<double>(cell.integer);
    case Kind::Real: return cell.real;
    case Kind::Decimal:
    case Kind::Text: return doubleOfText(cell.text);
    default: unsupported(kindName(cell.kind), dty);
  }
}

// An integer value of a cell, cut toward zero; `negative`/`magnitude` carry
// values beyond int64 for unsigned targets.
struct IntegerValue {
  bool negative = false;
  std::uint64_t magnitude = 0;
};

IntegerValue integerOfDouble(double d) {
  // 2^64 is the first magnitude the unsigned field cannot hold; NaN and infinities are refused
  // too.
  if (!std::isfinite(d) || std::fabs(d) >= 18446744073709551616.0) {
    throw Failure(Err::NumericOverflow, "value does not fit an integer");
  }
  // Truncates toward zero: -3.7 gives negative with magnitude 3.
  double t = std::trunc(d);
  IntegerValue v;
  v.negative = t < 0;
  v.magnitude = static_cast<std::uint64_t>(std::fabs(t));
  return v;
}

IntegerValue integerOf(const backend::Cell& cell, ub2 dty) {
  switch (cell.kind) {
    case Kind::Integer: {
      IntegerValue v;
      v.negative = cell.integer < 0;
      // Negating in unsigned arithmetic keeps the smallest int64: -9223372036854775808 gets
      // magnitude 9223372036854775808.
      v.magnitude = v.negative ? 0 - static_cast<std::uint64_t>(cell.integer) : static_cast<std::uint64_t>(cell.integer);
      return v;
    }
    case Kind::Real: return integerOfDouble(cell.real);
    case Kind::Decimal:
    case Kind::Text: {
      std::string_view t = trim(cell.text);
      IntegerValue v;
      std::string_view digits = t;
      if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        v.negative = digits.front() == '-';
        digits.remove_prefix(1);
      }
      // An exact integer text is read without passing through double, which keeps all 64 bits;
      // anything else, such as '1.5e3', falls back to the double path and becomes 1500.
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v.magnitude);
      if (!digits.empty() && end == digits.data() + digits.size() && ec == std::errc()) return v;
      return integerOfDouble(doubleOfText(cell.text));
    }
    default: unsupported(kindName(cell.kind), dty);
  }
}

template <class T>
void storeInteger(const IntegerValue& v, void* out) {
  T value;
  // A negative value may reach max+1, so for int8 the value -128 (magnitude 128) fits and +128
  // does not.
  if constexpr (std::numeric_limits<T>::is_signed) {
    std::uint64_t limit = v.negative ? static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1
                                     : static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (v.magnitude > limit) throw Failure(Err::NumericOverflow, "value does not fit a " + std::to_string(sizeof(T)) + "-byte integer");
    value = v.negative ? static_cast<T>(0 - v.magnitude) : static_cast<T>(v.magnitude);
  } else {
    // A negative zero such as '-0' is accepted; any other negative value overflows an unsigned
    // target.
    if ((v.negative && v.magnitude != 0) || v.magnitude > std::numeric_limits<T>::max()) {
      throw Failure(Err::NumericOverflow, "value does not fit a " + std::to_string(sizeof(T)) + "-byte unsigned integer");
    }
    value = static_cast<T>(v.magnitude);
  }
  std::memcpy(out, &value, sizeof value);
}

void storeIntegerOfWidth(const IntegerValue& v, const Element& e, bool isSigned) {
  // The element size chooses the width, and the signed flag comes from SQLT_INT versus SQLT_UIN.
  switch (e.size) {
    case 1: isSigned ? storeInteger<std::int8_t>(v, e.value) : storeInteger<std::uint8_t>(v, e.value); break;
    case 2: isSigned ? storeInteger<std::int16_t>(v, e.value) : storeInteger<std::uint16_t>(v, e.value); break;
    case 4: isSigned ? storeInteger<std::int32_t>(v, e.value) : storeInteger<std::uint32_t>(v, e.value); break;
    case 8: isSigned ? storeInteger<std::int64_t>(v, e.value) : storeInteger<std::uint64_t>(v, e.value); break;
    default: throw Failure(Err::InvalidArgument, "an integer buffer is 1, 2, 4 or 8 bytes, not " + std::to_string(e.size));
  }
}

void storeFloating(double d, const Element& e) {
  if (e.size == static_cast<sb4>(sizeof(float))) {
    float f = static_cast<float>(d);
    // Overflow is reported only when a finite double becomes infinite as a float, for example
    // 1e39; an already infinite double is stored as it is.
    if (std::isinf(f) && !std::isinf(d)) throw Failure(Err::NumericOverflow, "value does not fit a float");
    std::memcpy(e.value, &f, sizeof f);
  } else if (e.size == static_cast<sb4>(sizeof(double))) {
    std::memcpy(e.value, &d, sizeof d);
  } else {
    throw Failure(Err::InvalidArgument, "a floating-point buffer is 4 or 8 bytes, not " + std::to_string(e.size));
  }
}

void numberOf(const backend::Cell& cell, ub2 dty, OCINumber& out) {
  switch (cell.kind) {
    case Kind::Integer: number::fromInt64(cell.integer, out); break;
    case Kind::Real: number::fromDouble(cell.real, out); break;
    case Kind::Decimal:
    case Kind::Text: number::fromText(cell.text, out); break;
    default: unsupported(kindName(cell.kind), dty);
  }
}

// ---------------------------------------------------------------- text

// The text form of a value: a view into the cell, or into `buffer`.
std::string_view textOf(const backend::Cell& cell, char* buffer) {
  // buffer must hold kTextBuffer bytes and outlive the returned view; a NULL cell yields an empty
  // view.
  switch (cell.kind) {
    case Kind::Text:
    case Kind::Bytes:
    case Kind::Decimal: return cell.text;
    case Kind::Integer: {
      auto [end, ec] = std::to_chars(buffer, buffer + number::kMaxTextLength, cell.integer);
      (void)ec;
      return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
    }
    case Kind::Real: {
      OCINumber n;
      number::fromDouble(cell.real, n);
      // A real is formatted through the decimal number form, not printed directly as a double.
      return std::string_view(buffer, number::toText(n, buffer));
    }
    case Kind::DateTime: return std::string_view(buffer, datetime::toIso(cell.datetime, buffer));
    case Kind::Null: break;
  }
  return {};
}

// Room for the longer of a number text and an ISO date text, plus one byte.
constexpr std::size_t kTextBuffer = number::kMaxTextLength > datetime::kMaxIsoLength ? number::kMaxTextLength + 1
                                                                                      : datetime::kMaxIsoLength + 1;

Stored storeText(const backend::Cell& cell, const Element& e) {
  char buffer[kTextBuffer];
  std::string_view text = textOf(cell, buffer);
  // A non-positive element size counts as no room at all.
  std::size_t capacity = e.size > 0 ? static_cast<std::size_t>(e.size) : 0;
  char* out = static_cast<char*>(e.value);
  std::size_t n = 0;
  bool cut = false;
  switch (e.dty) {
    case SQLT_STR:
    case SQLT_AVC:  // zero-terminated
      if (capacity == 0) throw Failure(Err::ValueTooLarge, "no room for the terminating zero");
      // One byte is kept for the zero: capacity 4 and 'hello' store 'hel' plus the zero, with
      // length 3 and truncated.
      n = std::min(text.size(), capacity - 1);
      cut = n < text.size();
      std::memcpy(out, text.data(), n);
      out[n] = '\0';
      break;
    case SQLT_AFC:  // blank-padded to the element
      // The whole element is filled: capacity 5 and 'ab' store 'ab' plus three blanks, and the
      // length becomes 5.
      n = std::min(text.size(), capacity);
      cut = n < text.size();
      std::memcpy(out, text.data(), n);
      std::memset(out + n, ' ', capacity - n);
      n = capacity;
      break;
    case SQLT_VCS: {  // two-byte length, then the characters
      if (capacity < sizeof(ub2)) throw Failure(Err::ValueTooLarge, "no room for the length");
      // The two-byte prefix is written in host byte order and counts only the characters stored
      // after it.
      n = std::min(text.size(), capacity - sizeof(ub2));
      cut = n < text.size();
      ub2 length = static_cast<ub2>(n);
      std::memcpy(out, &length, sizeof length);
      std::memcpy(out + sizeof length, text.data(), n);
      break;
    }
    default:  // SQLT_CHR, SQLT_LNG, SQLT_BIN, SQLT_LBI: the bytes, with their length
      n = std::min(text.size(), capacity);
      cut = n < text.size();
      std::memcpy(out, text.data(), n);
      break;
  }
  // Lengths above 65535 are capped because the length field is two bytes.
  if (e.length != nullptr) *e.length = static_cast<ub2>(std::min<std::size_t>(n, std::numeric_limits<ub2>::max()));
  // Truncation is reported rather than thrown; storeCell turns it into a return code.
  return cut ? Stored::Truncated : Stored::Whole;
}

// --------------------------------------------------------------- dates

DateTimeValue dateTimeOf(const backend::Cell& cell, ub2 dty) {
  switch (cell.kind) {
    case Kind::DateTime: return cell.datetime;
    case Kind::Text: return datetime::fromIso(cell.text);
    default: unsupported(kindName(cell.kind), dty);
  }
}

void storeOCIDate(const DateTimeValue& v, void* out) {
  OCIDate d = datetime::toOCIDate(v);
  std::memcpy(out, &d, 7);  // the 7-byte form is the first seven bytes of OCIDate
}

OCIDateTime* descriptorIn(const Element& e) {
  // The element bytes hold a descriptor pointer, not the date itself; the null check below rejects
  // whatever handleCast does not accept.
  if (e.size < static_cast<sb4>(sizeof(void*))) {
    throw Failure(Err::InvalidArgument, "a datetime element holds a descriptor pointer");
  }
  OCIDateTime* p = nullptr;
  std::memcpy(&p, e.value, sizeof p);
  OCIDateTime* dt = handleCast<OCIDateTime>(p);
  if (dt == nullptr) throw Failure(Err::InvalidArgument, "the element holds no datetime descriptor");
  return dt;
}

DateTimeValue valueOfOCIDate(const void* in) {
  // Zero-initialised so the bytes after the seventh are defined before the decoded value is
  // validated.
  OCIDate d{};
  std::memcpy(&d, in, 7);
  DateTimeValue v = datetime::fromOCIDate(d);
  datetime::validate(v);
  return v;
}

}  // namespace

// Lists the external types storeCell can write; isBindableType adds SQLT_CUR, which only binds
// accept.
bool isDefinableType(ub2 dty) {
  switch (dty) {
    case SQLT_CHR: case SQLT_NUM: case SQLT_INT: case SQLT_FLT: case SQLT_STR: case SQLT_VNU:
    case SQLT_LNG: case SQLT_VCS: case SQLT_DAT: case SQLT_BFLOAT: case SQLT_BDOUBLE: case SQLT_BIN:
    case SQLT_LBI: case SQLT_UIN: case SQLT_AFC: case SQLT_AVC: case SQLT_CLOB: case SQLT_BLOB:
    case SQLT_ODT: case SQLT_DATE: case SQLT_TIME: case SQLT_TIME_TZ: case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_TZ:
      return true;
    default:
      return false;
  }
}

bool isBindableType(ub2 dty) { return isDefinableType(dty) || dty == SQLT_CUR; }

Stored storeCell(const backend::Cell& cell, const Element& e) {
  // The return code starts at 0 and becomes ValueTooLarge at the end only when text was cut.
  if (e.returnCode != nullptr) *e.returnCode = 0;
  if (cell.kind == Kind::Null) {
    // A NULL can only be reported through an indicator, so a missing indicator is an error.
    if (e.indicator == nullptr) throw Failure(Err::NullWithoutIndicator);
    *e.indicator = -1;
    if (e.length != nullptr) *e.length = 0;
    return Stored::Whole;
  }
  if (e.indicator != nullptr) *e.indicator = 0;
  Stored stored = Stored::Whole;
  switch (e.dty) {
    case SQLT_CHR: case SQLT_STR: case SQLT_AFC: case SQLT_AVC: case SQLT_VCS: case SQLT_LNG:
      stored = storeText(cell, e);
      break;
    case SQLT_BIN: case SQLT_LBI:
      // Binary buffers accept only bytes or text cells; a number or a date is not turned into raw
      // bytes.
      if (cell.kind != Kind::Bytes && cell.kind != Kind::Text) unsupported(kindName(cell.kind), e.dty);
      stored = storeText(cell, e);
      break;
    case SQLT_INT:
    case SQLT_UIN:
      storeIntegerOfWidth(integerOf(cell, e.dty), e, e.dty == SQLT_INT);
      break;
    case SQLT_FLT: case SQLT_BFLOAT: case SQLT_BDOUBLE:
      storeFloating(doubleOf(cell, e.dty), e);
      break;
    case SQLT_NUM:
    case SQLT_VNU: {
      // Number buffers need the full OCINumber size, even for SQLT_VNU.
      if (e.size < static_cast<sb4>(sizeof(OCINumber))) throw Failure(Err::InvalidArgument, "a number buffer is 22 bytes");
      OCINumber n;
      numberOf(cell, e.dty, n);
      std::memcpy(e.value, &n, sizeof n);
      break;
    }
    case SQLT_DAT:
    case SQLT_ODT:
      // SQLT_DAT needs the 7-byte form and SQLT_ODT a whole OCIDate; both receive the same 7
      // bytes.
      if (e.size < (e.dty == SQLT_DAT ? 7 : static_cast<sb4>(sizeof(OCIDate)))) {
        throw Failure(Err::InvalidArgument, "a date buffer is too small");
      }
      storeOCIDate(dateTimeOf(cell, e.dty), e.value);
      break;
    case SQLT_DATE: case SQLT_TIME: case SQLT_TIME_TZ: case SQLT_TIMESTAMP: case SQLT_TIMESTAMP_TZ: {
      DateTimeValue v = dateTimeOf(cell, e.dty);
      // Types without a zone drop it, and DATE also drops fractional seconds, so the descriptor
      // holds only what its type carries.
      if (e.dty == SQLT_TIMESTAMP || e.dty == SQLT_DATE || e.dty == SQLT_TIME) v.hasZone = false;
      if (e.dty == SQLT_DATE) v.nanos = 0;
      descriptorIn(e)->value = v;
      break;
    }
    case SQLT_CLOB:
    case SQLT_BLOB: {
      // A plain value: the locator gets a read-only copy of it.
      backend::LobCell value;
      value.kind = backend::LobCell::Kind::Value;
      char buffer[kTextBuffer];
      value.value = textOf(cell, buffer);
      lob::storeCell(value, e, nullptr);
      // Returns early, so the length and return-code steps below do not run for LOB types.
      return Stored::Whole;
    }
    default:
      unsupported(kindName(cell.kind), e.dty);
  }
  // Fixed-size types report the element size as their length; text and binary types already set
  // the stored length in storeText.
  if (e.length != nullptr && e.dty != SQLT_CHR && e.dty != SQLT_STR && e.dty != SQLT_AFC && e.dty != SQLT_AVC &&
      e.dty != SQLT_VCS && e.dty != SQLT_LNG && e.dty != SQLT_BIN && e.dty != SQLT_LBI) {
    *e.length = static_cast<ub2>(e.size);
  }
  if (stored == Stored::Truncated && e.returnCode != nullptr) *e.returnCode = static_cast<ub2>(Err::ValueTooLarge);
  return stored;
}

backend::Param paramOf(const Element& e, OCINumber& scratch, std::shared_ptr<const void>& lobKeep) {
  using PKind = backend::Param::Kind;
  backend::Param p;
  // An indicator of -1 or a null buffer binds NULL; any other indicator value binds the buffer.
  if ((e.indicator != nullptr && *e.indicator == -1) || e.value == nullptr) {
    p.kind = PKind::Null;
    return p;
  }
  const char* in = static_cast<const char*>(e.value);
  std::size_t size = e.size > 0 ? static_cast<std::size_t>(e.size) : 0;
  switch (e.dty) {
    case SQLT_STR:
    case SQLT_AVC:
      p.kind = PKind::Text;
      // Zero-terminated text ends at the first zero or at the element size, whichever comes first.
      p.text = std::string_view(in, strnlen(in, size));
      break;
    case SQLT_CHR:
    case SQLT_AFC:
    case SQLT_LNG:
      p.kind = PKind::Text;
      // A given length is capped by the element size; without one, the whole element is the value,
      // trailing blanks included.
      p.text = std::string_view(in, e.length != nullptr ? std::min<std::size_t>(*e.length, size) : size);
      break;
    case SQLT_VCS: {
      ub2 length = 0;
      if (size < sizeof length) throw Failure(Err::InvalidArgument, "a VCS element starts with its length");
      std::memcpy(&length, in, sizeof length);
      p.kind = PKind::Text;
      // The prefix length is capped by the bytes after it, so a wrong prefix cannot read past the
      // element.
      p.text = std::string_view(in + sizeof length, std::min<std::size_t>(length, size - sizeof length));
      break;
    }
    case SQLT_BIN:
    case SQLT_LBI:
      p.kind = PKind::Bytes;
      p.text = std::string_view(in, e.length != nullptr ? std::min<std::size_t>(*e.length, size) : size);
      break;
    case SQLT_INT: {
      p.kind = PKind::Integer;
      switch (size) {
        // The element size fixes the width, and each width is sign-extended into the int64.
        case 1: { std::int8_t v; std::memcpy(&v, in, 1); p.integer = v; break; }
        case 2: { std::int16_t v; std::memcpy(&v, in, 2); p.integer = v; break; }
        case 4: { std::int32_t v; std::memcpy(&v, in, 4); p.integer = v; break; }
        case 8: { std::int64_t v; std::memcpy(&v, in, 8); p.integer = v; break; }
        default: throw Failure(Err::InvalidArgument, "an integer element is 1, 2, 4 or 8 bytes");
      }
      break;
    }
    case SQLT_UIN: {
      std::uint64_t v = 0;
      switch (size) {
        case 1: { std::uint8_t x; std::memcpy(&x, in, 1); v = x; break; }
        case 2: { std::uint16_t x; std::memcpy(&x, in, 2); v = x; break; }
        case 4: { std::uint32_t x; std::memcpy(&x, in, 4); v = x; break; }
        case 8: std::memcpy(&v, in, 8); break;
        default: throw Failure(Err::InvalidArgument, "an integer element is 1, 2, 4 or 8 bytes");
      }
      // Values up to INT64_MAX stay integers; larger ones, such as 2^63, are sent as a decimal
      // held in scratch.
      if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        p.kind = PKind::Integer;
        p.integer = static_cast<std::int64_t>(v);
      } else {
        number::fromUInt64(v, scratch);
        p.kind = PKind::Decimal;
        p.decimal = &scratch;
      }
      break;
    }
    case SQLT_FLT:
    case SQLT_BFLOAT:
    case SQLT_BDOUBLE:
      p.kind = PKind::Real;
      // A 4-byte float is widened to double.
      if (size == sizeof(float)) {
        float f;
        std::memcpy(&f, in, sizeof f);
        p.real = f;
      } else if (size == sizeof(double)) {
        std::memcpy(&p.real, in, sizeof p.real);
      } else {
        throw Failure(Err::InvalidArgument, "a floating-point element is 4 or 8 bytes");
      }
      break;
    case SQLT_NUM:
    case SQLT_VNU:
      if (size < sizeof(OCINumber)) throw Failure(Err::InvalidArgument, "a number element is 22 bytes");
      // The number is copied into scratch and the Param points at that copy, so scratch must
      // outlive the Param.
      std::memcpy(&scratch, in, sizeof scratch);
      p.kind = PKind::Decimal;
      p.decimal = &scratch;
      break;
    case SQLT_DAT:
    case SQLT_ODT:
      if (size < (e.dty == SQLT_DAT ? 7u : sizeof(OCIDate))) throw Failure(Err::InvalidArgument, "a date element is too small");
      p.kind = PKind::DateTime;
      // Both types read only the first seven bytes.
      p.datetime = valueOfOCIDate(in);
      break;
    case SQLT_DATE: case SQLT_TIME: case SQLT_TIME_TZ: case SQLT_TIMESTAMP: case SQLT_TIMESTAMP_TZ: {
      Element copy = e;
      p.kind = PKind::DateTime;
      p.datetime = descriptorIn(copy)->value;
      // As in storeCell, types without a zone drop the zone read from the descriptor.
      if (e.dty == SQLT_TIMESTAMP || e.dty == SQLT_DATE || e.dty == SQLT_TIME) p.datetime.hasZone = false;
      break;
    }
    case SQLT_CLOB:
    case SQLT_BLOB:
      // lob::paramOf receives lobKeep, a caller-owned shared pointer it can fill alongside the
      // returned Param.
      p = lob::paramOf(e, lobKeep);
      break;
    default:
      throw Failure(Err::UnsupportedDataType, "external type " + std::to_string(e.dty) + " cannot be bound");
  }
  return p;
}

}  // namespace ocivzt
